/*
 * Reads each web address from the user's settings at every call; page addresses without a setting
 * of their own follow the maker's site.
 */
#include "app/WebLinksU.h"

#include <QSettings>
#include <QUrl>

namespace {

const QString DefaultSite = QStringLiteral("https://www.example.com/");

QString Setting(const char *key, const QString &fallback)
{
    QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("Brisken"));
    const QString value =
        settings.value(QStringLiteral("WebLinks/") + QLatin1String(key)).toString().trimmed();
    // A value of spaces only is trimmed to nothing and counts as missing.
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString MakerSiteAddress()
{
    return Setting("MakerSite", DefaultSite);
}

namespace {
QString OnMakerSite(const QString &path)
{
    // The paths start with a slash, so they replace any path in MakerSite and don't extend it.
    return QUrl(MakerSiteAddress()).resolved(QUrl(path)).toString();
}
} // namespace

QString ProductPageAddress()
{
    return Setting("ProductPage", OnMakerSite(QStringLiteral("/Brisken/product.php")));
}

QString SupportForumAddress()
{
    return Setting("SupportForum", OnMakerSite(QStringLiteral("/phpBB2/viewforum.php?f=4")));
}
