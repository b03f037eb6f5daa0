/*
 * Runs ParseWakeRequest over a table of input lines with a fixed present moment, and compares the
 * kind and, for accepted times, the seconds. Since the moment is passed in, no clock is involved.
 */
#include "alarms/WakeRequestU.h"

#include <gtest/gtest.h>

namespace {

// The helper runs with a capability: only a well-formed moment in the next
// year is taken, whatever else its input holds.
TEST(WakeRequestTest, OnlyAFutureMomentWithinAYearIsTaken)
{
    // The bounds follow from this value: the earliest accepted second is Now + 1, the last is Now
    // + 400 * 86,400 = 1,834,560,000.
    constexpr std::int64_t Now = 1'800'000'000;
    struct TCase {
        const char *Line;
        TWakeRequestKind Kind;
        std::int64_t Seconds;
    };
    // To cover another input, add a row; the loop below needs no change.
    const TCase cases[] = {
        {"arm 1800003600", TWakeRequestKind::Arm, 1'800'003'600},
        {"clear", TWakeRequestKind::Clear, 0},
        {"arm 1800000001", TWakeRequestKind::Arm, 1'800'000'001},
        {"arm 1800000000", TWakeRequestKind::Invalid, 0}, // now: past already
        {"arm 1799999000", TWakeRequestKind::Invalid, 0},
        {"arm 1834560000", TWakeRequestKind::Arm, 1'834'560'000},    // 400 days ahead
        {"arm 1834560001", TWakeRequestKind::Invalid, 0},            // beyond
        {"arm 999999999999999999999", TWakeRequestKind::Invalid, 0}, // no overflow
        {"arm -1800003600", TWakeRequestKind::Invalid, 0},
        {"arm +1800003600", TWakeRequestKind::Invalid, 0},
        {"arm 1800003600 ", TWakeRequestKind::Invalid, 0},
        {"arm  1800003600", TWakeRequestKind::Invalid, 0},
        {"arm 18000036OO", TWakeRequestKind::Invalid, 0},
        {"arm ", TWakeRequestKind::Invalid, 0},
        {"arm", TWakeRequestKind::Invalid, 0},
        {"ARM 1800003600", TWakeRequestKind::Invalid, 0},
        {"clear now", TWakeRequestKind::Invalid, 0},
        {"arm 1800003600; rm -rf /", TWakeRequestKind::Invalid, 0},
        {"", TWakeRequestKind::Invalid, 0},
    };
    for (const TCase &c : cases) {
        const TWakeRequest r = ParseWakeRequest(c.Line, Now);
        // EXPECT lets the loop go on after a mismatch, and the printed line tells which row
        // failed.
        EXPECT_EQ(r.Kind, c.Kind) << c.Line;
        // The zero in the other rows is only a filler and is not compared.
        if (c.Kind == TWakeRequestKind::Arm) {
            EXPECT_EQ(r.UtcSeconds, c.Seconds) << c.Line;
        }
    }
}

} // namespace
