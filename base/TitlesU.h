#pragma once

#include <QString>

/// The longest title of a timer or an alarm that the windows take.
inline constexpr int MaxTitleLength = 200;

/// Why `title` cannot be the title of a timer or an alarm: empty, holding a
/// control character (a line break, a tab, an escape), or longer than the
/// windows take. Empty when it can.
QString TitleProblem(const QString &title);
