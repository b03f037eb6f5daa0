#include "tests/support/ManualClock.h"

#include "base/LocalTimesU.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

namespace {

// The offset of a wall time as the zone gives it, asked afresh.
int ZoneOffset(const QTimeZone &zone, TDateTime local)
{
    return QDateTime(DateOf(local), TimeOf(local), zone).offsetFromUtc();
}

// The offsets a report remembers between rows must be the zone's at every
// wall time, read in order and in jumps, around changes in both directions,
// in a northern, a southern and a zone that changed its rules.
TEST(LocalTimes, OffsetsMatchTheZoneAtEveryWallTime)
{
    for (const char *id : {"Europe/Berlin", "Australia/Sydney", "America/Sao_Paulo"}) {
        SCOPED_TRACE(id);
        const QTimeZone zone(id);
        ASSERT_TRUE(zone.isValid());
        TManualClock clock;
        clock.SetLocalZoneId(QString::fromLatin1(id));
        TClockOverride over(clock);
        TLocalTimes times;
        const TDateTime first = EncodeDate(QDate(2018, 1, 1));
        const TDateTime last = EncodeDate(QDate(2020, 1, 1));
        int mismatches = 0;
        for (TDateTime t = first; t < last && mismatches < 5; t += OneMinute * 20)
            if (times.OffsetSecs(t) != ZoneOffset(zone, t)) {
                ADD_FAILURE() << qPrintable(DateTimeToQDateTime(t).toString(Qt::ISODate));
                ++mismatches;
            }
        std::mt19937 random(7);
        std::uniform_real_distribution<double> anywhere(first, last);
        for (int i = 0; i < 5000 && mismatches < 5; ++i) {
            const TDateTime t = anywhere(random);
            if (times.OffsetSecs(t) != ZoneOffset(zone, t)) {
                ADD_FAILURE() << qPrintable(DateTimeToQDateTime(t).toString(Qt::ISODate));
                ++mismatches;
            }
        }
    }
}

TEST(LocalTimes, IsoAndSecondsOverAChange)
{
    TManualClock clock;
    clock.SetLocalZoneId(QStringLiteral("Europe/Berlin"));
    TClockOverride over(clock);
    TLocalTimes times;
    const TDateTime before = EncodeDateTime(QDate(2026, 10, 25), QTime(1, 30));
    const TDateTime after = EncodeDateTime(QDate(2026, 10, 25), QTime(4, 0, 59));
    EXPECT_EQ(times.Iso(before), QStringLiteral("2026-10-25T01:30:00+02:00"));
    EXPECT_EQ(times.Iso(after), QStringLiteral("2026-10-25T04:00:59+01:00"));
    EXPECT_EQ(times.Seconds(before, after), 3 * 3600 + 30 * 60 + 59);
    EXPECT_EQ(times.Iso(EncodeDateTime(QDate(812, 7, 4), QTime(23, 59, 59))).left(20),
              QStringLiteral("0812-07-04T23:59:59+"));
}

// Every part padded as the exchange formats want it, whatever the zone's
// sign and minutes or the year's digits.
TEST(LocalTimes, IsoAndUtcBasicText)
{
    struct TCase {
        const char *zone;
        QDate date;
        QTime time;
        const char *iso;
        const char *utcBasic;
    };
    const TCase cases[] = {
        {"UTC", QDate(2026, 3, 9), QTime(0, 0, 0), "2026-03-09T00:00:00+00:00", "20260309T000000Z"},
        {"Asia/Kolkata", QDate(2026, 12, 31), QTime(23, 59, 59), "2026-12-31T23:59:59+05:30",
         "20261231T182959Z"},
        {"America/St_Johns", QDate(2026, 1, 5), QTime(7, 5, 3), "2026-01-05T07:05:03-03:30",
         "20260105T103503Z"},
        {"America/St_Johns", QDate(2026, 7, 5), QTime(7, 5, 3), "2026-07-05T07:05:03-02:30",
         "20260705T093503Z"},
        {"UTC", QDate(812, 7, 4), QTime(1, 2, 3), "0812-07-04T01:02:03+00:00", "08120704T010203Z"},
        {"UTC", QDate(-44, 3, 15), QTime(12, 0, 0), "-044-03-15T12:00:00+00:00",
         "-0440315T120000Z"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.iso);
        TManualClock clock;
        clock.SetLocalZoneId(QString::fromLatin1(c.zone));
        TClockOverride over(clock);
        TLocalTimes times;
        const TDateTime local = EncodeDateTime(c.date, c.time);
        EXPECT_EQ(times.Iso(local), QLatin1String(c.iso));
        EXPECT_EQ(times.UtcBasic(local), QLatin1String(c.utcBasic));
    }
}

} // namespace
