/*
 * Checks a title and returns the translated reason for refusing it, empty when it passes; the
 * first failing test decides.
 */
#include "base/TitlesU.h"

#include <QCoreApplication>

#include <algorithm>

QString TitleProblem(const QString &title)
{
    // Runs before the control character test, so a title of tabs alone is reported as empty.
    if (title.trimmed().isEmpty())
        return QCoreApplication::translate("Titles", "The title is empty.");
    if (std::any_of(title.cbegin(), title.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QCoreApplication::translate("Titles",
                                           "The title holds a control character (a line break, a "
                                           "tab or the like).");
    // Counts UTF-16 units, including surrounding blanks.
    if (title.size() > MaxTitleLength)
        return QCoreApplication::translate("Titles", "The title is longer than %n characters.",
                                           nullptr, MaxTitleLength);
    return {};
}
