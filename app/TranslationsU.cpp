#include "app/TranslationsU.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

bool Install(const QLocale &locale, const QString &name, const QString &dir)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // Tries each of the user's languages in turn, e.g. de_AT, then de.
    if (!translator->load(locale, name, QStringLiteral("_"), dir))
        return false;
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace

bool InstallTranslations(const QString &assetsDir, const QLocale &locale)
{
    if (!QCoreApplication::instance())
        return false;
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The translator installed last is asked first: the program's own texts
    // win over Qt's where both have one.
    Install(locale, QStringLiteral("qtbase"), qtDir);
    Install(locale, QStringLiteral("qtmultimedia"), qtDir);
    const QString dir = assetsDir + QStringLiteral("translations");
    if (Install(locale, QStringLiteral("brisken"), dir))
        return true;
    // A language without a translation reads the English texts, with their
    // plural forms ("1 entry", not "1 entries").
    Install(QLocale(QLocale::English), QStringLiteral("brisken"), dir);
    return false;
}
