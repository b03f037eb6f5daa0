/*
 * Checks how settings pass between a TSettings value and the parsed configuration document:
 * written and read back, read from partial or bad input, and replaced by defaults where a value
 * cannot be read. Most of these tests build a small document in memory, run ReadSettings or
 * WriteSettings on it and compare the result with fixed values or with DialogDefaults. The last
 * two tests need no document, as they check plain functions that bring a stored number into a
 * valid range.
 */
#include "base/SettingsU.h"
#include "config/ConfigU.h"

#include <gtest/gtest.h>

namespace {

// The caller supplies the whole Configuration element, while SyncFrequency sits in TimeSync
// outside it. Its value of 3 differs from the default of 1, so a test can tell a value that was
// read from one that was filled in.
IXMLConfigType Document(const char *configuration)
{
    return ParseConfig(QByteArray("<Config><TimeSync><SyncFrequency>3</SyncFrequency></TimeSync>") +
                       configuration + "</Config>");
}

TEST(SettingsTest, RoundTrip)
{
    IXMLConfigType doc = Document("<Configuration/>");
    TSettings s;
    s.StoreLastActive = false;
    s.MinimizeToTray = true;
    s.DockForm = false;
    s.AutoStart = false;
    s.MinimizeOnStartup = true;
    s.NavigationBar = false;
    s.StatusBar = true;
    s.Autosave = 4;
    s.Theme = 2;
    // Replaces the 3 already in the document, and shows that a negative number survives the round
    // trip.
    s.SyncFrequency = -1;
    s.AwayQuestionMinutes = 25;
    WriteSettings(*doc, s);
    QString error;
    EXPECT_EQ(ReadSettings(*doc, &error), s);
    EXPECT_TRUE(error.isEmpty());
    // Through the file form too.
    IXMLConfigType again = ParseConfig(ConfigToFileBytes(*doc));
    EXPECT_EQ(ReadSettings(*again), s);
    // Flags are stored as the numbers 0 and 1.
    EXPECT_EQ(again->Configuration()->DockForm(), 0);
    EXPECT_EQ(again->Configuration()->StatusBar(), 1);
}

TEST(SettingsTest, AnyNonZeroFlagIsOn)
{
    IXMLConfigType doc = Document("<Configuration><StatusBar>7</StatusBar><DockForm>0</DockForm>"
                                  "</Configuration>");
    const TSettings s = ReadSettings(*doc);
    EXPECT_TRUE(s.StatusBar);
    EXPECT_FALSE(s.DockForm);
}

TEST(SettingsTest, ANonNumberKeepsTheDefaultAndReportsTheFirstFailure)
{
    IXMLConfigType doc = Document("<Configuration><Theme>blue</Theme><Autosave>x</Autosave>"
                                  "<StatusBar>0</StatusBar><NavigationBar>1</NavigationBar>"
                                  "</Configuration>");
    QString error;
    const TSettings s = ReadSettings(*doc, &error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(s.Theme, DialogDefaults().Theme);
    EXPECT_EQ(s.Autosave, DialogDefaults().Autosave);
    // The default is on, so off proves that reading went on after the two bad values.
    EXPECT_FALSE(s.StatusBar); // the readable ones are read
    EXPECT_EQ(s.SyncFrequency, 3);
    EXPECT_TRUE(InvalidDataMessage(error).startsWith(
        QStringLiteral("The configuration file 'config.xml' contains invalid data!\r\n")));
}

// A setting newer than the document: its default, no error, and the file
// keeps its form until the setting is written.
TEST(SettingsTest, AwayQuestionMinutesAbsentOrOutOfRange)
{
    // Every other setting stored, this one as `stored` (nullptr: absent).
    const auto documentWith = [](const char *stored) {
        IXMLConfigType doc = Document("<Configuration/>");
        WriteSettings(*doc, DialogDefaults());
        pugi::xml_node c = doc->Configuration()->DOMNode();
        // WriteSettings has just created this element; in pugixml, setting the text of a missing
        // child would do nothing.
        if (stored)
            c.child("AwayQuestionMinutes").text().set(stored);
        else
            c.remove_child("AwayQuestionMinutes");
        return doc;
    };
    IXMLConfigType doc = documentWith(nullptr);
    QString error;
    EXPECT_EQ(ReadSettings(*doc, &error).AwayQuestionMinutes, 10);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Reading must not add the missing element to the document.
    EXPECT_FALSE(ConfigToFileBytes(*doc).contains("AwayQuestionMinutes"));
    // Numbers out of range are clamped without an error: -5 becomes 0 and 9999 the maximum. Only
    // text that is no number gives both the default of 10 and an error.
    const struct {
        const char *Stored;
        int Read;
        bool Error;
    } cases[] = {{"0", 0, false},
                 {"45", 45, false},
                 {"-5", 0, false},
                 {"9999", MaxAwayQuestionMinutes, false},
                 {"soon", 10, true}};
    for (const auto &c : cases) {
        error.clear();
        EXPECT_EQ(ReadSettings(*documentWith(c.Stored), &error).AwayQuestionMinutes, c.Read)
            << c.Stored;
        EXPECT_EQ(!error.isEmpty(), c.Error) << c.Stored;
    }
}

TEST(SettingsTest, DialogDefaults)
{
    const TSettings d = DialogDefaults();
    for (bool flag : {d.StoreLastActive, d.MinimizeToTray, d.DockForm, d.AutoStart,
                      d.MinimizeOnStartup, d.NavigationBar, d.StatusBar})
        EXPECT_TRUE(flag);
    EXPECT_EQ(d.Autosave, 1);
    EXPECT_EQ(d.Theme, 1);
    EXPECT_EQ(d.SyncFrequency, 1);
    EXPECT_EQ(d.AwayQuestionMinutes, 10);
}

TEST(SettingsTest, RadioIndexForOutOfRangeValues)
{
    // Each row holds the value, the number of buttons and the expected index. Too large a value
    // picks the last button (7 of 4 gives 3), a negative one gives -1.
    const int rows[][3] = {{0, 4, 0}, {3, 4, 3}, {7, 4, 3}, {-3, 6, -1}, {6, 6, 5}};
    for (const auto &row : rows)
        EXPECT_EQ(RadioIndexFor(row[0], row[1]), row[2]) << row[0];
}

TEST(SettingsTest, StartupPage)
{
    // The stored page counts only when the flag is on and the page is in range; otherwise page 0
    // opens.
    EXPECT_EQ(StartupPage(true, 3), 3);
    EXPECT_EQ(StartupPage(false, 3), 0);
    EXPECT_EQ(StartupPage(true, 9), 0);
    EXPECT_EQ(StartupPage(true, -1), 0);
    EXPECT_EQ(StartupPage(true, 4), 4);
}

} // namespace
