// Compares every zone's record with the C library's reading of the same tz
// database: every hour of two years and every minute around each change.
#include "worldtime/CalendarU.h"
#include "worldtime/TimeZonesU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace {

// Day number of 1970-01-01, counted from 1899-12-30.
constexpr std::int64_t UnixEpochDays = 25569;

TDateTime FromUnix(std::int64_t secs)
{
    return static_cast<double>(UnixEpochDays) + static_cast<double>(secs) / 86400.0;
}

// Rounds, because a fraction of a day seldom holds a whole second exactly in binary; truncation
// could come out one second short.
std::int64_t ToSeconds(TDateTime t)
{
    return std::llround(t * 86400.0);
}

// The C library's local time of a moment in the zone TZ names, as whole seconds of TDateTime.
std::int64_t LibcLocalSeconds(std::int64_t unixSecs, long &gmtoff)
{
    const auto t = static_cast<time_t>(unixSecs);
    tm parts{};
    localtime_r(&t, &parts);
    gmtoff = parts.tm_gmtoff;
    // tm counts years from 1900 and months from 0.
    const TDateTime day = EncodeDayDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    return ToSeconds(day) + parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
}

// Remembers TZ and puts it back when the test ends, also after an early return, so later tests see
// the zone they started with. A TZ that was unset is unset again, not left empty.
class TzEnvironment {
public:
    TzEnvironment()
    {
        if (const char *tz = std::getenv("TZ"))
            m_saved = tz, m_had = true;
    }
    ~TzEnvironment()
    {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TzEnvironment(const TzEnvironment &) = delete;
    TzEnvironment &operator=(const TzEnvironment &) = delete;

private:
    std::string m_saved;
    bool m_had = false;
};

struct TMismatch {
    std::int64_t UnixSecs = 0;
    std::int64_t Expected = 0;
    std::int64_t Actual = 0;
    int Count = 0;
};

class ConformanceTest : public ::testing::TestWithParam<int> {};

TEST_P(ConformanceTest, EveryZoneMatchesTheCLibrary)
{
    const int year = GetParam();
    const TRegistryTimeZones zones(QStringLiteral("/usr/share/zoneinfo/"), year);
    // A nearly empty list would let the loops below pass without comparing much.
    ASSERT_GT(zones.Count(), 500);
    TzEnvironment restore;
    // For 2026: day 46023 less 25569 is 20454 days, or 1767225600 s, midnight UTC on 1 January.
    const std::int64_t from =
        (static_cast<std::int64_t>(EncodeDayDate(year, 1, 1)) - UnixEpochDays) * 86400;
    const std::int64_t to =
        (static_cast<std::int64_t>(EncodeDayDate(year + 1, 1, 1)) - UnixEpochDays) * 86400;
    std::map<QString, TMismatch> mismatches;
    long samples = 0;
    int transitions = 0;
    for (int i = 0; i < zones.Count(); ++i) {
        const TRegistryTimeZone &zone = zones.Items(i);
        // The leading colon makes the C library take the rest as a zone file's name, not as a
        // rule; tzset has to follow, as localtime_r need not reread TZ by itself.
        setenv("TZ", (":" + zone.KeyName.toStdString()).c_str(), 1);
        tzset();
        const auto check = [&](std::int64_t t, long &gmtoff) {
            const std::int64_t expected = LibcLocalSeconds(t, gmtoff);
            const std::int64_t actual = ToSeconds(ZoneTimeFromUTC(zone.Info, FromUnix(t)));
            ++samples;
            if (expected != actual) {
                TMismatch &m = mismatches[zone.KeyName];
                // Keeps the first differing moment and only counts the later ones, so a zone is
                // reported once with its total.
                if (m.Count++ == 0)
                    m = {t, expected, actual, 1};
            }
        };
        long previous = 0;
        long gmtoff = 0;
        // Sets the offset to compare with, so the year's first hour doesn't count as a change.
        check(from, previous);
        for (std::int64_t t = from + 3600; t < to; t += 3600) {
            check(t, gmtoff);
            if (gmtoff != previous) {
                // A change in the last hour: every minute from two hours before to two after.
                ++transitions;
                // A separate variable, since gmtoff must still hold the offset at t for the next
                // hour's comparison.
                long ignored = 0;
                for (std::int64_t m = t - 3 * 3600; m <= t + 2 * 3600; m += 60)
                    check(m, ignored);
            }
            previous = gmtoff;
        }
    }
    for (const auto &[key, m] : mismatches)
        ADD_FAILURE() << key.toStdString() << ": " << m.Count << " samples differ, first at unix "
                      << m.UnixSecs << " (C library " << m.Expected << " s, ours " << m.Actual
                      << " s)";
    RecordProperty("samples", static_cast<int>(samples));
    RecordProperty("transitions", transitions);
    // Fails when the hourly scan finds too few changes, as the minute checks would then hardly
    // have run.
    EXPECT_GT(transitions, 300);
}

INSTANTIATE_TEST_SUITE_P(Years, ConformanceTest, ::testing::Values(2026, 2027));

} // namespace
