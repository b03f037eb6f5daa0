#include "base/LocalZoneU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The slash at the end is needed: zone names are appended directly.
const QString SystemZones = QStringLiteral("/usr/share/zoneinfo/");

/// A temporary root with an etc/ folder, as a container's or another system's.
class TRoot {
public:
    // Copying, linking and writing do not create missing folders, so etc/ has to exist first.
    TRoot() { QDir(m_dir.path()).mkpath(QStringLiteral("etc")); }
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString Etc(const char *name) const
    {
        return Path() + QStringLiteral("etc/") + QLatin1String(name);
    }
    void CopyZone(const char *zone) const
    {
        // A plain copy carries no name, so only its content can tell the zone.
        ASSERT_TRUE(QFile::copy(SystemZones + QLatin1String(zone), Etc("localtime")));
    }
    void LinkZone(const QString &target) const
    {
        // The target is stored as given and need not exist, so links into folders absent from this
        // machine or from the root work too.
        ASSERT_TRUE(QFile::link(target, Etc("localtime")));
    }
    void WriteTimezone(const QByteArray &text) const
    {
        // The file is closed, and its text written out, when f goes out of scope, before the
        // lookup reads it.
        QFile f(Etc("timezone"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    TLocalZoneSources Sources() const
    {
        TLocalZoneSources s;
        s.RootDir = Path();
        s.ZoneInfoDir = SystemZones;
        return s;
    }

private:
    // Deletes the folder with the object, so a root must live until its lookup is done.
    QTemporaryDir m_dir;
};

TEST(LocalZone, CopiedLocaltimeIsMatchedAgainstTheZoneFiles)
{
    // America/Sao_Paulo's data is also linked as Brazil/East: the zone's own name wins.
    const std::pair<const char *, const char *> cases[] = {
        {"America/Sao_Paulo", "America/Sao_Paulo"},
        {"Brazil/East", "America/Sao_Paulo"},
        {"Asia/Kolkata", "Asia/Kolkata"},
        {"Africa/Casablanca", "Africa/Casablanca"},
    };
    for (const auto &[copied, expected] : cases) {
        SCOPED_TRACE(copied);
        TRoot root;
        root.CopyZone(copied);
        EXPECT_EQ(FindLocalZoneId(root.Sources()), QLatin1String(expected));
    }
}

TEST(LocalZone, EachWayTheSystemNamesItsZone)
{
    struct TCase {
        const char *Name;
        const char *Tz;
        const char *Link;     // target of etc/localtime, empty for none
        const char *Timezone; // content of etc/timezone, null for none
        const char *System;   // the time service's answer
        const char *Expected;
        bool AsksSystem = false; // the bus is asked only when the files name nothing
    };
    // The rows also fix the order: in "TZ wins" the link names Europe/Berlin, yet Pacific/Auckland
    // is expected. A TZ rule such as EST5EDT,M3.2.0,M11.1.0 comes back unchanged.
    const TCase cases[] = {
        {"link", "", "/usr/share/zoneinfo/Europe/Berlin", nullptr, "", "Europe/Berlin", false},
        {"relative link", "", "../usr/share/zoneinfo/Asia/Tokyo", nullptr, "", "Asia/Tokyo", false},
        {"link to the posix copy", "", "/usr/share/zoneinfo/posix/Europe/Rome", nullptr, "",
         "Europe/Rome", false},
        {"link into another database (NixOS)", "", "/etc/zoneinfo/America/Denver", nullptr, "",
         "America/Denver", false},
        {"TZ wins", "Pacific/Auckland", "/usr/share/zoneinfo/Europe/Berlin", nullptr, "",
         "Pacific/Auckland", false},
        {"TZ with colon", ":Europe/Paris", "", nullptr, "", "Europe/Paris", false},
        {"TZ as a file", ":/usr/share/zoneinfo/Europe/Madrid", "", nullptr, "", "Europe/Madrid",
         false},
        {"TZ as a rule", "EST5EDT,M3.2.0,M11.1.0", "", nullptr, "", "EST5EDT,M3.2.0,M11.1.0",
         false},
        {"/etc/timezone", "", "", "America/Lima\n", "", "America/Lima", false},
        {"escaping /etc/timezone is ignored", "", "", "../../etc/passwd\n", "Asia/Dubai",
         "Asia/Dubai", true},
        {"only the time service knows", "", "", nullptr, "Australia/Perth", "Australia/Perth",
         true},
        {"nothing names one", "", "", nullptr, "", "", true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TRoot root;
        // An empty Link makes no etc/localtime at all. For Timezone only null means no file; an
        // empty text would write an empty one.
        if (*c.Link)
            root.LinkZone(QString::fromLatin1(c.Link));
        if (c.Timezone)
            root.WriteTimezone(c.Timezone);
        TLocalZoneSources sources = root.Sources();
        // The value goes in through the sources, so these cases leave the process's real TZ alone.
        sources.TzVariable = QString::fromLatin1(c.Tz);
        int asked = 0;
        sources.AskSystem = [&asked, &c] {
            ++asked;
            return QString::fromLatin1(c.System);
        };
        EXPECT_EQ(FindLocalZoneId(sources), QLatin1String(c.Expected));
        // Exactly one question even when the service has no answer, as in the last row.
        EXPECT_EQ(asked, c.AsksSystem ? 1 : 0);
    }
}

TEST(LocalZone, TzdirNamesTheDatabase)
{
    // A database elsewhere, with a zone the system's has not.
    QTemporaryDir db;
    QDir(db.path()).mkpath(QStringLiteral("Test"));
    // A real zone's data under an invented name: a result of Test/Zone can only come from this
    // database.
    ASSERT_TRUE(QFile::copy(SystemZones + QStringLiteral("Asia/Kathmandu"),
                            db.path() + QStringLiteral("/Test/Zone")));
    QFile index(db.path() + QStringLiteral("/tzdata.zi"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("Z Test/Zone 5:45 - +0545\n");
    // Closing writes the index out before anything reads the folder.
    index.close();

    // Null when the variable was not set, which the end of the test tells apart from set but
    // empty.
    const QByteArray saved = qgetenv("TZDIR");
    qputenv("TZDIR", db.path().toUtf8());
    // From here to the restoring lines the test uses EXPECT and no ASSERT of its own, so a failure
    // cannot leave TZDIR changed for later tests.
    EXPECT_EQ(ZoneInfoDir(), db.path() + QLatin1Char('/'));
    TRoot root;
    root.CopyZone("Asia/Kathmandu");
    TLocalZoneSources sources = root.Sources();
    // Sources() names the system's database, where the same bytes are Asia/Kathmandu; it has to be
    // replaced to find Test/Zone.
    sources.ZoneInfoDir = ZoneInfoDir();
    EXPECT_EQ(FindLocalZoneId(sources), QStringLiteral("Test/Zone"));

    qputenv("TZDIR", QByteArray("/no/such/folder"));
    // A TZDIR that names no existing folder falls back to the system's database.
    EXPECT_EQ(ZoneInfoDir(), SystemZones);
    if (saved.isNull())
        qunsetenv("TZDIR");
    else
        qputenv("TZDIR", saved);
}

} // namespace
