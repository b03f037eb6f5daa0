// The program in German: its environment names a German locale (see
// CMakeLists.txt); the translations are loaded as at start, and the windows
// show German captions, with accelerators that do not collide and room enough
// for every text.

#include "alarms/AlarmShownF.h"
#include "alarms/AlarmU.h"
#include "alarms/AlarmsPageF.h"
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/OptionsF.h"
#include "app/TranslationsU.h"
#include "base/components/PageHeaderF.h"
#include "config/ConfigU.h"
#include "stopwatch/StopwatchF.h"
#include "tests/app/EveryView.h"
#include "tests/app/ShellEnvironment.h"
#include "tests/support/AccessibleNames.h"
#include "timesync/SyncScheduleU.h"
#include "timesync/TimeSyncU.h"
#include "worktimer/WorkTimerPageF.h"
#include "worldtime/WorldTimePageF.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// Runs one Qt Test class against a main form, first checking which texts InstallTranslations
// yields and then reading captions off the widgets. Qt Test calls the slots in the order they are
// declared, so the German installed by the second test is in place when init builds a new form for
// each later one. The helpers here turn a window or a menu into a list of captions, and such a
// list into lines about letters claimed twice. The sweeps over the views gather their findings in
// one list before they assert, so a single run reports them together.
QString AssetsDir()
{
    // With the variable unset this gives just "/", as qEnvironmentVariable then returns a null
    // string.
    return qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/');
}

// The accelerator of a caption ("All&gemein" -> 'g'), or a null QChar.
QChar Accelerator(const QString &text)
{
    // Stopping one short of the end keeps text[i + 1] in range: a lone ampersand at the end marks
    // nothing, and an empty text skips the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // Lower case makes "&Neu" and "Ei&Nfügen" claim the same letter.
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Steps over the second half of a pair, which would otherwise be read as a marker of its
        // own: "&&x" would give 'x'. In "A && &B" the pair is passed and the result is 'b'.
        ++i;
    }
    return {};
}

// The captions of `window` that the user can reach with Alt and a letter now:
// those of the widgets on screen with it (the current tab page only).
QStringList ReachableCaptions(QWidget *window)
{
    QStringList captions;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // findChildren also descends into dialogs parented to this window, and the window() test
        // drops their widgets. isVisibleTo asks whether a widget would show if the window did, so
        // a window that is not on screen can be checked, while widgets on a hidden tab page still
        // drop out.
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            captions << button->text();
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            captions << group->title();
        } else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
            // A label takes a shortcut only on behalf of its buddy, so labels without one are left
            // out.
            captions << label->text();
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // All tabs count, not just the current one, since their letters work whichever page is
            // in front.
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            // Only the titles in the bar; the entries below them are compared menu by menu in
            // menusHaveDistinctAccelerators.
            for (QAction *a : bar->actions())
                captions << a->text();
        }
    }
    return captions;
}

// Actions without a text, such as plain separators, come along as empty strings; Accelerator
// returns a null QChar for them and Clashes passes them over.
QStringList ActionCaptions(const QList<QAction *> &actions)
{
    QStringList captions;
    for (QAction *a : actions)
        captions << a->text();
    return captions;
}

// Each letter that more than one of `captions` claims, told as a line.
QStringList Clashes(const QString &where, const QStringList &captions)
{
    // The map is sorted by letter, so the lines come in a fixed order. "&Neu" and "&Nein" both
    // land under 'n' and give one line ending in "Alt+N for &Neu, &Nein".
    std::map<QChar, QStringList> byLetter;
    for (const QString &caption : captions)
        if (const QChar c = Accelerator(caption); !c.isNull())
            byLetter[c] << caption;
    QStringList clashes;
    // The same caption occurring twice is a clash too, since each occurrence is kept as a claim.
    for (const auto &[letter, claimed] : byLetter)
        if (claimed.size() > 1)
            clashes << where + QStringLiteral(": Alt+") + letter.toUpper() +
                           QStringLiteral(" for ") + claimed.join(QStringLiteral(", "));
    return clashes;
}

} // namespace

// Each test gets an environment and a form of its own. What InstallTranslations set up is not
// undone by cleanup and carries over to the tests after it.
class GermanWindowsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;

