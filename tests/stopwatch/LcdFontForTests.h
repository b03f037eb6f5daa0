#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

/// Registers Debian's seven-segment face under the name "LCD", as the program
/// does at start, so the display is drawn with the real glyphs.
inline bool RegisterLcdFontForTests()
{
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    QFont::insertSubstitution(QStringLiteral("LCD"), families.first());
    return true;
}
