/*
 * Drives the work time dialog through its own widgets and compares what it shows with what it
 * writes into a fresh config document. A subclass overrides the virtual hooks that ask the user
 * something, so answers come from queues filled beforehand and the calls can be checked. Widgets
 * are looked up by object name. For a modal run the steps are handed to WhenModal first, then
 * NewProject or EditProject is called, which returns only after those steps have closed the
 * dialog. Otherwise the form is filled with PrepareNew or PrepareEdit without being opened.
 */
#include "WorkTimerUiTest.h"

#include "worktimer/WorkTimeF.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <deque>

namespace {

// The dialog with its question boxes answered from queues.
class TTestWorkTimeForm : public TWorkTimeForm {
public:
    TTestWorkTimeForm(TXMLConfigType &document, THelpViewer &help)
        : TWorkTimeForm(document, nullptr, nullptr, help)
    {}
    // One element is used up per question. A nullopt stands for a cancelled box, while an empty
    // QString is a box confirmed with no text; the two are kept apart so that both can be tested.
    std::deque<std::optional<QString>> typed, browsed;
    std::deque<QStringList> picked;
    // Modes in the order the pickers were asked for, which shows which button led to which picker.
    std::vector<TPPickForm::TPickMode> pickModes;
    int titleMissing = 0;

protected:
    std::optional<QString> AskProgramName(TListKind) override { return Next(typed); }
    QStringList PickProgram(TPPickForm::TPickMode mode) override
    {
        // Recorded before the queue is looked at, so a request shows up here even when no answer
        // was prepared and the picker returns an empty list.
        pickModes.push_back(mode);
        if (picked.empty())
            return {};
        QStringList names = picked.front();
        picked.pop_front();
        return names;
    }
    std::optional<QString> BrowseProgramFile() override { return Next(browsed); }
    void ShowTitleMissing() override { ++titleMissing; }

private:
    // Takes the oldest answer. An exhausted queue answers like a cancelled box, so a test that
    // clicks once too often adds nothing instead of blocking on a real dialog.
    static std::optional<QString> Next(std::deque<std::optional<QString>> &q)
    {
        if (q.empty())
            return std::nullopt;
        // Copied before the pop, because pop_front destroys the element that front refers to.
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

// Keeps row order and repeated entries, since the tests check both.
QStringList Entries(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QStringList Names(TXMLTextList &list)
{
    QStringList out;
    for (const QString &n : list.Names())
        out.append(n);
    return out;
}

class WorkTimeFormTest : public QObject {
    Q_OBJECT
    IXMLConfigType m_doc;
    TTopicsAsked m_help;
    TTestWorkTimeForm *m_form = nullptr;

    // Searches the whole widget tree below the form. A wrong name or a wrong widget type ends the
    // program through qFatal, so callers use the result without a null check. The form must exist,
    // which init sees to.
    template <class T> T *Child(const char *name)
    {
        T *w = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing %s", name);
        return w;
    }
    // Sends a mouse press and release to the button, so it takes the same way as a user's click.
    // The button has to be enabled for this to have an effect.
    void ClickOk() { QTest::mouseClick(Child<QPushButton>("OkButton"), Qt::LeftButton); }

private Q_SLOTS:
    // Qt Test calls this before each test function, so no list entry, queue answer or project
    // carries over from one test to the next.
    void init()
    {
        m_doc = NewConfig();
        m_form = new TTestWorkTimeForm(*m_doc, m_help);
    }
    void cleanup()
    {
        // The form works on the document it was given by reference, so it has to go first and the
        // document after it.
        delete m_form;
        m_doc.reset();
    }

    void captionsAndHints()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Work Time"));
        QCOMPARE(Child<QRadioButton>("ManualRadio")->text(), QStringLiteral("Only Manually"));
        QCOMPARE(Child<QRadioButton>("AutomaticRadio")->text(), QStringLiteral("Automatic"));
        // The blanks at both ends belong to the title and are compared too.
        QCOMPARE(Child<QGroupBox>("ConditionsGroup")->title(), QStringLiteral(" Count when "));
        QCOMPARE(Child<QCheckBox>("KeybCheck")->text(),
                 QStringLiteral("Only when there is keyboard activity"));
        QCOMPARE(Child<QToolButton>("RunningFromRunningButton")->toolTip(),
                 QStringLiteral("New from list of running apps"));
        QCOMPARE(Child<QToolButton>("NotRunningBrowseButton")->toolTip(),
                 QStringLiteral("Browse for New"));
    }

    // Walks one form from manual to automatic and back. It is never shown, which is fine because
    // isEnabled depends on the widget and its parents, not on visibility.
    void enablingRule()
    {
        m_form->PrepareNew();
        // The delete buttons are left out because the automatic mode alone does not enable them;
        // they are checked separately below.
        const char *controls[] = {"RunningList",
                                  "NotRunningList",
                                  "RunningNewButton",
                                  "RunningFromRunningButton",
                                  "RunningFromPredefinedButton",
                                  "RunningBrowseButton",
                                  "NotRunningNewButton",
                                  "NotRunningBrowseButton",
                                  "MouseCheck",
                                  "KeybCheck"};
        for (const char *name : controls)
            QVERIFY2(!Child<QWidget>(name)->isEnabled(), name);
        QVERIFY(!Child<QGroupBox>("ConditionsGroup")->isEnabled());
        Child<QRadioButton>("AutomaticRadio")->click();
        for (const char *name : controls)
            QVERIFY2(Child<QWidget>(name)->isEnabled(), name);
        // Delete only with a selected entry of its own list.
        QVERIFY(!Child<QToolButton>("RunningDeleteButton")->isEnabled());
        m_form->AddUnique(TWorkTimeForm::RunningList, QStringLiteral("gedit"));
        // Adding the entry is not enough: the row has to become current before its delete button
        // is expected to turn on.
        m_form->List(TWorkTimeForm::RunningList)->setCurrentRow(0);
        QVERIFY(Child<QToolButton>("RunningDeleteButton")->isEnabled());
        QVERIFY(!Child<QToolButton>("NotRunningDeleteButton")->isEnabled());
        // A click on a disabled button does nothing, so the count of 0 below also confirms that
        // the button was on. With the only entry gone there is no selection left, and the button
        // must be off again.
        Child<QToolButton>("RunningDeleteButton")->click();
        QCOMPARE(m_form->List(TWorkTimeForm::RunningList)->count(), 0);
        QVERIFY(!Child<QToolButton>("RunningDeleteButton")->isEnabled());
        // Back to manual: disabled, content kept.
        m_form->AddUnique(TWorkTimeForm::NotRunningList, QStringLiteral("game"));
        Child<QRadioButton>("ManualRadio")->click();
        QVERIFY(!Child<QWidget>("NotRunningList")->isEnabled());
        QCOMPARE(m_form->List(TWorkTimeForm::NotRunningList)->count(), 1);
    }

    // Typed and picked names are added only when the list does not hold them yet, while browsed
    // names are added regardless. The steps build on each other: the lists filled by the first
    // parts are the starting point of the last.
    void duplicateRules()
    {
        m_form->PrepareNew();
        Child<QRadioButton>("AutomaticRadio")->click();
        // Of the five answers two get in: the second "notepad" is a duplicate, "Notepad" counts as
        // different because case matters, and both the empty text and the cancelled box add
        // nothing.
        m_form->typed = {QStringLiteral("notepad"), QStringLiteral("notepad"),
                         QStringLiteral("Notepad"), QString(), std::nullopt};
        // One click per queued answer, so the cancelled box is reached on the fifth.
        for (int i = 0; i < 5; ++i)
            Child<QToolButton>("RunningNewButton")->click();
        QCOMPARE(Entries(m_form->List(TWorkTimeForm::RunningList)),
                 (QStringList{QStringLiteral("notepad"), QStringLiteral("Notepad")}));
        // Browsing adds even a name already there, cut before the first dot.
        m_form->browsed = {QStringLiteral("/opt/tools/my.tool.bin"),
                           QStringLiteral("/opt/tools/my.tool.bin"), std::nullopt};
        for (int i = 0; i < 3; ++i)
            Child<QToolButton>("NotRunningBrowseButton")->click();
        QCOMPARE(Entries(m_form->List(TWorkTimeForm::NotRunningList)),
                 (QStringList{QStringLiteral("my"), QStringLiteral("my")}));
        // The pickers: each button asks its mode and adds to its own list only.
        m_form->picked = {{QStringLiteral("firefox")}, {QStringLiteral("firefox")}};
        // The first click adds "firefox"; the second is offered the same name and must leave the
        // list at three entries. The RunningList count of 2 checked at the end is still the two
        // typed names.
        Child<QToolButton>("NotRunningFromPredefinedButton")->click();
        Child<QToolButton>("NotRunningFromRunningButton")->click();
        QCOMPARE(m_form->pickModes, (std::vector{TPPickForm::TPickMode::PredefinedApplications,
                                                 TPPickForm::TPickMode::RunningPrograms}));
        QCOMPARE(
            Entries(m_form->List(TWorkTimeForm::NotRunningList)),
            (QStringList{QStringLiteral("my"), QStringLiteral("my"), QStringLiteral("firefox")}));
        QCOMPARE(m_form->List(TWorkTimeForm::RunningList)->count(), 2);
    }

    void emptyTitleKeepsDialogOpenAndSpaceIsAccepted()
    {
        bool added = true;
        // Has to be arranged before NewProject, because that call does not return while the dialog
        // is open.
        WhenModal([this](QWidget *) {
            // The first OK meets an empty title: the message is counted once and the dialog stays.
            // The second finds a single space, which is neither trimmed nor refused, and closes
            // it.
            ClickOk();
            QCOMPARE(m_form->titleMissing, 1);
            QVERIFY(m_form->isVisible());
            Child<QLineEdit>("TitleEdit")->setText(QStringLiteral(" "));
            ClickOk();
        });
        added = m_form->NewProject();
        QVERIFY(added);
        QCOMPARE(m_doc->WorkTime()->Count(), 1);
        QCOMPARE(m_doc->WorkTime()->Project(0)->Title(), QStringLiteral(" "));
    }

    void newProjectSaveStep()
    {
        int saved = 0;
        // Capturing a local by reference is enough here, since the signal is expected while
        // NewProject runs, before this function returns.
        connect(m_form, &TWorkTimeForm::Saved, this, [&saved] { ++saved; });
        // Takes index 0, so that finding the new project at index 1 proves it was put after the
        // existing one.
        AddTestProject(*m_doc, QStringLiteral("first"), 0, 0, 0, 0);
        WhenModal([this](QWidget *) {
            // Angle brackets and the ampersand mean something in XML and in rich text; the title
            // must come back character for character.
            QTest::keyClicks(Child<QLineEdit>("TitleEdit"), QStringLiteral("<b>Report</b> & co"));
            Child<QRadioButton>("AutomaticRadio")->click();
            m_form->AddUnique(TWorkTimeForm::RunningList, QStringLiteral("libreoffice"));
            m_form->AddUnique(TWorkTimeForm::RunningList, QStringLiteral("gedit"));
            m_form->AddUnique(TWorkTimeForm::NotRunningList, QStringLiteral("steam"));
            // Only one of the two boxes is set, so a mix-up of the mouse and keyboard values would
            // show as 0 and 1 swapped.
            Child<QCheckBox>("MouseCheck")->setChecked(true);
            ClickOk();
        });
        QVERIFY(m_form->NewProject());
        QCOMPARE(saved, 1);
        QCOMPARE(m_doc->WorkTime()->Count(), 2);
        const IXMLProjectType p = m_doc->WorkTime()->Project(1); // appended at the end
        QCOMPARE(p->Title(), QStringLiteral("<b>Report</b> & co"));
        QCOMPARE(p->Kind(), 1);
        QCOMPARE(Names(*p->ProgramsRunning()),
                 (QStringList{QStringLiteral("libreoffice"), QStringLiteral("gedit")}));
        QCOMPARE(Names(*p->ProgramsNotRunning()), QStringList{QStringLiteral("steam")});
        QCOMPARE(p->MouseActivity(), 1);
        QCOMPARE(p->KeybActivity(), 0);
        QCOMPARE(p->Status(), 0);
        QCOMPARE(p->TimeWorked(), 0);
        QCOMPARE(p->TimeNow(), 0);
    }

    // Editing a project that is running must not stop it, reset its counters or record a session.
    // The values 1, 120 and 5000 are status, TimeWorked and TimeNow, and all three are expected
    // back unchanged.
    void editKeepsRunningStateAndCounters()
    {
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("auto"), 1, 1, 120, 5000);
        for (const char *n : {"a", "b", "c"})
            p->ProgramsRunning()->Add(QString::fromLatin1(n));
        p->SetKeybActivity(1);
        WhenModal([this](QWidget *) {
            QCOMPARE(Child<QLineEdit>("TitleEdit")->text(), QStringLiteral("auto"));
            QVERIFY(Child<QRadioButton>("AutomaticRadio")->isChecked());
            QVERIFY(Child<QCheckBox>("KeybCheck")->isChecked());
            QVERIFY(!Child<QCheckBox>("MouseCheck")->isChecked());
            QListWidget *list = m_form->List(TWorkTimeForm::RunningList);
            QCOMPARE(Entries(list),
                     (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
            // Row 1 is "b", from the middle, so the result "a", "c" shows that the selected entry
            // was removed and the order of the others kept.
            list->setCurrentRow(1);
            Child<QToolButton>("RunningDeleteButton")->click();
            Child<QLineEdit>("TitleEdit")->setText(QStringLiteral("renamed"));
            ClickOk();
        });
        QVERIFY(m_form->EditProject(p));
        QCOMPARE(Names(*p->ProgramsRunning()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(p->Title(), QStringLiteral("renamed"));
        QCOMPARE(p->Status(), 1);
        QCOMPARE(p->TimeWorked(), 120);
        QCOMPARE(p->TimeNow(), 5000);
        QCOMPARE(p->WorkSessions()->Count(), 0);
    }

    // A damaged or out-of-range value is shown as the counting reads it and
    // written back as read; the running state and the counters stay.
    void editOfDamagedValues()
    {
        struct Case {
            const char *kind, *status, *total;
            bool automatic;
            int savedKind, savedStatus, savedTotal;
        };
        // In the first row kind 2 and status 7 are both nonzero, so they are read and saved as 1.
        // In the second, kind -1 is automatic as well, while "x" and the empty text give 0. In the
        // third, "12a" gives 0 and not 12: a number followed by other text is not read in part.
        const Case cases[] = {
            {"2", "7", "40", true, 1, 1, 40},
            {"-1", "x", "", true, 1, 0, 0},
            {"oops", "1", "12a", false, 0, 1, 0},
        };
        for (const Case &c : cases) {
            // The form is reused for all rows, so PrepareEdit has to replace what the row before
            // left behind; the third row expects manual right after an automatic one.
            const IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("t"), 0, 0, 0, 0);
            // Written as node text, because the setters take numbers and could not produce values
            // such as "oops".
            p->ChildNode("Kind")->SetText(QLatin1String(c.kind));
            p->ChildNode("Status")->SetText(QLatin1String(c.status));
            p->ChildNode("TimeNow")->SetText(QLatin1String(c.total));
            m_form->PrepareEdit(*p);
            QCOMPARE(Child<QRadioButton>("AutomaticRadio")->isChecked(), c.automatic);
            m_form->SaveTo(*p, false);
            QCOMPARE(p->Kind(), c.savedKind);
            QCOMPARE(p->Status(), c.savedStatus);
            QCOMPARE(p->TimeNow(), c.savedTotal);
        }
    }

    // A manual project hides its stored conditions in the form, and saving as manual does not
    // erase them. So names survive in the document although the form shows empty lists for such a
    // project.
    void editManualShowsEmptyListsAndSwitchingToManualKeepsNames()
    {
        IXMLProjectType manual = AddTestProject(*m_doc, QStringLiteral("m"), 0, 0, 0, 0);
        manual->ProgramsRunning()->Add(QStringLiteral("kept"));
        manual->SetMouseActivity(1);
        m_form->PrepareEdit(*manual);
        QCOMPARE(m_form->List(TWorkTimeForm::RunningList)->count(), 0);
        QVERIFY(!Child<QCheckBox>("MouseCheck")->isChecked());

        IXMLProjectType automatic = AddTestProject(*m_doc, QStringLiteral("a"), 1, 0, 0, 0);
        automatic->ProgramsRunning()->Add(QStringLiteral("gimp"));
        WhenModal([this](QWidget *) {
            Child<QRadioButton>("ManualRadio")->click();
            ClickOk();
        });
        // Only the kind changes to 0; "gimp" stays stored although manual mode makes no use of the
        // list in the form.
        QVERIFY(m_form->EditProject(automatic));
        QCOMPARE(automatic->Kind(), 0);
        QCOMPARE(Names(*automatic->ProgramsRunning()), QStringList{QStringLiteral("gimp")});
    }

    // Covers both ways out, Escape while editing and the cancel button for a new project, with one
    // comparison of the complete file content at the end.
    void cancelLeavesDocumentAsItWas()
    {
        IXMLProjectType p = AddTestProject(*m_doc, QStringLiteral("keep"), 1, 0, 3, 4);
        p->ProgramsRunning()->Add(QStringLiteral("x"));
        p->ProgramsNotRunning(); // reading creates the empty element, as everywhere
        // Taken after both program lists exist. If one were created later by opening the dialog,
        // the bytes would differ although nothing was edited.
        const QByteArray before = ConfigToFileBytes(*m_doc);
        WhenModal([this](QWidget *modal) {
            Child<QLineEdit>("TitleEdit")->setText(QStringLiteral("changed"));
            m_form->List(TWorkTimeForm::RunningList)->clear();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY(!m_form->EditProject(p));
        WhenModal([this](QWidget *) {
            Child<QLineEdit>("TitleEdit")->setText(QStringLiteral("new"));
            Child<QPushButton>("CancelButton")->click();
        });
        QVERIFY(!m_form->NewProject());
        QCOMPARE(ConfigToFileBytes(*m_doc), before);
    }

    void secondOpenWhileVisibleDoesNothing()
    {
        // Starts as true so that the check for false also fails if the callback never ran.
        bool inner = true;
        WhenModal([this, &inner](QWidget *) {
            // Called while the outer NewProject is still open. It has to return false at once,
            // without a second dialog; the reject that follows then ends the outer call, and no
            // project is added by either.
            inner = m_form->NewProject();
            m_form->reject();
        });
        QVERIFY(!m_form->NewProject());
        QVERIFY(!inner);
        QCOMPARE(m_doc->WorkTime()->Count(), 0);
    }
};

} // namespace

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file; without it the meta-object
// code would be missing at link time.
QTEST_MAIN(WorkTimeFormTest)
#include "WorkTimeFormTest.moc"
