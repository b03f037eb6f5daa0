#pragma once

#include <QString>

/// The four looks of the program, by the `Theme` setting: 0 "Default",
/// 1 "OfficeXP", 2 "Stripes", 3 "Office11Adaptive". Each is a widget style,
/// a palette and a few rules for the menu bar, navigation bar and status bar.

/// The theme name for a `Theme` value, empty for a value outside 0 to 3.
QString ThemeName(int theme);

/// Switches the whole application to the look of `theme`; returns false and
/// changes nothing for a value outside 0 to 3.
bool ApplyThemeLook(int theme);

/// The look in use, -1 before the first ApplyThemeLook.
int CurrentThemeLook();
