/*
 * Checks how projects and work sessions are read from the XML configuration when fields are
 * missing, empty, malformed or out of range. Each case builds a small document as text, parses it
 * with ParseConfig and reads it into a plain record, with an error string that keeps the first
 * failure. A project field that cannot be read gets a default value, while a session time is left
 * without one. One test also changes a document through counting, toggling and writing the kind,
 * and looks at the numbers stored afterwards.
 */
#include "tests/support/ManualClock.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/WorkTimeU.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Expected for a missing element and for an empty one alike.
const QString NullError = ConversionErrorText("Null", "Integer");
// Expected for text that is no integer, and also for a number too large for 32 bits, such as
// 99999999999.
const QString TextError = ConversionErrorText("String", "Integer");

struct TField {
    const char *name;
    // Null and "" differ: "" still writes the element, with nothing in it. The text goes into the
    // XML unescaped, so it must not contain < or &.
    const char *text;
};

// A project element of the fields in file order; a field whose text is null is left out.
IXMLConfigType ProjectDocument(std::initializer_list<TField> fields)
{
    QByteArray xml = "<Config><WorkTime><Project>";
    for (const TField &f : fields)
        if (f.text)
            xml += QByteArray("<") + f.name + ">" + f.text + "</" + f.name + ">";
    return ParseConfig(xml + "</Project></WorkTime></Config>");
}

// The document must hold at least one project; only the first is read.
TProjectRecord Read(const IXMLConfigType &doc, QString *error)
{
    const IXMLProjectType project = doc->WorkTime()->Project(0);
    return ReadProject(*project, error);
}

TEST(ProjectRecordTest, EachFieldFallsBackAloneAndTheFirstFailureIsKept)
{
    // The values follow the member order of TProjectRecord. None of them equals the default of a
    // failed field, so a fallback always shows.
    const TProjectRecord good{QStringLiteral("Report"),
                              TProjectKind::Automatic,
                              true,
                              true,
                              TProjectStatus::Running,
                              65,
                              3725};
    struct Case {
        const char *name;
        const char *kind = "1", *mouse = "1", *keyb = "1", *status = "1", *worked = "65",
                   *total = "3725";
        TProjectRecord expected;
        // Empty means that no failure is expected.
        QString error;
    };
    // Works on a copy, so each case states only the fields that fall back and the rest must still
    // equal the good record.
    auto with = [&good](auto change) {
        TProjectRecord r = good;
        change(r);
        return r;
    };
    // The defaults expected are Manual, false, Stopped and 0. In the case with two failures, Kind
    // "x" gives the text error and the missing TimeNow would give the null error; Kind comes first
    // in the file, so the text error stays.
    const Case cases[] = {
        {"good", "1", "1", "1", "1", "65", "3725", good, {}},
        {"kind missing", nullptr, "1", "1", "1", "65", "3725",
         with([](TProjectRecord &r) { r.Kind = TProjectKind::Manual; }), NullError},
        {"kind not a number", "auto", "1", "1", "1", "65", "3725",
         with([](TProjectRecord &r) { r.Kind = TProjectKind::Manual; }), TextError},
        {"mouse flag not a number", "1", "yes", "1", "1", "65", "3725",
         with([](TProjectRecord &r) { r.MouseActivity = false; }), TextError},
        {"keyboard flag empty", "1", "1", "", "1", "65", "3725",
         with([](TProjectRecord &r) { r.KeybActivity = false; }), NullError},
        {"status missing", "1", "1", "1", nullptr, "65", "3725",
         with([](TProjectRecord &r) { r.Status = TProjectStatus::Stopped; }), NullError},
        {"session seconds malformed", "1", "1", "1", "1", "12a", "3725",
         with([](TProjectRecord &r) { r.TimeWorked = 0; }), TextError},
        {"total beyond 32 bits", "1", "1", "1", "1", "65", "99999999999",
         with([](TProjectRecord &r) { r.TimeNow = 0; }), TextError},
        {"two failures: the first in file order is kept", "x", "1", "1", "1", "65", nullptr,
         with([](TProjectRecord &r) {
             r.Kind = TProjectKind::Manual;
             r.TimeNow = 0;
         }),
         TextError},
        {"empty status before a malformed total", "1", "1", "1", "", "65", "x",
         with([](TProjectRecord &r) {
             r.Status = TProjectStatus::Stopped;
             r.TimeNow = 0;
         }),
         NullError},
    };
    for (const Case &c : cases) {
        // The order matters: which failure counts as the first depends on it.
        const IXMLConfigType doc = ProjectDocument({{"Title", "Report"},
                                                    {"Kind", c.kind},
                                                    {"MouseActivity", c.mouse},
                                                    {"KeybActivity", c.keyb},
                                                    {"Status", c.status},
                                                    {"TimeWorked", c.worked},
                                                    {"TimeNow", c.total}});
        // The marker shows that a read without failures leaves the caller's string alone, rather
        // than clearing it.
        QString error = QStringLiteral("untouched");
        const TProjectRecord r = Read(doc, &error);
        // Comparing the whole record also catches a bad field that disturbs its neighbours.
        EXPECT_EQ(r, c.expected) << c.name;
        EXPECT_EQ(error, c.error.isEmpty() ? QStringLiteral("untouched") : c.error) << c.name;
    }
}

