#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>

/// Registers Debian's seven-segment face as "LCD", as the program does at start.
inline void RegisterLcdFontForBench()
{
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty())
        QFont::insertSubstitution(QStringLiteral("LCD"), families.first());
}
