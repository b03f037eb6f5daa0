/*
 * Pins how the hours, minutes and seconds field turns text into seconds and back, and how stepping
 * changes its hours alone. The cases centre on the edges: blank places, pairs above 59, totals
 * outside the field's range.
 */
#include "worktimer/TimeFieldU.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeField, ValueOfText)
{
    // Pairs above 59 are still added up: 99 * 60 + 99 = 6039. A blank counts as the digit 0 in its
    // place, so "4_" is 40.
    const std::pair<const char *, qint64> cases[] = {
        {"001:02:03", 3723},
        {"000:00:00", 0},
        {"000:99:99", 6039},
        {"999:99:99", 3602439},
        {"1_2:_3:4_", 102 * 3600 + 3 * 60 + 40},
        {"", 0},
        {"___:__:__", 0},
    };
    for (const auto &[text, seconds] : cases)
        EXPECT_EQ(TimeFieldValue(QString::fromLatin1(text)), seconds) << text;
}

TEST(TimeField, TextOfTotalCapsAtTheLargestThatFits)
{
    EXPECT_EQ(TimeFieldText(3723), QStringLiteral("001:02:03"));
    EXPECT_EQ(TimeFieldText(LargestFieldTotal), QStringLiteral("999:59:59"));
    EXPECT_EQ(TimeFieldText(3600000), QStringLiteral("999:59:59"));
    EXPECT_EQ(TimeFieldText(-4), QStringLiteral("000:00:00"));
}

TEST(TimeField, StepHoursKeepsTheRest)
{
    // Steps that would leave 0 to 999 change nothing, and blanks stay blank.
    const std::tuple<const char *, int, const char *> cases[] = {
        {"012:34:56", 1, "013:34:56"}, {"000:10:00", -1, "000:10:00"},
        {"999:00:00", 1, "999:00:00"}, {"001:5_:_9", -1, "000:5_:_9"},
        {"099:99:99", 1, "100:99:99"},
    };
    for (const auto &[text, delta, expected] : cases)
        EXPECT_EQ(StepTimeFieldHours(QString::fromLatin1(text), delta),
                  QString::fromLatin1(expected))
            << text;
}

} // namespace
