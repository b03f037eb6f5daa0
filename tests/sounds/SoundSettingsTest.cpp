/*
 * Feeds small configuration documents to ReadSoundSettings and checks the three values it returns
 * and the error text it leaves. Each row of the table becomes one document: Element builds the
 * optional pieces, ParseConfig reads the text, and the result is compared with the row's
 * expectations. A missing or unreadable number falls back to false or 0, and the values beside it
 * are still read.
 */
#include "config/ConfigU.h"
#include "sounds/SoundSettingsU.h"

#include <gtest/gtest.h>

namespace {

struct TSettingsCase {
    const char *Name;
    const char *Tick;     // nullptr: no element
    const char *Kind;     // nullptr: no element
    const char *FilePath; // nullptr: no element
    bool TickEverySecond;
    // A plain number, so that rows can expect kinds out of range, such as 7 and -1.
    int Hourly;
    const char *HourlyFile;
    const char *FirstError; // "Null" or "String" conversion, "" for none
};

// A null text gives no element at all, an empty text gives an element with nothing in it. The text
// is not escaped, so it must hold no markup characters.
QByteArray Element(const char *name, const char *text)
{
    if (!text)
        return {};
    return QByteArray("<") + name + ">" + text + "</" + name + ">";
}

class SoundSettingsTest : public ::testing::TestWithParam<TSettingsCase> {};

TEST_P(SoundSettingsTest, EachValueHasItsFallbackAndTheFirstFailureIsKept)
{
    const TSettingsCase &c = GetParam();
    const IXMLConfigType doc =
        ParseConfig("<Config><Sounds>" + Element("TickEverySecond", c.Tick) + "<SoundEveryHour>" +
                    Element("Kind", c.Kind) + Element("FilePath", c.FilePath) +
                    "</SoundEveryHour></Sounds></Config>");
    const IXMLSoundsType sounds = doc->Sounds();
    QString error;
    const TSoundSettings s = ReadSoundSettings(*sounds, &error);
    EXPECT_EQ(s.TickEverySecond, c.TickEverySecond) << c.Name;
    EXPECT_EQ(static_cast<int>(s.Hourly), c.Hourly) << c.Name;
    EXPECT_EQ(s.HourlyFile, QString::fromUtf8(c.HourlyFile)) << c.Name;
    // Both numbers are converted to Integer, so the expected text depends only on the kind of
    // failure and not on which field failed.
    const QString expected =
        *c.FirstError ? ConversionErrorText(c.FirstError, "Integer") : QString();
    EXPECT_EQ(error, expected) << c.Name;
}

// In the last row the empty tick fails as Null and the word in Kind would fail as String;
// expecting Null shows that a later failure does not replace the first.
INSTANTIATE_TEST_SUITE_P(
    Fields, SoundSettingsTest,
    ::testing::Values(
        TSettingsCase{"all readable", "1", "1", "/s/ring.wav", true, 1, "/s/ring.wav", ""},
        TSettingsCase{"bell, ticks off", "0", "2", "Sound/Bell.wav", false, 2, "Sound/Bell.wav",
                      ""},
        TSettingsCase{"a kind out of range is kept", "1", "7", "x.wav", true, 7, "x.wav", ""},
        TSettingsCase{"a negative kind is kept", "1", "-1", "x.wav", true, -1, "x.wav", ""},
        TSettingsCase{"any number ticks", "5", "0", "", true, 0, "", ""},
        TSettingsCase{"no tick value", nullptr, "1", "r.wav", false, 1, "r.wav", "Null"},
        TSettingsCase{"a word for the tick", "yes", "1", "r.wav", false, 1, "r.wav", "String"},
        TSettingsCase{"no kind", "1", nullptr, "r.wav", true, 0, "r.wav", "Null"},
        TSettingsCase{"a word for the kind", "1", "bell", "r.wav", true, 0, "r.wav", "String"},
        TSettingsCase{"no file is an empty file", "1", "1", nullptr, true, 1, "", ""},
        TSettingsCase{"the tick's failure comes first", "", "bell", "r.wav", false, 0, "r.wav",
                      "Null"}));

} // namespace
