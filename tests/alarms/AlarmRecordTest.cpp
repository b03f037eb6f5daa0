/*
 * Feeds small config XML texts to ReadAlarm and LastOccasionBetween and checks what they make of
 * missing or unreadable fields. Each table row is wrapped into a one-alarm document, parsed by
 * ParseConfig, and the record read from it is compared field by field, together with the error
 * text. A separate test puts four alarms into one document and asks which of them has an occasion
 * close to a fixed moment. Every check is about fallbacks: a bad field must neither spoil the good
 * ones nor hide an earlier failure.
 */
#include "alarms/AlarmU.h"
#include "alarms/MissedAlarmsU.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The parts join as adjacent string literals at compile time, so both arguments must be literals.
// An empty kind still writes an empty Kind element, and empty days leave the Days element out. A
// row without any Occurence simply does not use the macro.
#define OCCURENCE(kind, days) "<Occurence><Kind>" kind "</Kind>" days "</Occurence>"
#define SOME_DAYS                                                                                  \
    R"(<Days Sunday="1" Monday="0" Tuesday="1" Wednesday="0" Thursday="1" Friday="0" )"            \
    R"(Saturday="1"/>)"

// One input and the whole record expected from it. Time and Kind are empty where the field can't
// be read, while the texts fall back to "" and the days to seven dots. ErrorFrom and ErrorTo are
// set together or are both nullptr.
struct TRecordCase {
    const char *Name;
    const char *Fields; // the AlarmInfo element's content
    const char *Title;
    std::optional<double> Time;
    const char *Sound;
    std::optional<int> Kind;
    const char *Days;      // "x" ticked, "." not, Sunday first
    const char *ErrorFrom; // the first failure's conversion; nullptr for none
    const char *ErrorTo;
};

class AlarmRecordTest : public ::testing::TestWithParam<TRecordCase> {};

TEST_P(AlarmRecordTest, EachFieldHasItsFallbackAndTheFirstFailureIsKept)
{
    const TRecordCase &c = GetParam();
    const IXMLConfigType root = ParseConfig(QByteArray("<Config><Alarm><AlarmInfo>") + c.Fields +
                                            "</AlarmInfo></Alarm></Config>");
    const IXMLAlarmInfoType alarm = root->Alarm()->AlarmInfo(0);
    QString error;
    const TAlarmRecord r = ReadAlarm(*alarm, &error);
    EXPECT_EQ(r.Title, QString::fromUtf8(c.Title)) << c.Name;
    EXPECT_EQ(r.Time, c.Time) << c.Name;
    EXPECT_EQ(r.Sound, QString::fromUtf8(c.Sound)) << c.Name;
    // Compared as a plain number, because the record also keeps kinds out of range, such as 99 and
    // -1.
    const std::optional<int> kind =
        r.Kind ? std::optional<int>(static_cast<int>(*r.Kind)) : std::nullopt;
    EXPECT_EQ(kind, c.Kind) << c.Name;
    // Seven marks in the record's own order: Sunday, Tuesday, Thursday and Saturday ticked give
    // "x.x.x.x".
    QString days;
    for (const bool d : r.Days)
        days += d ? QLatin1Char('x') : QLatin1Char('.');
    EXPECT_EQ(days, QString::fromLatin1(c.Days)) << c.Name;
    EXPECT_EQ(error, c.ErrorFrom ? ConversionErrorText(c.ErrorFrom, c.ErrorTo) : QString())
        << c.Name;
}

