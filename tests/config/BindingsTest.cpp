/*
 * Checks the typed bindings over the XML configuration by parsing small documents, reading or
 * changing them through the bindings and comparing the bytes that would be saved. Reading is not
 * free of effects: a missing element or attribute is created by the read, even when the conversion
 * then fails, so the order of reads and writes shows in the output. Lists count only their own
 * kind of child and hand out one binding for each element. That binding stays usable after its
 * element has left the document.
 */
#include "config/ConfigU.h"

#include <gtest/gtest.h>

#include <string>

namespace {

IXMLConfigType Parse(const char *xml)
{
    return ParseConfig(QByteArray(xml));
}

// Gives the whole document as it would be saved, which makes visible what earlier reads have
// added.
std::string Written(const IXMLConfigType &root)
{
    return ConfigToFileBytes(*root).toStdString();
}

// Runs f and returns the message of its EBriskenError, or "no error" when it returns normally. An
// exception of another type passes through and fails the test.
template <class F> std::string ErrorOf(F &&f)
{
    try {
        f();
    } catch (const EBriskenError &e) {
        return e.Message().toStdString();
    }
    return "no error";
}

// Text has no failing conversion, so the missing title reads as empty. The read still adds the
// element, behind the existing Kind.
TEST(Bindings, MissingTextElementReadsEmptyAndIsWrittenNext)
{
    auto root = Parse("<Config><WorkTime><Project><Kind>0</Kind></Project></WorkTime></Config>");
    EXPECT_EQ(root->WorkTime()->Project(0)->Title(), QString());
    EXPECT_EQ(Written(root), "<Config><WorkTime><Project><Kind>0</Kind><Title></Title></Project></"
                             "WorkTime></Config>\r\n");
}

struct ConversionCase {
    const char *xml;
    std::string expected;
};

class FailedReads : public ::testing::TestWithParam<ConversionCase> {};

// In the case without TimeNow in its input, finding the name in the output proves that the failed
// read created it.
TEST_P(FailedReads, RaiseTheConversionErrorAndLeaveAnEmptyElement)
{
    auto root = ParseConfig(QByteArray(GetParam().xml));
    auto project = root->WorkTime()->Project(0);
    EXPECT_EQ(ErrorOf([&] { (void)project->TimeNow(); }), GetParam().expected);
    // The element read stays in the tree (created at the end when it was missing).
    EXPECT_NE(Written(root).find("TimeNow"), std::string::npos);
}

// A missing and an empty element both count as Null, while text that is present but unusable is
// reported as String. 99999999999 belongs to the second kind: it is all digits but exceeds the
// 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReads,
    ::testing::Values(
        ConversionCase{"<Config><WorkTime><Project/></WorkTime></Config>",
                       "Could not convert variant of type (Null) into type (Integer)"},
        ConversionCase{
            "<Config><WorkTime><Project><TimeNow></TimeNow></Project></WorkTime></Config>",
            "Could not convert variant of type (Null) into type (Integer)"},
        ConversionCase{
            "<Config><WorkTime><Project><TimeNow>12a</TimeNow></Project></WorkTime></Config>",
            "Could not convert variant of type (String) into type (Integer)"},
        ConversionCase{"<Config><WorkTime><Project><TimeNow>99999999999</TimeNow></Project></"
                       "WorkTime></Config>",
                       "Could not convert variant of type (String) into type (Integer)"}));

// The exception comes after the element has been created, so the document has changed although the
// caller got no value.
TEST(Bindings, MissingTotalIsCreatedAsLastChild)
{
    auto root = Parse("<Config><WorkTime><Project><Title>A</Title></Project></WorkTime></Config>");
    EXPECT_THROW((void)root->WorkTime()->Project(0)->TimeNow(), EBriskenError);
    EXPECT_EQ(Written(root),
              "<Config><WorkTime><Project><Title>A</Title><TimeNow></TimeNow></Project>"
              "</WorkTime></Config>\r\n");
}