private Q_SLOTS:
    // Runs before any German translation is installed.
    void anotherLanguageKeepsTheEnglishTextsWithTheirPlurals()
    {
        // French has no translation: the English texts, counted as English counts.
        QVERIFY(!InstallTranslations(AssetsDir(), QLocale(QLocale::French, QLocale::France)));
        QCOMPARE(RecurrenceText(TAlarmKind::EveryDay), QStringLiteral("Every day"));
        QCOMPARE(QCoreApplication::translate("TMainForm", "&View"), QStringLiteral("&View"));
        // translate by itself only puts n in for %n and would leave "session(s)" as it stands, so
        // the results for 1 and 3 show that English plural forms are loaded although
        // InstallTranslations returned false.
        const auto deleteText = [](int n) {
            return QCoreApplication::translate("TWorkSessionsForm", "Delete %n session(s)?",
                                               nullptr, n);
        };
        QCOMPARE(deleteText(1), QStringLiteral("Delete 1 session?"));
        QCOMPARE(deleteText(3), QStringLiteral("Delete 3 sessions?"));
        // %1 stays in the result because translate fills in %n only; it is left for a later arg().
        QCOMPARE(QCoreApplication::translate("TWorkSessionsForm", "Selected: %1 in %n entries",
                                             nullptr, 1),
                 QStringLiteral("Selected: %1 in 1 entry"));
        // English itself loads them as its translation.
        QVERIFY(InstallTranslations(AssetsDir(), QLocale(QLocale::English, QLocale::UnitedStates)));
        QCOMPARE(QCoreApplication::translate("TWorkReportsForm", "%n Project(s)", nullptr, 1),
                 QStringLiteral("1 Project"));
    }

    void theUsersLocaleLoadsGerman()
    {
        // Checked first, so that a wrong environment is reported as such and not as a missing
        // translation further down.
        QCOMPARE(QLocale::system().language(), QLocale::German);
        QVERIFY(InstallTranslations(AssetsDir(), QLocale::system()));
        // The core modules' texts, Qt's own standard buttons included.
        QCOMPARE(RecurrenceText(TAlarmKind::EveryDay), QStringLiteral("Täglich"));
        QCOMPARE(SyncStatusText(TSyncStatus::Started), QStringLiteral("Gestartet"));
        // The sign picks the wording and the number appears without it: 2 lies ahead, -5 lies
        // back.
        QCOMPARE(DayDistanceText(2), QStringLiteral("In 2 Tagen"));
        QCOMPARE(DayDistanceText(-5), QStringLiteral("Vor 5 Tagen"));
        // The box need not be shown: its standard buttons exist with their texts once it is
        // constructed.
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY2(box.button(QMessageBox::Cancel)->text() == QStringLiteral("Abbrechen"),
                 "Qt's own German texts (package qt6-translations-l10n) are missing");
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    }

    // Qt Test calls this before each test slot, the two translation tests included. The form is
    // made last, when the document already holds the rows added here.
    void init()
    {
        // The plain directory, without the slash that AssetsDir appends.
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        m_env->Load(m_env->ShippedConfig());
        // A row of every kind, so that the lists show their longest texts.
        for (int kind = 0; kind <= 4; ++kind) {
            const IXMLAlarmInfoType alarm = m_env->Document().Alarm()->Add();
            // The loop value is both the number in the title and the kind, so "Wecker 3" is the
            // row of kind 3.
            alarm->SetTitle(QStringLiteral("Wecker %1").arg(kind));
            alarm->SetTime(46000.75);
            alarm->Occurence()->SetKind(kind);
        }
        const IXMLClockType clock = m_env->Document().WorldTime()->Add();
        clock->SetCaption(QStringLiteral("Berlin"));
        clock->SetTimeZone(QStringLiteral("Europe/Berlin"));
        m_env->Document().WorkTime()->Add()->SetTitle(QStringLiteral("Projekt"));
        m_form = m_env->MakeMainForm(false);
    }
    void cleanup()
    {
        // The form goes first, while the environment that made it still exists.
        m_form.reset();
        m_env.reset();
    }

    void theMainWindowSpeaksGerman()
    {
        // The whole list is compared, so a menu added, removed or moved fails here as well.
        QCOMPARE(ActionCaptions(m_form->menuBar()->actions()),
                 QStringList({QStringLiteral("All&gemein"), QStringLiteral("&Ansicht"),
                              QStringLiteral("&Extras"), QStringLiteral("&Hilfe")}));
        QCOMPARE(m_form->NavigationItem(TMainForm::WorldTimePage)->text(),
                 QStringLiteral("Weltzeit"));
        // Widgets are looked up by object name, which does not change with the language. QVERIFY
        // leaves the test at once, before a null pointer is used.
        auto *header = m_form->findChild<TPageHeader *>(QStringLiteral("AlarmsHeader"));
        QVERIFY(header);
        QCOMPARE(header->Title(), QStringLiteral("Wecker"));
        QCOMPARE(header->HelpImage()->toolTip(), QStringLiteral("Hilfe anzeigen"));
        auto *newAlarm = m_form->findChild<QAbstractButton *>(QStringLiteral("NewAlarmBtn"));
        QVERIFY(newAlarm);
        // The blanks on both sides belong to the caption and are compared too.
        QCOMPARE(newAlarm->text(), QStringLiteral(" &Neu "));
        auto *sync = m_form->findChild<QPushButton *>(QStringLiteral("SyncButton"));
        QVERIFY(sync);
        QCOMPARE(sync->text(), QStringLiteral("S&ynchronisieren"));
        QCOMPARE(m_form->OptionsForm()->windowTitle(), QStringLiteral("Einstellungen"));
        auto *cancel =
            m_form->OptionsForm()->findChild<QPushButton *>(QStringLiteral("CancelButton"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));
    }

    void theEnglishHelpSaysSoInGerman()
    {
        THelpForm *help = m_form->HelpForm();
        help->ShowTopic(QStringLiteral("Alarms_Screen.htm"));
        auto *note = help->findChild<QLabel *>(QStringLiteral("HelpLanguageNote"));
        // Unlike isVisibleTo, isVisible also needs the help window itself to be shown, so this
        // fails if ShowTopic did not open it.
        QVERIFY(note && note->isVisible());
        QVERIFY2(note->text().startsWith(QStringLiteral("Die Hilfe")), qPrintable(note->text()));
        QCOMPARE(help->findChild<QListWidget *>(QStringLiteral("HelpTopics"))->item(2)->text(),
                 QStringLiteral("Wecker"));
        help->close();
    }

    void menusHaveDistinctAccelerators()
    {
        // The menu bar and each menu are checked separately: a title and an entry inside a menu
        // may share a letter.
        QStringList clashes =
            Clashes(QStringLiteral("menu bar"), ActionCaptions(m_form->menuBar()->actions()));
        const QList<QMenu *> menus = m_form->findChildren<QMenu *>();
        // Too few menus found would let the loop below pass with little or nothing compared.
        QVERIFY(menus.size() >= 5); // four in the menu bar, and the tray's
        for (QMenu *menu : menus)
            clashes << Clashes(menu->objectName(), ActionCaptions(menu->actions()));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // The menu bar's letters work on every page, so a page's own must differ.
    void eachViewHasDistinctAccelerators()
    {
        QStringList clashes;
        ForEachView([&](const QString &name, QWidget *window) {
            // Where the window has a menu bar on view, ReachableCaptions returns its titles among
            // the others, so a page's letters are compared with them.
            clashes << Clashes(name, ReachableCaptions(window));
        });
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // A screen reader gets the German names of every control.
    void everyControlHasAGermanName()
    {
        QStringList unnamed;
        ForEachView([&](const QString &name, QWidget *window) {
            for (const QString &control : UnnamedControls(window))
                unnamed << name + QStringLiteral(": ") + control;
        });
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        auto *timers = m_form->findChild<QWidget *>(QStringLiteral("ProjectList"));
        QCOMPARE(timers->accessibleName(), QStringLiteral("Arbeitszeit-Timer"));
        auto *help = m_form->findChild<TPageHeader *>(QStringLiteral("AlarmsHeader"))->HelpImage();
        // Asks the interface that assistive tools read, which can derive a name where none was
        // set; accessibleName() returns only a name set explicitly.
        QCOMPARE(QAccessible::queryAccessibleInterface(help)->text(QAccessible::Name),
                 QStringLiteral("Hilfe anzeigen"));
    }

    // German captions are longer: every one fits into its widget.
    void nothingIsClipped()
    {
        QStringList clipped;
        ForEachView(
            [&](const QString &name, QWidget *window) { clipped << Clipped(name, window); });
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

private:
    // Spares the tests from passing the form. This member hides the global function of the same
    // name inside the class, so the call in the body needs its leading "::"; without it the lookup
    // would stop at this one-argument member and not compile.
    void ForEachView(const std::function<void(const QString &, QWidget *)> &visit)
    {
        ::ForEachView(*m_form, visit);
    }
};

int main(int argc, char **argv)
{
    // Must exist before the first widget is made. Declared ahead of the test object, it is also
    // destroyed after it.
    QApplication app(argc, argv);
    GermanWindowsTest test;
    // The result is nonzero when a test failed and becomes the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "GermanWindowsTest.moc"
