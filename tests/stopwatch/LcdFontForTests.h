#pragma once

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QString>

/// Registers the seven-segment face under the name "LCD", as the program does
/// at start: the "LCD.ttf" the build delivers beside the program, else
/// Debian's DSEG7 Classic itself.
inline bool RegisterLcdFontForTests()
{
    QString file = qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QStringLiteral("/LCD.ttf");
    if (!QFile::exists(file))
        file = QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf");
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
    if (families.isEmpty())
        return false;
    QFont::insertSubstitution(QStringLiteral("LCD"), families.first());
    return true;
}
