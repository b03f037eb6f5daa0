/*
 * Checks how the TimeSync element of a configuration document becomes synchronisation settings.
 * Each case parses a small document, and ReadSyncSettings returns usable settings whatever it
 * finds, passing the first failure out as text beside them. A field that is missing or malformed
 * gets its own fallback without spoiling the others. Frequencies that are readable numbers outside
 * the known range also fall back, but are not reported.
 */
#include "config/ConfigU.h"
#include "timesync/SyncSettingsU.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// Puts the fragment inside a complete document, so the tests go through the real parser and need
// to spell out just the fields they are about.
IXMLConfigType Document(const char *timeSync)
{
    return ParseConfig(QByteArray("<Config><TimeSync>") + timeSync + "</TimeSync></Config>");
}

struct TSettingsCase {
    const char *Name;
    const char *Xml;    // the TimeSync element's content
    const char *Server; // empty: the document names none, so the default is used
    // Empty when the date could not be read, which is different from 0.0, a readable date that
    // means never synchronised.
    std::optional<TDateTime> Last;
    TSyncFrequency Frequency;
    QString Error; // the first failure; empty when every field was read
};

TEST(SyncSettings, EachFieldFallsBackAloneAndTheFirstFailureIsKept)
{
    // In these messages Null stands for a missing field and String for text that is no number.
    // They are built by the function, so the test does not depend on their wording.
    const QString nullToDouble = ConversionErrorText("Null", "Double");
    const QString textToDouble = ConversionErrorText("String", "Double");
    const QString nullToInteger = ConversionErrorText("Null", "Integer");
    const QString textToInteger = ConversionErrorText("String", "Integer");
    // A missing or blank server is no failure; a missing date or frequency is one. The text inf is
    // refused like garbage, so no infinite date reaches the schedule's arithmetic. In the last row
    // the frequency stands first in the document, yet the date's error is expected: the order of
    // reading decides, not the order of the elements.
    const TSettingsCase cases[] = {
        {"good",
         "<TimeServer>ntp.example.org:123</TimeServer><LastTimeSync>46000.25</LastTimeSync>"
         "<SyncFrequency>3</SyncFrequency>",
         "ntp.example.org:123",
         46000.25,
         TSyncFrequency::Weekly,
         {}},
        {"never synchronised",
         "<LastTimeSync>0</LastTimeSync><SyncFrequency>1</SyncFrequency>",
         "",
         0.0,
         TSyncFrequency::EveryHour,
         {}},
        {"empty element", "", "", std::nullopt, TSyncFrequency::Manually, nullToDouble},
        {"blank server (a hand-edited document)",
         "<TimeServer> </TimeServer><LastTimeSync>0</LastTimeSync><SyncFrequency>0</SyncFrequency>",
         "",
         0.0,
         TSyncFrequency::Manually,
         {}},
        {"server with spaces around it",
         "<TimeServer> a:124 </TimeServer><LastTimeSync>0</LastTimeSync>"
         "<SyncFrequency>0</SyncFrequency>",
         "a:124",
         0.0,
         TSyncFrequency::Manually,
         {}},
        {"date missing", "<TimeServer>a</TimeServer><SyncFrequency>2</SyncFrequency>", "a",
         std::nullopt, TSyncFrequency::Daily, nullToDouble},
        {"date malformed", "<LastTimeSync>garbage</LastTimeSync><SyncFrequency>4</SyncFrequency>",
         "", std::nullopt, TSyncFrequency::Monthly, textToDouble},
        {"date not finite", "<LastTimeSync>inf</LastTimeSync><SyncFrequency>4</SyncFrequency>", "",
         std::nullopt, TSyncFrequency::Monthly, textToDouble},
        {"frequency missing", "<LastTimeSync>46000</LastTimeSync>", "", 46000.0,
         TSyncFrequency::Manually, nullToInteger},
        {"frequency malformed",
         "<LastTimeSync>46000</LastTimeSync><SyncFrequency>often"
         "</SyncFrequency>",
         "", 46000.0, TSyncFrequency::Manually, textToInteger},
        {"both malformed: the date's failure comes first",
         "<SyncFrequency>often</SyncFrequency><LastTimeSync>x</LastTimeSync>", "", std::nullopt,
         TSyncFrequency::Manually, textToDouble},
    };
    for (const TSettingsCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const IXMLConfigType doc = Document(c.Xml);
        const IXMLTimeSyncType node = doc->TimeSync();
        QString error;
        const TSyncSettings s = ReadSyncSettings(*node, &error);
        // The first character decides: a row with no server name expects the default one.
        EXPECT_EQ(s.TimeServer, QLatin1String(*c.Server ? c.Server : DefaultTimeServer));
        // Compares two optionals, so an empty one does not pass for 0.0.
        EXPECT_EQ(s.LastTimeSync, c.Last);
        EXPECT_EQ(s.Frequency, c.Frequency);
        // Also proves that a clean read leaves the text empty, as the rows without an error expect
        // it.
        EXPECT_EQ(error, c.Error);
    }
}

TEST(SyncSettings, FrequenciesOutsideOneToFourAreManualWithoutAFailure)
{
    // Includes both neighbours of the valid range, 0 and 5, and the two ends of int, which a
    // careless cast or table lookup would not survive.
    const std::pair<int, TSyncFrequency> cases[] = {
        {0, TSyncFrequency::Manually},       {1, TSyncFrequency::EveryHour},
        {2, TSyncFrequency::Daily},          {3, TSyncFrequency::Weekly},
        {4, TSyncFrequency::Monthly},        {5, TSyncFrequency::Manually},
        {-1, TSyncFrequency::Manually},      {100, TSyncFrequency::Manually},
        {INT_MAX, TSyncFrequency::Manually}, {INT_MIN, TSyncFrequency::Manually},
    };
    for (const auto &[stored, frequency] : cases) {
        EXPECT_EQ(SyncFrequencyOf(stored), frequency) << stored;
        // The date is given because a missing one would be reported as a failure and hide what the
        // frequency does.
        const IXMLConfigType doc = Document("<LastTimeSync>0</LastTimeSync>");
        const IXMLTimeSyncType node = doc->TimeSync();
        // Stores the number through the node and reads it back, so the conversion is checked on
        // the way through the document as well as directly.
        node->SetSyncFrequency(stored);
        QString error;
        EXPECT_EQ(ReadSyncSettings(*node, &error).Frequency, frequency) << stored;
        // A number out of range is still a proper integer, so it becomes manual silently, unlike
        // the text "often" in the test above.
        EXPECT_TRUE(error.isEmpty()) << stored;
    }
}

} // namespace