// Any stored number but 0 is automatic and running, as the file was always read;
// writing gives 0 or 1 again.
TEST(ProjectRecordTest, OutOfRangeKindsAndStates)
{
    struct Case {
        const char *stored;
        TProjectKind kind;
        TProjectStatus status;
    };
    // The last row is the largest 32-bit integer, which must still be read without an error.
    const Case cases[] = {
        {"0", TProjectKind::Manual, TProjectStatus::Stopped},
        {"1", TProjectKind::Automatic, TProjectStatus::Running},
        {"2", TProjectKind::Automatic, TProjectStatus::Running},
        {"-1", TProjectKind::Automatic, TProjectStatus::Running},
        {"2147483647", TProjectKind::Automatic, TProjectStatus::Running},
    };
    for (const Case &c : cases) {
        // One stored number serves Kind, MouseActivity and Status, so the mouse flag can be
        // checked against the expected kind: "0" gives false, "-1" gives true.
        const IXMLConfigType doc = ProjectDocument({{"Title", "t"},
                                                    {"Kind", c.stored},
                                                    {"MouseActivity", c.stored},
                                                    {"KeybActivity", "0"},
                                                    {"Status", c.stored},
                                                    {"TimeWorked", "5"},
                                                    {"TimeNow", "5"}});
        QString error;
        const TProjectRecord r = Read(doc, &error);
        EXPECT_EQ(r.Kind, c.kind) << c.stored;
        EXPECT_EQ(r.Status, c.status) << c.stored;
        EXPECT_EQ(r.MouseActivity, c.kind == TProjectKind::Automatic) << c.stored;
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    }

    TManualClock clock;
    TClockOverride over(clock);
    // Status 7 is neither of the values the program writes, and there is no WorkSessions element
    // yet.
    const IXMLConfigType doc =
        ProjectDocument({{"Kind", "0"}, {"Status", "7"}, {"TimeWorked", "5"}});
    const IXMLProjectType p = doc->WorkTime()->Project(0);
    // Adds one second to a running project, so 5 becomes 6; a 7 taken as stopped would leave it at
    // 5.
    CountWorkSecond(*doc->WorkTime());
    EXPECT_EQ(p->TimeWorked(), 6); // counted: running
    // Stopping stores 0 and adds a session, creating the list that the document lacked.
    ToggleProject(*p);
    EXPECT_EQ(p->Status(), 0);
    EXPECT_EQ(p->WorkSessions()->Count(), 1);
    // Starting again stores 1; the old 7 does not come back.
    ToggleProject(*p);
    EXPECT_EQ(p->Status(), 1);
    WriteProjectKind(*p, TProjectKind::Automatic);
    EXPECT_EQ(p->Kind(), 1);
}

// Times are stored as days with a fraction, so 46000.5 is noon and 46000.75 is 18:00 on the same
// day. That is why the errors name Double here, not Integer.
TEST(ProjectRecordTest, SessionTimes)
{
    const QString nullTime = ConversionErrorText("Null", "Double");
    const QString textTime = ConversionErrorText("String", "Double");
    struct Case {
        const char *xml;
        // A time that cannot be read stays empty, so it cannot be mistaken for a real date, and
        // the other time is still read.
        std::optional<TDateTime> started, finished;
        QString error;
    };
    // In the last row both times fail: the empty Started comes first, so its null error is kept
    // over the text error of Finished.
    const Case cases[] = {
        {"<Started>46000.5</Started><Finished>46000.75</Finished>", 46000.5, 46000.75, {}},
        {"<Finished>46000.75</Finished>", std::nullopt, 46000.75, nullTime},
        {"<Started>46000.5</Started><Finished>noon</Finished>", 46000.5, std::nullopt, textTime},
        {"<Started></Started><Finished>x</Finished>", std::nullopt, std::nullopt, nullTime},
    };
    for (const Case &c : cases) {
        const IXMLConfigType doc =
            ParseConfig(QByteArray("<Config><WorkTime><Project><WorkSessions><ASession>") + c.xml +
                        "</ASession></WorkSessions></Project></WorkTime></Config>");
        const IXMLWorkSessionsType sessions = doc->WorkTime()->Project(0)->WorkSessions();
        // Starts empty, so the first row also shows that a good session reports nothing.
        QString error;
        const TSessionRecord s = ReadSession(*sessions->ASession(0), &error);
        EXPECT_EQ(s.Started, c.started) << c.xml;
        EXPECT_EQ(s.Finished, c.finished) << c.xml;
        EXPECT_EQ(error, c.error) << c.xml;
    }
}

} // namespace