// Date-times are stored as floating-point day numbers, so the message names Double where the
// totals name Integer.
TEST(Bindings, DateTimeReadOfEmptyElementNamesDouble)
{
    auto root = Parse("<Config><TimeSync><LastTimeSync/></TimeSync></Config>");
    EXPECT_EQ(ErrorOf([&] { (void)root->TimeSync()->LastTimeSync(); }),
              "Could not convert variant of type (Null) into type (Double)");
}

// Attributes follow the same rule as elements: reading the missing Monday adds it empty and then
// fails. Setting it afterwards fills it, and the next read succeeds.
TEST(Bindings, DaysAttributeCreatedOnReadAndFails)
{
    auto root = Parse("<Config><Alarm><AlarmInfo><Occurence><Days Sunday=\"1\"/></Occurence>"
                      "</AlarmInfo></Alarm></Config>");
    auto days = root->Alarm()->AlarmInfo(0)->Occurence()->Days();
    EXPECT_EQ(days->Sunday(), 1);
    EXPECT_EQ(ErrorOf([&] { (void)days->Monday(); }),
              "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_NE(Written(root).find("Monday=\"\""), std::string::npos);
    days->SetMonday(1);
    EXPECT_EQ(days->Monday(), 1);
}

// In element text & < and > are escaped but quotes are not, and letters outside ASCII are written
// as UTF-8 bytes.
TEST(Bindings, WritesValuesInTheirTextForm)
{
    auto root = NewConfig();
    auto project = root->WorkTime()->Add();
    project->SetTitle(QStringLiteral("Report & <Ölçü> \"x\""));
    project->SetKind(0);
    project->SetTimeNow(-3600);
    auto session = project->WorkSessions()->Add();
    session->SetStarted(39448.5);
    // 13/24 has no finite decimal form, so it is written rounded to 15 significant digits, as
    // 39448.5416666667.
    session->SetFinished(39448.0 + 13.0 / 24.0);
    EXPECT_EQ(Written(root),
              "<Config><WorkTime><Project><Title>Report &amp; &lt;\xC3\x96l\xC3\xA7\xC3\xBC&gt; "
              "\"x\"</Title><Kind>0</Kind><TimeNow>-3600</TimeNow><WorkSessions><ASession>"
              "<Started>39448.5</Started><Finished>39448.5416666667</Finished></ASession>"
              "</WorkSessions></Project></WorkTime></Config>\r\n");
    // And back.
    auto again = ParseConfig(ConfigToFileBytes(*root));
    EXPECT_EQ(again->WorkTime()->Project(0)->Title(), project->Title());
    // Compared exactly because 39448.5 survives the trip through text unchanged; the rounded
    // finish need not.
    EXPECT_EQ(again->WorkTime()->Project(0)->WorkSessions()->ASession(0)->Started(), 39448.5);
}

// The Comment element stands between the projects, so Project(2) is the fourth child of WorkTime.
TEST(Lists, CountAndIndexIgnoreOtherChildren)
{
    auto root = Parse("<Config><WorkTime><Project><Title>a</Title></Project><Comment>keep</Comment>"
                      "<Project><Title>b</Title></Project><Project><Title>c</Title></Project>"
                      "</WorkTime></Config>");
    auto list = root->WorkTime();
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Project(2)->Title(), QStringLiteral("c"));
    EXPECT_NE(Written(root).find("<Comment>keep</Comment>"), std::string::npos);
}

