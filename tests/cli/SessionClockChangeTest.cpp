// Work sessions over a daylight-saving change, recorded by the work timers'
// own code and read back by `brisken-cli sessions`.
#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "cli/CliMainU.h"
#include "tests/support/ManualClock.h"
#include "worktimer/WorkTimeU.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// One night with a clock change. The start is not stored but worked out as EndUtc minus Seconds,
// so StartIso has to agree with both: 02:00 UTC on 29 March less 9000 s is 23:30 UTC on the 28th,
// which Berlin shows as 00:30+01:00.
struct TChangeCase {
    const char *Name;
    const char *Zone;
    // Given in UTC because a local time near a change can be missing or occur twice.
    QDateTime EndUtc;
    int Seconds;
    const char *StartIso; // as the report shows it, with the offset of that moment
    const char *EndIso;
};

// Puts both the C library and the manual clock into the zone of the case for one test.
class SessionClockChange : public ::testing::TestWithParam<TChangeCase> {
protected:
    void SetUp() override
    {
        m_oldTz = qgetenv("TZ");
        // TZ belongs to the whole process and the C library reads it again on tzset(), so the two
        // calls go together, here and in TearDown.
        qputenv("TZ", GetParam().Zone);
        tzset();
        m_clock.SetTimeZone(QTimeZone(GetParam().Zone));
    }
    void TearDown() override
    {
        qputenv("TZ", m_oldTz);
        tzset();
    }
    TManualClock m_clock;
    // Declared after m_clock, which it refers to: it is built later and destroyed earlier.
    TClockOverride m_override{m_clock};
    QByteArray m_oldTz;
};

TEST_P(SessionClockChange, StoredStartAndReportedLengthAreTheCountedOnes)
{
    const TChangeCase &c = GetParam();
    const IXMLConfigType doc = NewConfig();
    const IXMLProjectType p = doc->WorkTime()->Add();
    p->SetTitle(QStringLiteral("Night shift"));
    p->SetKind(0);
    p->SetStatus(0);
    p->SetTimeWorked(0);
    p->SetTimeNow(0);
    m_clock.SetUtcMSecs(c.EndUtc.toMSecsSinceEpoch() - c.Seconds * 1000LL);
    ToggleProject(*p);
    // The clock moves before each second is counted, so after the last round it stands exactly at
    // EndUtc and the second toggle ends the session there.
    for (int i = 0; i < c.Seconds; ++i) {
        m_clock.Advance(1000);
        CountWorkSecond(*doc->WorkTime());
    }
    ToggleProject(*p);
    ASSERT_EQ(p->WorkSessions()->Count(), 1);
    const IXMLASessionType s = p->WorkSessions()->ASession(0);
    TLocalTimes times;
    // Simple subtraction of wall clock times would give 12600 s for springForward and 10800 s for
    // fallBack, where 9000 and 14400 were counted.
    EXPECT_EQ(times.Seconds(s->Started(), s->Finished()), c.Seconds);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Config.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ConfigToFileBytes(*doc));
    // Closed before the run, so that the command line finds all the bytes on disk.
    file.close();
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = RunCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("sessions"),
                               QStringLiteral("--json")},
                              QStringLiteral("/nonexistent"), o, e);
    o.flush();
    e.flush();
    ASSERT_EQ(status, 0) << err.toStdString();
    const QJsonArray rows =
        QJsonDocument::fromJson(out.toUtf8()).object()[QStringLiteral("sessions")].toArray();
    ASSERT_EQ(rows.size(), 1) << out.toStdString();
    const QJsonObject row = rows.at(0).toObject();
    EXPECT_EQ(row[QStringLiteral("start")].toString(), QLatin1String(c.StartIso));
    EXPECT_EQ(row[QStringLiteral("end")].toString(), QLatin1String(c.EndIso));
    EXPECT_EQ(row[QStringLiteral("seconds")].toInt(), c.Seconds);
}

// The explicit zone keeps the result independent of TZ.
QDateTime Utc(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SessionClockChange,
    ::testing::Values(
        // 00:30 CET to 04:00 CEST: two and a half hours, not three and a half.
        TChangeCase{"springForward", "Europe/Berlin", Utc(2026, 3, 29, 2, 0), 9000,
                    "2026-03-29T00:30:00+01:00", "2026-03-29T04:00:00+02:00"},
        // 01:00 CEST to 04:00 CET: four hours, not three.
        TChangeCase{"fallBack", "Europe/Berlin", Utc(2026, 10, 25, 3, 0), 14400,
                    "2026-10-25T01:00:00+02:00", "2026-10-25T04:00:00+01:00"},
        // Sydney's autumn is in April: 01:00 AEDT to 04:00 AEST.
        TChangeCase{"southernFallBack", "Australia/Sydney", Utc(2026, 4, 4, 18, 0), 14400,
                    "2026-04-05T01:00:00+11:00", "2026-04-05T04:00:00+10:00"},
        // And its spring in October: 01:30 AEST to 03:30 AEDT.
        TChangeCase{"southernSpringForward", "Australia/Sydney", Utc(2026, 10, 3, 16, 30), 3600,
                    "2026-10-04T01:30:00+10:00", "2026-10-04T03:30:00+11:00"}),
    [](const ::testing::TestParamInfo<TChangeCase> &change) {
        // The name becomes part of the test's name, so it must be unique and made of letters,
        // digits or underscores.
        return std::string(change.param.Name);
    });

} // namespace
