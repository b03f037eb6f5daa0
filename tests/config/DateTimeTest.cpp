/*
 * Checks the conversions between day numbers, their text and calendar dates. A day number counts
 * days from 30 December 1899, with the time of day as its fraction, and its text has at most 15
 * significant digits and a decimal point in every locale.
 */
#include "config/DateTimeU.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct TextCase {
    TDateTime value;
    const char *text;
};

class DateTimeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateTimeText, WritesShortestFifteenDigitForm)
{
    EXPECT_EQ(DateTimeToText(GetParam().value).toStdString(), GetParam().text);
}

// Negative zero loses its sign, and exponents have a capital E without a plus sign.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeText,
                         ::testing::Values(TextCase{39448.0, "39448"},
                                           TextCase{39448.0 + 13.0 / 24.0, "39448.5416666667"},
                                           TextCase{39448.5, "39448.5"}, TextCase{0.0, "0"},
                                           TextCase{-0.0, "0"}, TextCase{-1.25, "-1.25"},
                                           TextCase{1e300, "1E300"}, TextCase{-1e300, "-1E300"},
                                           TextCase{1.5e-7, "1.5E-7"}));

TEST(DateTimeText, PointInEveryLocale)
{
    // A locale with a decimal comma must not change the text in either direction.
    const char *set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(DateTimeToText(39448.5).toStdString(), "39448.5");
    TDateTime v = 0;
    ASSERT_TRUE(TryTextToDateTime(QStringLiteral("39448.5416666667"), v));
    EXPECT_NEAR(v, 39448.0 + 13.0 / 24.0, 1e-9);
    // setlocale returns null where the locale is not installed; nothing was changed then, so
    // nothing is put back.
    if (set)
        std::setlocale(LC_ALL, "C");
}

TEST(DateTimeText, RejectsWhatIsNoNumber)
{
    // A start value that no input yields, to show that a failed conversion leaves the variable
    // alone.
    TDateTime v = 7;
    for (const char *bad : {"", " ", "abc", "1,5", "inf", "nan", "1.5x", "--1"})
        EXPECT_FALSE(TryTextToDateTime(QString::fromLatin1(bad), v)) << bad;
    EXPECT_EQ(v, 7);
    // Blanks around a number are accepted, though a blank alone is not.
    EXPECT_TRUE(TryTextToDateTime(QStringLiteral(" 1e300 "), v));
}

TEST(DateTimeCalendar, EncodesAndDecodes)
{
    const TDateTime t = EncodeDateTime(QDate(2008, 1, 1), QTime(13, 0));
    EXPECT_EQ(DateTimeToText(t).toStdString(), "39448.5416666667");
    EXPECT_EQ(DateOf(t), QDate(2008, 1, 1));
    EXPECT_EQ(TimeOf(t), QTime(13, 0));
    // Before the base date the fraction still counts forward in the day.
    EXPECT_EQ(DateOf(-1.25), QDate(1899, 12, 29));
    // The whole part, -1, gives the day and the .25 six hours into it. As a plain number, -1.25
    // would mean 18:00 on the 28th.
    EXPECT_EQ(TimeOf(-1.25), QTime(6, 0));
    EXPECT_EQ(EncodeDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    EXPECT_EQ(MSecsToDateTime(DateTimeToMSecs(-1.25)), -1.25);
    // Far beyond the range of QDate, so the date is invalid.
    EXPECT_FALSE(DateOf(1e300).isValid());
}

} // namespace