// Reading and deleting check the index in the same way, and a refused call leaves the list as it
// was.
TEST(Lists, IndexOutOfBounds)
{
    auto root = Parse("<Config><WorkTime><Project/></WorkTime></Config>");
    auto list = root->WorkTime();
    EXPECT_EQ(ErrorOf([&] { (void)list->Project(1); }), "List index out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { (void)list->Project(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { list->Delete(5); }), "List index out of bounds (5)");
    EXPECT_EQ(list->Count(), 1);
}

// These comparisons are about identity, not equal content. After the first project is deleted, the
// binding held for the second still belongs to its element, now found at index 0.
TEST(Lists, SameElementSameBindingAcrossDelete)
{
    auto root = Parse("<Config><WorkTime><Project><Title>a</Title></Project>"
                      "<Project><Title>b</Title></Project></WorkTime></Config>");
    auto list = root->WorkTime();
    auto second = list->Project(1);
    EXPECT_EQ(second, list->Project(1));
    EXPECT_EQ(list, root->WorkTime());
    list->Delete(0);
    EXPECT_EQ(second, list->Project(0));
    EXPECT_EQ(list->IndexOf(second), 0);
}

// Remove returns the index the item had, or -1 when it is not in the list. Detaching also reaches
// the bindings below the item, here its Occurence.
TEST(Lists, RemovedItemStaysValidButDetached)
{
    auto root = Parse("<Config><Alarm><AlarmInfo><Title>wake</Title><Occurence><Kind>0</Kind>"
                      "</Occurence></AlarmInfo></Alarm></Config>");
    auto alarms = root->Alarm();
    auto alarm = alarms->AlarmInfo(0);
    auto occurence = alarm->Occurence();
    EXPECT_EQ(alarms->Remove(alarm), 0);
    EXPECT_EQ(alarms->Count(), 0);
    EXPECT_TRUE(alarm->Detached());
    EXPECT_TRUE(occurence->Detached());
    // Reads and writes still work on the detached element and change nothing in the document.
    EXPECT_EQ(alarm->Title(), QStringLiteral("wake"));
    EXPECT_EQ(occurence->Kind(), 0);
    alarm->SetTitle(QStringLiteral("changed"));
    EXPECT_EQ(alarm->Title(), QStringLiteral("changed"));
    // The emptied Alarm element stays and is written with a separate end tag.
    EXPECT_EQ(Written(root), "<Config><Alarm></Alarm></Config>\r\n");
    EXPECT_EQ(alarms->IndexOf(alarm), -1);
    EXPECT_EQ(alarms->Remove(alarm), -1);
}

TEST(Lists, InsertAddAndClear)
{
    auto root = Parse("<Config><WorkTime><Project><Title>a</Title></Project></WorkTime></Config>");
    auto list = root->WorkTime();
    auto first = list->Insert(0);
    first->SetTitle(QStringLiteral("new"));
    EXPECT_EQ(list->Project(0), first);
    // An index past the end appends: the list holds two projects here, so the new one gets index
    // 2.
    auto last = list->Insert(10);
    EXPECT_EQ(list->Project(2), last);

    // The insertion at 0 has moved the original project "a" to index 1.
    auto sessions = root->WorkTime()->Project(1)->WorkSessions();
    sessions->Add()->SetStarted(1);
    // Placed between two sessions to show that Clear takes out only the list's own items, not
    // every child.
    sessions->ChildNode("Note")->SetText(QStringLiteral("kept"));
    sessions->Add()->SetStarted(2);
    auto held = sessions->ASession(1);
    sessions->Clear();
    EXPECT_EQ(sessions->Count(), 0);
    EXPECT_TRUE(held->Detached());
    EXPECT_EQ(held->Started(), 2);
    EXPECT_NE(Written(root).find("<WorkSessions><Note>kept</Note></WorkSessions>"),
              std::string::npos);
}

// This list holds plain texts, so Add and Insert take the value itself instead of returning a
// binding to fill.
TEST(Lists, TextListAddAndRead)
{
    auto root = NewConfig();
    auto programs = root->WorkTime()->Add()->ProgramsRunning();
    programs->Add(QStringLiteral("gimp-2"));
    programs->Add(QStringLiteral("firefox"));
    programs->Insert(0, QStringLiteral("code"));
    EXPECT_EQ(programs->Count(), 3);
    EXPECT_EQ(programs->Name(programs->Count() - 1), QStringLiteral("firefox"));
    EXPECT_EQ(programs->Name(0), QStringLiteral("code"));
    EXPECT_EQ(programs->Names().size(), 3u);
}

// A wrong root has a fixed message, and malformed XML must tell the offset. For empty input the
// test asks only that it fails.
TEST(Load, RootMustBeConfig)
{
    EXPECT_EQ(ErrorOf([] { (void)Parse("<Settings/>"); }), "Interface not supported");
    EXPECT_NE(ErrorOf([] { (void)Parse("<Config><WorkTime></Config>"); }).find("offset"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { (void)Parse(""); }), "no error");
}

} // namespace
