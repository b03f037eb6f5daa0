/*
 * Drives a main window with its dialogs, help, clock displays, themes and saved window positions
 * on Qt's offscreen platform, and compares what the widgets show with the document, the settings
 * and the disk. Before each test a new environment loads the shipped Config.xml and a window is
 * built on its services; afterwards both go, the window first. Tests reach controls by object name
 * and mostly call the handlers directly, so the names are part of what is checked.
 * Application-wide state such as the font, the LCD font registration and the theme outlives a
 * window, so a test that changes the font puts it back.
 */
#include "app/AboutF.h"
#include "app/DataFileBoxesF.h"
#include "app/ExitSignalsU.h"
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/OptionsF.h"
#include "app/components/StickyFormF.h"
#include "base/DataFileU.h"
#include "base/DataPathsU.h"
#include "base/StatusU.h"
#include "base/components/LcdDisplayF.h"
#include "base/components/LcdFontF.h"
#include "base/components/PageHeaderF.h"
#include "base/components/RadioGroupF.h"
#include "base/components/ThemeF.h"
#include "base/components/WindowHelpersF.h"
#include "config/ConfigU.h"
#include "tests/app/ShellEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <tuple>

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each one. A failed QVERIFY or QCOMPARE leaves the current slot at once, so lines after it may
// rely on what it checked.
class ShellWindowsTest : public QObject {
    Q_OBJECT
private:
    // Declared before the window so that, with members destroyed in reverse order, the window
    // would still go first.
    std::unique_ptr<TShellEnvironment> m_env;
    std::unique_ptr<TMainForm> m_form;

    // Looks the dialog up through the current window on each call, so it stays right after a test
    // rebuilds m_form. It must not be called while m_form is empty.
    TOptionsForm *Options() const { return m_form->OptionsForm(); }
    // Finds a control by both its type and its object name. The result is null when either
    // differs, so a renamed control makes the tests that use it fail or crash rather than pass
    // unnoticed.
    template <class T> T *Control(const char *name) const
    {
        return Options()->findChild<T *>(QLatin1String(name));
    }

private Q_SLOTS:
    // The private folder holds an exact copy of the shipped Config.xml, so a test can tell whether
    // something was saved by comparing the two.
    void init()
    {
        m_env = std::make_unique<TShellEnvironment>(qEnvironmentVariable("BRISKEN_ASSETS_DIR"));
        m_env->Load(m_env->ShippedConfig());
        m_form = m_env->MakeMainForm(false);
    }
    void cleanup()
    {
        // The window works on services that belong to the environment, so it has to be gone before
        // they are. When a test has already reset it, this does nothing.
        m_form.reset();
        m_env.reset();
    }

    // Pins down captions, tool tips, item counts and the default button. A changed wording or a
    // radio item added in the program must be changed here too.
    void optionsDialogHasEveryControl()
    {
        Options()->LoadFromDocument();
        struct {
            const char *Name;
            const char *Caption;
        } boxes[] = {
            {"RememberToolCB", "Remember tool last worked with"},
            {"MinTrayCB", "Minimize to system tray"},
            {"StickFormCB", "Stick main window to screen borders"},
            {"AutostartCB", "Autostart on login"},
            {"MinStartCB", "Minimize on startup"},
            {"NavBarCB", "Navigation Bar visible"},
            {"StatusBarCB", "Status Bar visible"},
        };
        // The null check comes first: it ends the test with the control's name before text() would
        // be called on a null pointer.
        for (const auto &b : boxes) {
            auto *box = Control<QCheckBox>(b.Name);
            QVERIFY2(box, b.Name);
            QCOMPARE(box->text(), QLatin1String(b.Caption));
        }
        QCOMPARE(Control<QCheckBox>("AutostartCB")->toolTip(),
                 QStringLiteral("Specify if you want this app to start automatically"));
        // Six items means the indexes 0 to 5, and the index is what ends up in the document;
        // inserting an item would shift the meaning of the values already stored.
        QCOMPARE(Control<TRadioGroup>("AutosaveRG")->Count(), 6);
        QCOMPARE(Control<TRadioGroup>("AutosaveRG")->Button(0)->text(),
                 QStringLiteral("Never (only on exit)"));
        QCOMPARE(Control<TRadioGroup>("ThemeRG")->Button(3)->text(), QStringLiteral("Office 2003"));
        QCOMPARE(Control<TRadioGroup>("ThemeRG")->toolTip(),
                 QStringLiteral("Change the form appearance"));
        QCOMPARE(Control<TRadioGroup>("UpdateTimeRG")->Count(), 5);
        QCOMPARE(Control<TRadioGroup>("UpdateTimeRG")->toolTip(),
                 QStringLiteral("Auto Sync frequency. Weekly is recommended."));
        QVERIFY(
            Control<QLabel>("TimeServersText")->text().contains(QStringLiteral("because Brisken")));
        QCOMPARE(Control<QPushButton>("DefaultsButton")->text(),
                 QStringLiteral("Set to &Defaults"));
        QVERIFY(Control<QPushButton>("OkButton")->isDefault());
        QCOMPARE(Options()->windowTitle(), QStringLiteral("Configuration"));
        auto *header = Options()->findChild<TPageHeader *>();
        QCOMPARE(header->HelpTopic(), QStringLiteral("Config.htm"));
        QCOMPARE(header->Subtitle(),
                 QStringLiteral("Customize your favorite time management application"));
    }