// Failures rank time, then kind, then days, and many rows hold more than one. "no time" also lacks
// its days, yet expects Null to Double from the time. The rows with kinds 99 and -1 expect Null to
// Integer because of their missing days, just as the row with kind 4 does; the kind itself raises
// no error.
INSTANTIATE_TEST_SUITE_P(
    Fields, AlarmRecordTest,
    ::testing::Values(
        TRecordCase{"every field readable",
                    "<Title>Tea</Title><Time>46097.5</Time><Sound>/s/a.wav</Sound>" OCCURENCE(
                        "4", SOME_DAYS),
                    "Tea", 46097.5, "/s/a.wav", 4, "x.x.x.x", nullptr, nullptr},
        TRecordCase{"no title and no sound are empty texts",
                    "<Time>1.25</Time>" OCCURENCE("0", SOME_DAYS), "", 1.25, "", 0, "x.x.x.x",
                    nullptr, nullptr},
        TRecordCase{"no days tick none", "<Time>1.25</Time>" OCCURENCE("4", ""), "", 1.25, "", 4,
                    ".......", "Null", "Integer"},
        TRecordCase{"no time", "<Title>T</Title>" OCCURENCE("1", ""), "T", std::nullopt, "", 1,
                    ".......", "Null", "Double"},
        TRecordCase{"a word for the time", "<Time>soon</Time>" OCCURENCE("1", ""), "", std::nullopt,
                    "", 1, ".......", "String", "Double"},
        TRecordCase{"no kind", "<Time>2</Time>", "", 2.0, "", std::nullopt, ".......", "Null",
                    "Integer"},
        TRecordCase{"a word for the kind", "<Time>2</Time>" OCCURENCE("x", ""), "", 2.0, "",
                    std::nullopt, ".......", "String", "Integer"},
        TRecordCase{"a kind out of range is kept", "<Time>2</Time>" OCCURENCE("99", ""), "", 2.0,
                    "", 99, ".......", "Null", "Integer"},
        TRecordCase{"a negative kind is kept", "<Time>2</Time>" OCCURENCE("-1", ""), "", 2.0, "",
                    -1, ".......", "Null", "Integer"},
        TRecordCase{"one unreadable day ticks none",
                    "<Time>2</Time>" OCCURENCE(
                        "4", R"(<Days Sunday="1" Monday="abc" Tuesday="1" Wednesday="1" )"
                             R"(Thursday="1" Friday="1" Saturday="1"/>)"),
                    "", 2.0, "", 4, ".......", "String", "Integer"},
        TRecordCase{"the time's failure comes before the kind's",
                    "<Time>soon</Time>" OCCURENCE("", ""), "", std::nullopt, "", std::nullopt,
                    ".......", "String", "Double"},
        TRecordCase{"the kind's failure comes before the days'",
                    "<Time>3</Time>" OCCURENCE("", R"(<Days Sunday="abc"/>)"), "", 3.0, "",
                    std::nullopt, ".......", "Null", "Integer"}));

TEST(AlarmDueTest, OnlyTheFieldsTheTestNeedsKeepAnAlarmFromRinging)
{
    // 2026-03-15 12:00, a Sunday.
    const TDateTime now = 46097.5;
    // Alarm 0 is due now. Alarm 1 shares only the time of day, as the fraction .5 is noon in both
    // 1.5 and 46097.5. Alarm 2 is at .25, six in the morning. Alarm 3 has the right moment but an
    // empty kind. The first three carry an unreadable Sunday.
    const IXMLConfigType root = ParseConfig(
        "<Config><Alarm>"
        "<AlarmInfo><Time>46097.5</Time>" OCCURENCE(
            "0",
            R"(<Days Sunday="abc"/>)") "</AlarmInfo>"
                                       "<AlarmInfo><Time>1.5</Time>" OCCURENCE(
                                           "1",
                                           R"(<Days Sunday="abc"/>)") "</AlarmInfo>"
                                                                      "<AlarmInfo><Time>1.25</"
                                                                      "Time>" OCCURENCE(
                                                                          "1",
                                                                          R"(<Days Sunday="abc"/>)") "</AlarmInfo>"
                                                                                                     "<AlarmInfo><Time>46097.5</Time>" OCCURENCE(
                                                                                                         "",
                                                                                                         "") "</AlarmInfo>"
                                                                                                             "</Alarm></Config>");
    const IXMLAlarmType list = root->Alarm();
    // The window reaches one tolerance to either side of now, so an alarm at exactly now lies
    // inside it.
    const auto occasion = [&list, now](int i) {
        return LastOccasionBetween(*list->AlarmInfo(i), now - AlarmTolerance, now + AlarmTolerance);
    };
    // An ASSERT, since the next line dereferences the result and must not run on an empty one.
    ASSERT_TRUE(occasion(0)) << "a one-time alarm needs no days";
    EXPECT_EQ(DateTimeToMSecs(*occasion(0)), DateTimeToMSecs(now));
    EXPECT_FALSE(occasion(1)) << "unreadable days";
    EXPECT_FALSE(occasion(2)) << "another time of day";
    EXPECT_FALSE(occasion(3)) << "no kind";
}

#undef SOME_DAYS
#undef OCCURENCE

} // namespace
