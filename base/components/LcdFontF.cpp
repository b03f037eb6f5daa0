/*
 * Keeps the id of the registered font between the two calls, since removal needs it.
 */
#include "base/components/LcdFontF.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {
// Negative means that no font is registered, as after a failed load.
int g_fontId = -1;
}

QString RegisterLcdFont(const QString &assetsDir)
{
    g_fontId = QFontDatabase::addApplicationFont(assetsDir + QStringLiteral("LCD.ttf"));
    if (g_fontId < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(g_fontId);
    if (families.isEmpty())
        return {};
    QFont::insertSubstitution(QStringLiteral("LCD"), families.first());
    return families.first();
}

void UnregisterLcdFont()
{
    if (g_fontId >= 0)
        QFontDatabase::removeApplicationFont(g_fontId);
    // Makes a second call do nothing.
    g_fontId = -1;
}