    // The controls are changed after LoadFromDocument(), which would otherwise overwrite them. OK
    // then has to carry each value to the document, and the theme also to the running application.
    void okWritesEveryControlAndApplies()
    {
        Options()->LoadFromDocument();
        Control<QCheckBox>("StatusBarCB")->setChecked(false);
        Control<QCheckBox>("AutostartCB")->setChecked(false);
        Control<TRadioGroup>("AutosaveRG")->SetItemIndex(5);
        Control<TRadioGroup>("ThemeRG")->SetItemIndex(2);
        Control<TRadioGroup>("UpdateTimeRG")->SetItemIndex(3);
        Options()->OkButtonClick();
        const auto c = m_env->Document().Configuration();
        QCOMPARE(c->StatusBar(), 0);
        QCOMPARE(c->AutoStart(), 0);
        QCOMPARE(c->Autosave(), 5);
        QCOMPARE(c->Theme(), 2);
        QCOMPARE(m_env->Document().TimeSync()->SyncFrequency(), 3);
        QCOMPARE(CurrentThemeLook(), 2);
        // The environment points XDG_CONFIG_HOME at its private folder, so the autostart entry is
        // looked for there and not in the user's own settings. With the box unchecked there must
        // be none.
        QVERIFY(!QFile::exists(m_env->Dir() +
                               QStringLiteral("/autostart/io.github.brisken.Brisken.desktop")));
        QCOMPARE(m_env->ConfigOnDisk(), m_env->ShippedConfig()); // nothing saved to disk here
    }

    // Stored values outside the list are handled in two ways: theme 7 selects item 3, while
    // autosave -3 selects nothing, which reads as index -1.
    void theme7ShowsOffice2003AndOkWrites3()
    {
        m_env->Document().Configuration()->SetTheme(7);
        m_env->Document().Configuration()->SetAutosave(-3);
        Options()->LoadFromDocument();
        QCOMPARE(Control<TRadioGroup>("ThemeRG")->ItemIndex(), 3);
        QCOMPARE(Control<TRadioGroup>("AutosaveRG")->ItemIndex(), -1);
        // OK writes the index shown, not the value once loaded, so 7 becomes 3 and -3 becomes -1
        // in the document even though the user touched nothing.
        Options()->OkButtonClick();
        QCOMPARE(m_env->Document().Configuration()->Theme(), 3);
        QCOMPARE(m_env->Document().Configuration()->Autosave(), -1);
        QCOMPARE(CurrentThemeLook(), 3);
    }

    // Starts from values that differ from the defaults (navigation bar 0, theme 0 against 1 and
    // 1), so that both a refused and an accepted reset can be seen in the controls.
    void defaultsAskFirstAndCancelDropsThem()
    {
        m_env->Document().Configuration()->SetNavigationBar(0);
        m_env->Document().Configuration()->SetTheme(0);
        Options()->LoadFromDocument();
        // The question is a replaceable function, so the test answers it without a message box
        // that would wait for a click.
        Options()->ConfirmDefaults = [] { return false; }; // "No"
        Options()->DefaultsButtonClick();
        QVERIFY(!Control<QCheckBox>("NavBarCB")->isChecked());
        QCOMPARE(Control<TRadioGroup>("ThemeRG")->ItemIndex(), 0);
        Options()->ConfirmDefaults = [] { return true; };
        Options()->DefaultsButtonClick();
        QVERIFY(Control<QCheckBox>("NavBarCB")->isChecked());
        QCOMPARE(Control<TRadioGroup>("ThemeRG")->ItemIndex(), 1);
        QCOMPARE(Control<TRadioGroup>("AutosaveRG")->ItemIndex(), 1);
        QCOMPARE(Control<TRadioGroup>("UpdateTimeRG")->ItemIndex(), 1);
        // The defaults had reached the controls only. Cancelling must leave the document at 0 and
        // 0, as it was before the dialog was loaded.
        Options()->reject();
        QCOMPARE(m_env->Document().Configuration()->NavigationBar(), 0);
        QCOMPARE(m_env->Document().Configuration()->Theme(), 0);
    }

    // Checks that 0 is a choice of its own and not taken for a missing value: a missing one loads
    // as 10, but a stored 0 loads as 0 again.
    void optionsAwayQuestionSetting()
    {
        auto *minutes = Control<QSpinBox>("AwayMinutesEdit");
        QVERIFY(minutes);
        Options()->LoadFromDocument();
        QCOMPARE(minutes->value(), 10); // the shipped document has no value yet
        minutes->setValue(0);
        QCOMPARE(minutes->text(), QStringLiteral("Never"));
        Options()->OkButtonClick();
        QCOMPARE(m_env->Document().Configuration()->AwayQuestionMinutes(), 0);
        Options()->LoadFromDocument();
        QCOMPARE(minutes->value(), 0);
        Options()->ConfirmDefaults = [] { return true; };
        Options()->DefaultsButtonClick();
        QCOMPARE(minutes->value(), 10);
        Options()->reject();

        // Nothing watches the input: the setting is off, and the reason is shown.
        auto *reason = Control<QLabel>("AwayUnwatchedLabel");
        Options()->SetActivityWatched(false);
        QVERIFY(!minutes->isEnabled());
        // The dialog is not shown in this test, so isVisible() would be false in either case.
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!reason->isHidden());
        QVERIFY(reason->text().contains(QStringLiteral("cannot be watched")));
        Options()->SetActivityWatched(true);
        QVERIFY(minutes->isEnabled());
        QVERIFY(reason->isHidden());
    }

    void optionsAlwaysOpenOnTheGeneralTab()
    {
        auto *tabs = Options()->findChild<QTabWidget *>(QStringLiteral("OptionsPageControl"));
        Options()->show();
        tabs->setCurrentIndex(2);
        Options()->hide();
        Options()->show();
        QCOMPARE(tabs->currentIndex(), 0);
        // One size for every tab, also with a problem note shown on one of them.
        Options()->SetAlarmWakeState(false, QStringLiteral("Nothing here can wake the computer: "
                                                           "neither the helper nor KDE's power "
                                                           "management works in this session."));
        // Visits each tab and collects the dialog's size there. It runs after the long problem
        // note is set, so a note that stretched only its own tab would give one differing size.
        const auto sizes = [&] {
            QList<QSize> all;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                // Lets pending layout and resize events take effect; without it the size read
                // could still be that of the previous tab.
                QApplication::processEvents();
                all << Options()->size();
            }
            return all;
        };
        const QList<QSize> seen = sizes();
        for (const QSize &size : seen)
            QCOMPARE(size, seen.first());
        Options()->hide();
    }

    void aboutBox()
    {
        TAboutForm *about = m_form->AboutForm();
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->findChild<QLabel *>(QStringLiteral("VersionLabel"))->text(),
                 QStringLiteral("Version 1.2"));
        QCOMPARE(about->findChild<QToolButton *>(QStringLiteral("CorvantaLogoImage"))->toolTip(),
                 QStringLiteral("Visit our site!"));
        auto *ok = about->findChild<QPushButton *>(QStringLiteral("OkButton"));
        QVERIFY(ok->isDefault());
        about->show();
        // The key goes straight to the dialog, so this checks its own handling of Escape without
        // depending on which window is active.
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
    }

    // For each topic the file is checked first, so a page missing from the assets is told apart,
    // by name, from one that exists but does not load or comes up empty.
    void helpShowsEveryTopic()
    {
        THelpForm *help = m_form->HelpForm();
        for (const QString &topic : THelpForm::Topics()) {
            QVERIFY2(QFile::exists(qEnvironmentVariable("BRISKEN_ASSETS_DIR") +
                                   QStringLiteral("/help/") + topic),
                     qPrintable(topic));
            help->ShowTopic(m_form.get(), topic);
            QCOMPARE(help->CurrentTopic(), topic);
            QVERIFY(help->isMaximized() || help->windowState() & Qt::WindowMaximized);
            QVERIFY(!help->findChild<QTextBrowser *>()->toPlainText().isEmpty());
        }
        // A page header's help image opens its page's topic.
        auto *header = m_form->findChild<TPageHeader *>(QStringLiteral("AlarmsHeader"));
        // Goes through the real button, so it covers the link from the header to the help window
        // as well as the topic name.
        header->HelpImage()->click();
        QCOMPARE(help->CurrentTopic(), QStringLiteral("Alarms_Screen.htm"));
        help->close();
    }

    void f1OpensTheTopicOfThePageInFront()
    {
        THelpForm *help = m_form->HelpForm();
        m_form->show();
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        const char *const topics[] = {"Work_Timer_Screen.htm", "Alarms_Screen.htm",
                                      "World_Time_Screen.htm", "Sounds_Screen.htm",
                                      "Time_Sync_Screen.htm"};
        // The loop runs to PageCount and uses the page number as index into topics, so a page
        // added to the main window needs its topic added above, in the same position.
        for (int page = 0; page < TMainForm::PageCount; ++page) {
            pages->setCurrentIndex(page);
            // The previous round left the help window active before hiding it, so the main window
            // has to be made active again and waited for before the key is sent.
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
            QTest::keyClick(m_form.get(), Qt::Key_F1);
            QCOMPARE(help->CurrentTopic(), QLatin1String(topics[page]));
            QVERIFY(help->isVisible());
            // English windows, English help: nothing to say about its language.
            QVERIFY(help->findChild<QLabel *>(QStringLiteral("HelpLanguageNote"))->isHidden());
            // Escape puts the help window away.
            help->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(help));
            // Sent to the text browser inside the window rather than to the window, so Escape must
            // also work when the key arrives at the text.
            QTest::keyClick(help->findChild<QTextBrowser *>(), Qt::Key_Escape);
            QVERIFY(!help->isVisible());
        }
        // The menu's Contents still open the overview.
        m_form->findChild<QAction *>(QStringLiteral("HelpTBX"))->trigger();
        QCOMPARE(help->CurrentTopic(), QStringLiteral("What_is_Brisken.htm"));
        help->close();
    }

    void lcdFontResolves()
    {
        const QString family =
            RegisterLcdFont(qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/'));
        QCOMPARE(family, QStringLiteral("DSEG7 Classic"));
        // QFontInfo reports the font really used, while QFont would merely repeat the requested
        // name. This shows that asking for "LCD" ends at the registered family.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("LCD"))).family(), family);
        // The registration belongs to the whole process, so it is taken back before the next test.
        UnregisterLcdFont();
    }

    // Measures the digits as painted, not as laid out: each display is rendered to an image at
    // three window sizes, and the area of its text colour is compared with the frame and with the
    // other sizes.
    void digitDisplaysFitTheirFrameAtEverySize()
    {
        QVERIFY(!RegisterLcdFont(qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/'))
                     .isEmpty());
        // A timer and a clock selected, so their pages show every display. The window
        // of init() goes first: the scheduler is the environment's, one window at a time.
        m_form.reset();
        // The entries are added while no window exists, so the new window builds its lists from a
        // document that already has them.
        const IXMLProjectType timer = m_env->Document().WorkTime()->Add();
        timer->SetTitle(QStringLiteral("Report"));
        const IXMLClockType clock = m_env->Document().WorldTime()->Add();
        clock->SetCaption(QStringLiteral("Tokyo"));
        clock->SetTimeZone(QStringLiteral("Asia/Tokyo"));
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        auto *pages = m_form->findChild<QTabWidget *>(QStringLiteral("ThePageControl"));
        const auto selectFirst = [this](const char *list) {
            auto *view = m_form->findChild<QTreeWidget *>(QLatin1String(list));
            view->setCurrentItem(view->topLevelItem(0));
        };
        selectFirst("ProjectList");
        selectFirst("WorldTimeLV");
        // Runs one tick by hand, so the displays are brought up to date without waiting for a
        // timer.
        m_form->MainTick();
        // Where the digits are painted: the pixels in (nearly) the display's text colour.
        const auto paintedBounds = [](QWidget *display) {
            // Renders the display to an image. If no pixel matches, the bounds stay empty with
            // height 0, and the check for at least 8 pixels below fails.
            const QImage image = display->grab().toImage();
            const QColor ink = display->palette().color(display->foregroundRole());
            QRect bounds;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // The three channel differences are added up, which lets in slightly blended
                    // edge pixels. With black ink, a grey of 29,29,29 gives 87 and counts;
                    // 30,30,30 gives 90 and does not.
                    if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                            std::abs(c.blue() - ink.blue()) <
                        90)
                        bounds |= QRect(x, y, 1, 1);
                }
            return bounds;
        };
        // The real time shows flat dashes until a server answered: its size follows the
        // computer's time beside it.
        const QStringList names{QStringLiteral("ThisSessionLabel"),
                                QStringLiteral("TotalTimeLabel"), QStringLiteral("TimeLabel"),
                                QStringLiteral("CrTimeLabel")};
        // Runs parallel to names: entry i is the page that holds display i. A display on a page
        // that is not in front would fail the visibility check.
        const int pageOf[] = {TMainForm::WorkTimerPage, TMainForm::WorkTimerPage,
                              TMainForm::WorldTimePage, TMainForm::TimeSyncPage};
        QHash<QString, QList<int>> heights;
        // The sizes must stay in ascending order, because the comparisons at the end take
        // heights[0] as the smallest window and heights[2] as the largest.
        for (const QSize size : {QSize(585, 410), QSize(900, 650), QSize(1260, 880)}) {
            m_form->resize(size);
            for (int i = 0; i < names.size(); ++i) {
                pages->setCurrentIndex(pageOf[i]);
                QCoreApplication::processEvents();
                auto *display = m_form->PageContent(pageOf[i])->findChild<TLcdDisplay *>(names[i]);
                QVERIFY2(display, qPrintable(names[i]));
                QVERIFY2(display->isVisible(),
                         qPrintable(QStringLiteral("%1 hidden, page %2 of %3, content visible %4")
                                        .arg(names[i])
                                        .arg(pages->currentIndex())
                                        .arg(pages->count())
                                        .arg(m_form->PageContent(pageOf[i])->isVisible())));
                const QRect bounds = paintedBounds(display);
                const QString where = QStringLiteral("%1 at %2x%3: %4 in %5x%6")
                                          .arg(names[i])
                                          .arg(size.width())
                                          .arg(size.height())
                                          .arg(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(bounds.x())
                                                   .arg(bounds.y())
                                                   .arg(bounds.width())
                                                   .arg(bounds.height()))
                                          .arg(display->width())
                                          .arg(display->height());
                // Painted, and inside the frame with room to spare: nothing clipped.
                QVERIFY2(bounds.height() >= 8, qPrintable(where));
                // Leaves one pixel free on each side. In a display of 100 by 40 the digits must
                // lie within x 1 to 98 and y 1 to 38.
                QVERIFY2(display->rect().adjusted(1, 1, -1, -1).contains(bounds),
                         qPrintable(where));
                heights[names[i]] << bounds.height();
            }
        }
        // Larger windows give the clocks larger digits, never smaller ones.
        for (const QString &name : names) {
            const QList<int> &h = heights[name];
            QVERIFY2(h[0] <= h[1] && h[1] <= h[2], qPrintable(name));
        }
        // The sync page's clock has the room to grow; the world clock sits in a
        // panel of fixed width and keeps its size.
        QVERIFY2(heights[QStringLiteral("CrTimeLabel")][2] >
                     heights[QStringLiteral("CrTimeLabel")][0] * 5 / 4,
                 "CrTimeLabel");
        UnregisterLcdFont();
    }

    // With a larger font than the pages were laid out for (a desktop's large
    // text), the window's minimum grows with what the pages need: at its
    // smallest no display is squeezed below its own minimum.
    void minimumSizeFollowsTheFont()
    {
        QVERIFY(!RegisterLcdFont(qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/'))
                     .isEmpty());
        // The window from init() was laid out with the normal font. It is replaced, so that the
        // new one is built under the large font from the start.
        m_form.reset();
        const QFont before = QApplication::font();
        QFont large = before;
        // A font of 10 points becomes 16. The size is taken from the current font, so the test
        // does not depend on the machine's default.
        large.setPointSizeF(before.pointSizeF() * 1.6);
        QApplication::setFont(large);
        m_form = m_env->MakeMainForm(false);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Asks for the smallest size used in the digit test. Qt holds a resize to the window's
        // minimum, so ending up larger in at least one direction shows that the minimum has grown.
        m_form->resize(585, 410);
        QCoreApplication::processEvents();
        QVERIFY2(m_form->width() > 585 || m_form->height() > 410,
                 qPrintable(QStringLiteral("%1x%2").arg(m_form->width()).arg(m_form->height())));
        const QSize needed = m_form->layout()->totalMinimumSize();
        QVERIFY(m_form->width() >= needed.width() && m_form->height() >= needed.height());
        for (const char *name : {"ThisSessionLabel", "TotalTimeLabel"}) {
            auto *display = m_form->PageContent(TMainForm::WorkTimerPage)
                                ->findChild<TLcdDisplay *>(QLatin1String(name));
            QVERIFY2(display && display->height() >= display->minimumSizeHint().height(), name);
        }
        // The window goes before the font is put back, so it is not laid out once more. The font
        // applies to the whole application, and later tests would otherwise run with the large
        // one.
        m_form.reset();
        QApplication::setFont(before);
        UnregisterLcdFont();
    }

    // Applies the themes one after the other and keeps the last one for the contrast checks, so
    // the order of the steps matters.
    void themesLookDistinct()
    {
        QSet<QString> looks;
        for (int theme = 0; theme < ThemeCount; ++theme) {
            QVERIFY(ApplyThemeLook(theme));
            // A look is reduced to its style name, window colour and highlight colour. Two themes
            // alike in all three would fall together in the set and make it smaller than
            // ThemeCount.
            looks << QApplication::style()->name() +
                         QApplication::palette().color(QPalette::Window).name() +
                         QApplication::palette().color(QPalette::Highlight).name();
        }
        QCOMPARE(looks.size(), ThemeCount);
        // An index just past the end is refused and changes nothing: the look stays the one the
        // loop applied last, which must be the high-contrast theme.
        QVERIFY(!ApplyThemeLook(ThemeCount));
        QCOMPARE(CurrentThemeLook(), HighContrastTheme);
        QCOMPARE(ThemeName(3), QStringLiteral("Office11Adaptive"));
        QCOMPARE(ThemeName(HighContrastTheme), QStringLiteral("HighContrast"));
        // The high-contrast look keeps every text at 7:1 or more, disabled ones included.
        const auto luminance = [](const QColor &c) {
            // Relative luminance and contrast ratio as WCAG defines them. Black on white gives (1
            // + 0.05) / (0 + 0.05) = 21. A mid grey of 0.5 has a luminance of about 0.214, so on
            // white it reaches only about 3.98 and would fail.
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        const auto contrast = [&](QPalette::ColorGroup group, QPalette::ColorRole text,
                                  QPalette::ColorRole back) {
            // Dividing the lighter by the darker makes the ratio independent of which one is the
            // text, so light text on a dark ground is measured alike.
            const QPalette p = QApplication::palette();
            const double a = luminance(p.color(group, text)), b = luminance(p.color(group, back));
            return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        };
        for (const auto &[group, text, back] :
             {std::tuple{QPalette::Active, QPalette::WindowText, QPalette::Window},
              std::tuple{QPalette::Active, QPalette::Text, QPalette::Base},
              std::tuple{QPalette::Active, QPalette::HighlightedText, QPalette::Highlight},
              std::tuple{QPalette::Active, QPalette::ButtonText, QPalette::Button},
              std::tuple{QPalette::Disabled, QPalette::WindowText, QPalette::Window},
              std::tuple{QPalette::Active, QPalette::Mid, QPalette::Window}})
            QVERIFY2(contrast(group, text, back) >= 7.0,
                     qPrintable(QStringLiteral("%1 on %2: %3")
                                    .arg(text)
                                    .arg(back)
                                    .arg(contrast(group, text, back))));
    }

    // The key holds the organisation and the application name, separated by a backslash, and
    // QSettings takes them as two arguments. Each of the position tests uses its own application
    // name, so the values of one do not reach another.
    void formPosRoundTrip()
    {
        const QString key = QStringLiteral("Corvanta\\BriskenTest");
        QWidget window;
        window.resize(640, 480);
        window.move(100, 80);
        window.show();
        SaveFormPos(key, &window, true);
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("BriskenTest"));
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Width")).toInt(), 640);
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Maximized")).toInt(), 0);
        // Compared with the window's actual position rather than with 100, since the platform may
        // place a window elsewhere than asked.
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Left")).toInt(), window.pos().x());

        QWidget restored;
        LoadFormPos(key, &restored);
        QCOMPARE(restored.size(), QSize(640, 480));
        QCOMPARE(restored.pos(), window.pos());
    }

    // Width and Height are stored but Maximized is not. The incomplete set is ignored as a whole,
    // and the window keeps its 300 by 200.
    void formPosNeedsAllThreeValues()
    {
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("BriskenPartial"));
        settings.setValue(QStringLiteral("FormPosition/Width"), 900);
        settings.setValue(QStringLiteral("FormPosition/Height"), 700);
        settings.sync();
        QWidget window;
        window.resize(300, 200);
        LoadFormPos(QStringLiteral("Corvanta\\BriskenPartial"), &window);
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void formPosKeepsTheNormalSizeOfAMaximisedWindow()
    {
        const QString key = QStringLiteral("Corvanta\\BriskenMax");
        QWidget window;
        window.resize(500, 350);
        window.move(40, 30);
        window.show();
        window.showMaximized();
        // The maximised state may arrive through the event loop, so the test waits for it. Saving
        // earlier could store the window as a normal one.
        QTRY_VERIFY(window.isMaximized());
        SaveFormPos(key, &window, true);
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("BriskenMax"));
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Maximized")).toInt(), 1);
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Width")).toInt(), 500);
        QCOMPARE(settings.value(QStringLiteral("FormPosition/Height")).toInt(), 350);

        QWidget restored;
        LoadFormPos(key, &restored);
        QCOMPARE(restored.size(), QSize(500, 350));
        // The window is not shown here, so the state flag is what LoadFormPos set for the first
        // show. The normal size stays 500 by 350, ready for when the user restores the window.
        QVERIFY(restored.windowState() & Qt::WindowMaximized);
    }

    // One unreadable value rejects the whole set: the valid height of 700 is not applied either,
    // and the window stays at 300 by 200.
    void formPosIgnoresValuesThatAreNotNumbers()
    {
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("BriskenText"));
        settings.setValue(QStringLiteral("FormPosition/Width"), QStringLiteral("wide"));
        settings.setValue(QStringLiteral("FormPosition/Height"), 700);
        settings.setValue(QStringLiteral("FormPosition/Maximized"), 0);
        settings.sync();
        QWidget window;
        window.resize(300, 200);
        LoadFormPos(QStringLiteral("Corvanta\\BriskenText"), &window);
        QCOMPARE(window.size(), QSize(300, 200));
    }

    // A position outside the screen must not cost the user the stored size. The window keeps 400
    // by 300 and only its place is corrected.
    void formPosOffScreenComesBackWithItsSize()
    {
        QSettings settings(QStringLiteral("Corvanta"), QStringLiteral("BriskenGone"));
        settings.setValue(QStringLiteral("FormPosition/Width"), 400);
        settings.setValue(QStringLiteral("FormPosition/Height"), 300);
        settings.setValue(QStringLiteral("FormPosition/Left"), 5000); // a second monitor, gone
        settings.setValue(QStringLiteral("FormPosition/Top"), 100);
        settings.setValue(QStringLiteral("FormPosition/Maximized"), 0);
        settings.sync();
        QWidget window;
        LoadFormPos(QStringLiteral("Corvanta\\BriskenGone"), &window);
        QCOMPARE(window.size(), QSize(400, 300));
        // The whole frame has to lie in the work area, not merely a corner of it, so that the
        // title bar can be reached.
        QVERIFY(WorkArea().contains(window.frameGeometry()));
    }

    void stickyFormMovesTheWindowToTheEdge()
    {
        TStickyForm *sticky = m_form->StickyForm();
        sticky->SetActive(true);
        const QRect work = WorkArea();
        m_form->show();
        const QSize size = m_form->frameGeometry().size();
        // Passes a position 20 pixels from the left edge, as a drag would. The call both returns
        // the snapped rectangle and moves the window, and it remembers the 20 pixels it took away
        // as the X offset.
        const QRect snapped = sticky->OwnerMoved(QRect(work.topLeft() + QPoint(20, 200), size));
        QCOMPARE(snapped.x(), work.x());
        QCOMPARE(sticky->Offsets().X, 20);
        QCOMPARE(m_form->frameGeometry().x(), work.x());
        // A pause ends the drag: the next one starts with both offsets 0.
        QTRY_COMPARE_WITH_TIMEOUT(sticky->Offsets().X, 0, 2000);
        // When switched off, the same position comes back unsnapped, still 20 pixels from the
        // edge.
        sticky->SetActive(false);
        const QRect free = sticky->OwnerMoved(QRect(work.topLeft() + QPoint(20, 200), size));
        QCOMPARE(free.x(), work.x() + 20);
    }

    void centerOverTheWindow()
    {
        m_form->move(50, 60);
        m_form->resize(800, 600);
        m_form->show();
        QWidget dialog;
        dialog.resize(200, 100);
        CenterOver(&dialog, m_form.get());
        const QRect main = m_form->frameGeometry();
        // With a frame of exactly 800 by 600 at 50,60 the dialog would go to 50 + 300 = 350 and 60
        // + 250 = 310. The expected value uses the real frame, which may be larger or placed
        // elsewhere.
        QCOMPARE(dialog.pos(),
                 QPoint(main.x() + (main.width() - 200) / 2, main.y() + (main.height() - 100) / 2));
    }

    // TExitSignals has to exist before the signal is raised: SIGTERM would otherwise take its
    // default action and end the test program.
    void terminationSignalsArriveAsAQueuedSignal()
    {
        TExitSignals exitSignals;
        QSignalSpy spy(&exitSignals, &TExitSignals::ExitRequested);
        std::raise(SIGTERM);
        // wait() succeeds only for an emission that happens while it runs the event loop. One sent
        // directly from inside raise() would come too early and let it time out, so this proves
        // the delivery is queued.
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.first().first().toInt(), SIGTERM);
    }

    void autosaveErrorDoesNotBlockExit()
    {
        // The data folder is gone: the autosave fails and shows its box.
        QVERIFY(QDir(m_env->Dir()).removeRecursively());
        // A failed save returns false and does not wait for an answer; the box it leaves open is
        // found by name and must be non-modal.
        QVERIFY(!m_env->DataFile().SaveData());
        auto *box = m_form->findChild<QWidget *>(QStringLiteral("DataFileErrorBox"));
        QVERIFY(box && box->isVisible());
        QVERIFY(!box->isModal());
        // Exit still runs (it must not wait on that box); its own failure is
        // reported without waiting when nobody is there to answer.
        m_form->RunExitSteps(false);
        QVERIFY(m_form->ExitStepsDone());
        // Destroys the window while the test is still running, so that closing down after a failed
        // save is covered too. cleanup() then finds m_form empty.
        m_form.reset();
    }
};

int main(int argc, char **argv)
{
    // Declared before the application object, so the folder outlives it. It keeps settings away
    // from the user's own until each environment sets a folder of its own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    // The platform is chosen when QApplication is constructed, so the variable has to be set
    // before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests close and hide windows while others are still to come; closing the last one must
    // not ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    ShellWindowsTest test;
    // Passes the arguments on, so single tests can be picked by name, and returns a value other
    // than 0 when a test fails, which becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "ShellWindowsTest.moc"
