/*
 * Drives the world-time page, its clock dialog and its time-zone map as a user would, and compares
 * the map pictures with the region table. For each test a new config document, a manual clock and
 * a page are made, while the zone list is loaded once and shared. Tests change the document, ask
 * the page to refill or update, and then read its widgets by object name. Dialogs block their
 * caller, so the reaction to one is queued with OnNextModal or AnswerBox before the call that
 * opens it. Map tests turn a longitude and latitude into a pixel with MapPoint and feed that to
 * the map's mouse handlers.
 */
#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/LocalZoneU.h"
#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"
#include "config/ConfigU.h"
#include "tests/support/ManualClock.h"
#include "worldtime/AddZoneClockF.h"
#include "worldtime/MapPictureF.h"
#include "worldtime/TimeZonesF.h"
#include "worldtime/TimeZonesU.h"
#include "worldtime/WorldClocksU.h"
#include "worldtime/WorldTimePageF.h"
#include "worldtime/ZoneMapU.h"
#include "worldtime/ZoneNamesU.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString ZoneDir = QStringLiteral("/usr/share/zoneinfo/");

// Runs `action` on the next modal window that opens (a dialog or a message box).
void OnNextModal(std::function<void(QWidget *)> action)
{
    // The timer fires once an event loop runs, which is the loop of the dialog opened next. It
    // must therefore be queued before the blocking call. If no modal window is active at that
    // moment the action is dropped, and whatever it captures by reference has to live until then.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal)
            action(modal);
    });
}

// Answers the next message box with `button` and records its text.
void AnswerBox(QMessageBox::StandardButton button, QString *text = nullptr)
{
    OnNextModal([button, text](QWidget *w) {
        // Gives null when the modal window is some other dialog. QVERIFY then leaves only this
        // lambda, not the test that queued it.
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        // Read before the click, because the click closes the box and lets the blocked caller go
        // on. The caller's string must still exist at that time.
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// The map point at a longitude and latitude (the pictures' Miller projection).
QPoint MapPoint(double lon, double lat)
{
    // The picture spans 375 degrees of longitude, from -187.5 to 187.5, so 7.5 degrees repeat
    // beyond the date line at either edge. With a width of 722 the meridian 0 falls on x = 187.5 /
    // 375 * 722 = 361.
    const double width = TTimeZonesForm::MapWidth;
    const double height = TTimeZonesForm::MapHeight;
    const auto miller = [](double l) {
        return 1.25 * std::log(std::tan(M_PI / 4 + 0.4 * l * M_PI / 180.0));
    };
    // The latitudes of the upper and lower picture edges. Pixel rows grow downwards, hence top
    // minus the point: the equator has a Miller value of 0 and lands on row 232 of 403.
    const double top = miller(86.2);
    const double bottom = miller(-72.0);
    const double x = (lon + 187.5) / 375.0 * width;
    const double y = (top - miller(lat)) / (top - bottom) * height;
    return {static_cast<int>(x), static_cast<int>(y)};
}

} // namespace

// Qt Test runs the private slots in the order declared here, with init and cleanup around each
// test and around each data row. A slot ending in _data supplies the rows for the test of the same
// name. Helpers stand outside the slots section, otherwise they could be taken for tests.
class WorldTimeUiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void emptyPage();
    void clocksShowTheirZonesTime();
    void badZonesShowNoTime();
    void duplicateCaptionsFollowTheFirstClock();
    void deleteAsksFirst();
    void deleteKey();
    void deleteLeavesNoRowSelected();
    void zoneNamesAreReadable_data();
    void zoneNamesAreReadable();
    void comboListsStayInStep();
    void typingFindsTheZone();
    void differenceAcrossMidnight();
    void okRefusesMissingZoneThenMissingName();
    void newStartsWithoutAZoneAndTakesATypedCity();
    void editChangesOrKeepsTheClock();
    void editOfAnUnknownZoneSelectsNothing();
    void indexPictureKeysSitInTheirBands();
    void mapPicturesShowTheSameRegions();
    void mapPicksTheStandardOffsetOfPlaces_data();
    void mapPicksTheStandardOffsetOfPlaces();
    void mapHoverAndClick();
    void mapPickFromTheDialog();
    void mapPickFromTheKeyboard();
    void dialogsWearTheSharedFrame();
    void dialogsArePlacedOverThePagesWindow();

private:
    IXMLClockType AddClock(const QString &caption, const QString &zone);
    QTreeWidget *List() const
    {
        return m_page->findChild<QTreeWidget *>(QStringLiteral("WorldTimeLV"));
    }
    // The name must be that of an existing label, since the result of the search is used without a
    // check.
    QString Label(const char *name) const
    {
        return m_page->findChild<QLabel *>(QLatin1String(name))->text();
    }
    QAbstractButton *Action(const char *name) const
    {
        return m_page->findChild<QAbstractButton *>(QLatin1String(name));
    }
    // Selects a row and then runs both page updates by hand, so the buttons and the detail panel
    // match the selection before the test reads them.
    void Select(int row)
    {
        List()->setCurrentItem(List()->topLevelItem(row));
        m_page->UpdateWorldClockButtons();
        m_page->UpdateSelectedClock();
    }

    // Declared so that destruction in reverse order takes the page first, then the override and
    // then the clock it points to, the same order cleanup uses.
    TDataPaths m_paths;
    std::unique_ptr<TRegistryTimeZones> m_zones;
    IXMLConfigType m_doc;
    std::unique_ptr<TManualClock> m_clock;
    std::unique_ptr<TClockOverride> m_override;
    std::unique_ptr<TWorldTimePage> m_page;
};

void WorldTimeUiTest::initTestCase()
{
    // If the variable is not set only "/" remains, and the picture tests then fail at their size
    // checks.
    m_paths.AssetsDir = qEnvironmentVariable("BRISKEN_ASSETS_DIR") + QLatin1Char('/');
    m_zones = std::make_unique<TRegistryTimeZones>(ZoneDir, 2026);
    // Guards against a cut-down tz database: the tests need the places and also aliases and Etc
    // zones that must be kept out of the lists.
    QVERIFY(m_zones->Count() > 500);
}

void WorldTimeUiTest::init()
{
    m_doc = NewConfig();
    m_clock = std::make_unique<TManualClock>();
    // The override is installed before the page is built, so time read during construction already
    // comes from the manual clock.
    m_override = std::make_unique<TClockOverride>(*m_clock);
    // 2026-07-01 12:00 UTC on a computer in UTC.
    m_clock->SetUtcMSecs(1'782'907'200'000);
    m_clock->SetLocalZoneId(QStringLiteral("Etc/UTC"));
    m_page = std::make_unique<TWorldTimePage>(*m_zones, *m_doc, m_paths);
}

void WorldTimeUiTest::cleanup()
{
    // Reverse order of init: the page goes while its document and clock still exist, and the
    // override goes before the clock it was made with.
    m_page.reset();
    m_override.reset();
    m_clock.reset();
    m_doc.reset();
}

IXMLClockType WorldTimeUiTest::AddClock(const QString &caption, const QString &zone)
{
    // Changes only the document. The page has no row for the clock until FillWorldClockList runs,
    // so tests call that after adding.
    const IXMLClockType c = m_doc->WorldTime()->Add();
    c->SetCaption(caption);
    c->SetTimeZone(zone);
    return c;
}

void WorldTimeUiTest::emptyPage()
{
    // Filling from a document without clocks must work and leave the panel blank and both
    // selection-dependent buttons disabled.
    m_page->FillWorldClockList();
    m_page->UpdateSelectedClock();
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(!Action("EditTzBtn")->isEnabled());
    QVERIFY(!Action("DelTzBtn")->isEnabled());
    QVERIFY(Label("TimeLabel").isEmpty());
    QVERIFY(Label("CpLabel").isEmpty());
    QVERIFY(Label("TzLabel").isEmpty());
    QCOMPARE(Action("TBXItem5")->text(), QStringLiteral(" &New "));
    QCOMPARE(List()->headerItem()->text(0), QStringLiteral("City/Person"));
    QCOMPARE(List()->headerItem()->text(1), QStringLiteral("Time"));
    QCOMPARE(List()->headerItem()->text(2), QStringLiteral("Difference"));
}

void WorldTimeUiTest::clocksShowTheirZonesTime()
{
    AddClock(QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin"));
    AddClock(QStringLiteral("Sydney"), QStringLiteral("Australia/Sydney"));
    // A Windows zone name stored in the document; it has to show New York's time, 08:00 at 12:00
    // UTC in July.
    AddClock(QStringLiteral("Old document"), QStringLiteral("Eastern Standard Time"));
    m_page->FillWorldClockList();
    // The list uses the system's long time format, so the expected texts are built with the same
    // format and locale. The panel is compared with a fixed "HH:mm:ss" text further down.
    const QString format = LongTimeFormat();
    const QLocale locale = QLocale::system();
    QCOMPARE(List()->topLevelItem(0)->text(1), locale.toString(QTime(14, 0), format));
    QCOMPARE(List()->topLevelItem(1)->text(1), locale.toString(QTime(22, 0), format));
    QCOMPARE(List()->topLevelItem(2)->text(1), locale.toString(QTime(8, 0), format));
    Select(1);
    QVERIFY(Action("EditTzBtn")->isEnabled());
    QVERIFY(Action("DelTzBtn")->isEnabled());
    QCOMPARE(Label("TimeLabel"), QStringLiteral("22:00:00"));
    QCOMPARE(Label("CpLabel"), QStringLiteral("Sydney"));
    // A name for people, not the abbreviation "AEST".
    QVERIFY2(Label("TzLabel").endsWith(QLatin1String("(Australia/Sydney)")) ||
                 Label("TzLabel") == QLatin1String("Australia/Sydney"),
             qPrintable(Label("TzLabel")));
    // The per-second update moves with the clock, and follows the computer's zone.
    m_clock->Advance(61'000);
    // Two updates are needed: this one renews the times in the rows, the next one the panel. 61
    // seconds carry into the minute, so 22:00:00 becomes 22:01:01.
    m_page->UpdateWorldClockTimes();
    m_page->UpdateSelectedClock();
    QCOMPARE(Label("TimeLabel"), QStringLiteral("22:01:01"));
    QCOMPARE(List()->topLevelItem(0)->text(1), locale.toString(QTime(14, 1, 1), format));
    // Moves the computer to Berlin without moving UTC. Sydney's time must stay the same, which
    // fails if the conversion keeps using the earlier local zone.
    m_clock->SetUtcOffsetMinutes(120);
    m_clock->SetLocalZoneId(QStringLiteral("Europe/Berlin"));
    m_page->UpdateSelectedClock();
    QCOMPARE(Label("TimeLabel"), QStringLiteral("22:01:01"));
}

void WorldTimeUiTest::badZonesShowNoTime()
{
    AddClock(QStringLiteral("Empty"), QString());
    AddClock(QStringLiteral("Elsewhere"), QStringLiteral("Mars/Olympus_Mons"));
    AddClock(QStringLiteral("Huge"), QString(10000, QLatin1Char('z')));
    m_page->FillWorldClockList();
    // An empty, an unknown and an overlong zone name all behave alike: the row stays in the list
    // with an empty time, and selecting it leaves the panel's time and zone blank.
    for (int row = 0; row < 3; ++row) {
        QVERIFY(List()->topLevelItem(row)->text(1).isEmpty());
        QCOMPARE(m_page->ZoneOfClockRow(row), nullptr);
        Select(row);
        QVERIFY(Label("TimeLabel").isEmpty());
        QVERIFY(Label("TzLabel").isEmpty());
    }
    // One past the last row and -1, the usual value for no row, give null instead of reading
    // outside the list.
    QCOMPARE(m_page->ZoneOfClockRow(3), nullptr);
    QCOMPARE(m_page->ZoneOfClockRow(-1), nullptr);
}

void WorldTimeUiTest::duplicateCaptionsFollowTheFirstClock()
{
    AddClock(QStringLiteral("Anna"), QStringLiteral("Asia/Tokyo"));
    AddClock(QStringLiteral("Anna"), QStringLiteral("America/New_York"));
    m_page->FillWorldClockList();
    // Rows find their zone through the caption, so both rows called "Anna" show Tokyo's time
    // although the second clock is stored with New York.
    QCOMPARE(List()->topLevelItem(1)->text(1), List()->topLevelItem(0)->text(1));
    Select(1);
    AnswerBox(QMessageBox::Yes);
    m_page->DelTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Count(), 1);
    // The second row was selected, but deletion goes by caption as well and removes the first
    // "Anna". What remains is the clock in New York.
    QCOMPARE(m_doc->WorldTime()->Clock(0)->TimeZone(), QStringLiteral("America/New_York"));
    QCOMPARE(List()->topLevelItemCount(), 1);
}

void WorldTimeUiTest::deleteLeavesNoRowSelected()
{
    // A neighbour on each side of the deleted clock: the view must not pick one.
    AddClock(QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin"));
    AddClock(QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo"));
    AddClock(QStringLiteral("Lima"), QStringLiteral("America/Lima"));
    m_page->FillWorldClockList();
    Select(1);
    QCOMPARE(Label("CpLabel"), QStringLiteral("Tokyo"));
    AnswerBox(QMessageBox::Yes);
    // Blocks in the confirmation box until the queued answer clicks Yes; the list is rebuilt by
    // the time it returns.
    m_page->DelTzBtnClick();
    QCOMPARE(List()->topLevelItemCount(), 2);
    QVERIFY(List()->selectedItems().isEmpty());
    QVERIFY(!Action("EditTzBtn")->isEnabled());
    QVERIFY(!Action("DelTzBtn")->isEnabled());
    QVERIFY(Label("CpLabel").isEmpty());
    // Still none a second later, and a second Delete asks nothing.
    m_page->UpdateSelectedClock();
    QVERIFY(Label("CpLabel").isEmpty());
    // No answer is queued this time. If the page did ask, the box would stay open and the test
    // would hang here.
    m_page->DelTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Count(), 2);
}

void WorldTimeUiTest::zoneNamesAreReadable_data()
{
    // "key" is what goes into ReadableZoneName, and "place" is the same key with underscores
    // turned into spaces.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("place");
    QTest::newRow("Berlin") << "Europe/Berlin"
                            << "Europe/Berlin";
    QTest::newRow("underscores") << "America/Sao_Paulo"
                                 << "America/Sao Paulo";
    QTest::newRow("numeric abbreviation") << "America/Argentina/Buenos_Aires"
                                          << "America/Argentina/Buenos Aires";
    QTest::newRow("offset only") << "Etc/GMT+2"
                                 << "Etc/GMT+2";
}

void WorldTimeUiTest::zoneNamesAreReadable()
{
    QFETCH(QString, key);
    QFETCH(QString, place);
    // English is fixed here so that the names do not follow the language of the machine.
    const QString name = ReadableZoneName(key, QLocale(QLocale::English));
    // Two forms are accepted, because whether a descriptive name exists depends on the locale
    // data: the place alone, or a name followed by the place in brackets.
    QVERIFY2(name == place || name.endsWith(QStringLiteral(" (%1)").arg(place)), qPrintable(name));
    // Never an abbreviation alone ("CET", "-03").
    QVERIFY2(name.size() > 5, qPrintable(name));
}

void WorldTimeUiTest::deleteAsksFirst()
{
    AddClock(QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin"));
    m_page->FillWorldClockList();
    // No selection: no question, nothing changes.
    m_page->DelTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Count(), 1);
    Select(0);
    QString question;
    // After No the clock must still be there, and so must the selection: the second delete below
    // runs without another Select.
    AnswerBox(QMessageBox::No, &question);
    m_page->DelTzBtnClick();
    QCOMPARE(question, QStringLiteral("Are you sure you want to delete this world clock?"));
    QCOMPARE(m_doc->WorldTime()->Count(), 1);
    AnswerBox(QMessageBox::Yes);
    m_page->DelTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Count(), 0);
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(!Action("EditTzBtn")->isEnabled());
    QVERIFY(!Action("DelTzBtn")->isEnabled());
    QVERIFY(Label("CpLabel").isEmpty());
}

void WorldTimeUiTest::deleteKey()
{
    AddClock(QStringLiteral("Berlin"), QStringLiteral("Europe/Berlin"));
    m_page->FillWorldClockList();
    // With nothing selected the key must do nothing. No answer is queued for it, so an unexpected
    // question would block the test.
    List()->clearSelection();
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(m_doc->WorldTime()->Count(), 1);
    Select(0);
    AnswerBox(QMessageBox::Yes);
    // Sent to the list as a real key event instead of calling DelTzBtnClick, and with Shift held,
    // which must not keep the key from working.
    QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(m_doc->WorldTime()->Count(), 0);
}

void WorldTimeUiTest::comboListsStayInStep()
{
    TAddTzForm *form = m_page->ClockForm();
    auto *byOffset = form->findChild<QComboBox *>(QStringLiteral("TzCombo"));
    auto *byName = form->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"));
    QCOMPARE(byOffset->maxVisibleItems(), 20);
    // Index -1 means nothing is chosen; a fresh form must not preselect its first entry.
    QCOMPARE(byOffset->currentIndex(), -1);
    // The places, each once, in both lists; no alias of another zone.
    QVERIFY(byOffset->count() > 300);
    // Equal counts, together with the searches by key below, show that the two lists are the same
    // set in two orders.
    QCOMPARE(byName->count(), byOffset->count());
    for (const char *alias : {"US/Samoa", "HST", "Etc/GMT+12", "Japan"}) {
        QCOMPARE(byOffset->findData(QLatin1String(alias)), -1);
        QCOMPARE(byName->findData(QLatin1String(alias)), -1);
    }
    // By offset from UTC-12 eastwards; by name in the cities' order.
    int lastBias = INT_MAX;
    // The item data holds the zone key, and the label is only for display. Going east the bias
    // falls, so a later entry may have an equal bias but not a larger one.
    for (int k = 0; k < byOffset->count(); ++k) {
        const TRegistryTimeZone *zone = m_zones->FindByKey(byOffset->itemData(k).toString());
        QVERIFY(zone);
        QVERIFY(zone->Info.Bias <= lastBias);
        lastBias = zone->Info.Bias;
    }
    // Compares as text is sorted for people, by the default locale, and not by character codes;
    // accented city names would fail a plain comparison.
    const QCollator collator;
    for (int k = 1; k < byName->count(); ++k)
        QVERIFY2(collator.compare(byName->itemText(k - 1), byName->itemText(k)) <= 0,
                 qPrintable(byName->itemText(k)));
    // The two lists put the parts in a different order, name first or offset first, so that the
    // text of each starts with what it is sorted by.
    QCOMPARE(byName->itemText(byName->findData(QStringLiteral("Asia/Tokyo"))),
             QStringLiteral("Tokyo (UTC+09:00)"));
    QCOMPARE(byOffset->itemText(byOffset->findData(QStringLiteral("Asia/Tokyo"))),
             QStringLiteral("(UTC+09:00) Tokyo, Japan"));

    // setCurrentIndex from code does not emit activated(), the signal for a user's choice, so the
    // change handler is called directly. The handler of one list has to move the other.
    byName->setCurrentIndex(byName->findData(QStringLiteral("Asia/Kolkata")));
    form->TzByNameComboChange();
    QCOMPARE(byOffset->currentText(), QStringLiteral("(UTC+05:30) Kolkata, India"));
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("Asia/Kolkata"));
    byOffset->setCurrentIndex(byOffset->findData(QStringLiteral("America/St_Johns")));
    form->TzComboChange();
    // The label shows the standard offset, even for a clock set to July, when St John's is at
    // UTC-02:30.
    QCOMPARE(byName->currentText(), QStringLiteral("St Johns (UTC-03:30)"));
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("America/St_Johns"));
}

void WorldTimeUiTest::typingFindsTheZone()
{
    TAddTzForm *form = m_page->ClockForm();
    auto *caption = form->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"));
    auto *byName = form->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"));
    // Shown without exec(), so the test keeps control and needs no queued action. The completer's
    // popup can only be visible when its window is.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    caption->clear();
    // Typed in lower case as key events, because a completer reacts to edited text and not to
    // setText().
    QTest::keyClicks(caption, QStringLiteral("tokyo"));
    QVERIFY(!form->ZoneSuggestions().empty());
    QCOMPARE(form->ZoneSuggestions().front().Label, QStringLiteral("Tokyo, Japan (UTC+09:00)"));
    auto *completer = form->findChild<QCompleter *>(QStringLiteral("ZoneCompleter"));
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionModel()->index(0, 0).data().toString(),
             QStringLiteral("Tokyo, Japan (UTC+09:00)"));
    // Taking the suggestion from the list chooses the zone and names the clock.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    // Down has moved to the first suggestion and Return takes it. The caption changes from the
    // typed "tokyo" to the city's proper name.
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("Asia/Tokyo"));
    QCOMPARE(byName->currentData().toString(), QStringLiteral("Asia/Tokyo"));
    QCOMPARE(caption->text(), QStringLiteral("Tokyo"));
    // A country and a Windows name find their zone too; a person's name finds nothing.
    caption->clear();
    QTest::keyClicks(caption, QStringLiteral("Germany"));
    // Takes the first suggestion by index, without going through the popup.
    form->ChooseSuggestion(0);
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("Europe/Berlin"));
    caption->clear();
    QTest::keyClicks(caption, QStringLiteral("Eastern Standard Time"));
    QCOMPARE(form->ZoneSuggestions().front().Key, QStringLiteral("America/New_York"));
    caption->clear();
    QTest::keyClicks(caption, QStringLiteral("Xaverine"));
    // An unknown word must empty the list and close the popup, otherwise suggestions for the
    // earlier text could still be taken.
    QVERIFY(form->ZoneSuggestions().empty());
    QVERIFY(!completer->popup()->isVisible());
    form->ChooseSuggestion(0); // nothing to take: the choice stays
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(caption->text(), QStringLiteral("Xaverine"));
    form->hide();
}

void WorldTimeUiTest::differenceAcrossMidnight()
{
    // At 12:00 UTC in July the clocks stand at 22:00, 02:00, 13:00 (British summer time) and
    // 12:00, all on the same date.
    AddClock(QStringLiteral("Sydney"), QStringLiteral("Australia/Sydney"));
    AddClock(QStringLiteral("Honolulu"), QStringLiteral("Pacific/Honolulu"));
    AddClock(QStringLiteral("London"), QStringLiteral("Europe/London"));
    AddClock(QStringLiteral("Here"), QStringLiteral("Etc/UTC"));
    m_page->FillWorldClockList();
    // 12:00 UTC: every clock on today's date.
    QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("+10 h"));
    QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("-10 h"));
    QCOMPARE(List()->topLevelItem(2)->text(2), QStringLiteral("+1 h"));
    QCOMPARE(List()->topLevelItem(3)->text(2), QStringLiteral("Same time"));
    // 20:30 UTC: Sydney is in tomorrow.
    m_clock->Advance((8 * 60 + 30) * 60'000);
    // Sydney now reads 06:30 on July 2, while Honolulu reads 10:30 on July 1, the computer's own
    // date, and so gets no day word.
    m_page->UpdateWorldClockTimes();
    QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("Tomorrow, +10 h"));
    QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("-10 h"));
    // 05:00 UTC the next day: Honolulu is still in yesterday.
    m_clock->Advance((8 * 60 + 30) * 60'000);
    // The two advances add up to 17 hours. The computer has reached July 2 itself, so Sydney at
    // 15:00 loses its "Tomorrow" and Honolulu at 19:00 on July 1 gains "Yesterday".
    m_page->UpdateWorldClockTimes();
    QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("+10 h"));
    QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Yesterday, -10 h"));
    // Seen from a computer in Tokyo the same clocks stand otherwise.
    m_clock->SetUtcOffsetMinutes(540);
    m_clock->SetLocalZoneId(QStringLiteral("Asia/Tokyo"));
    // Tokyo reads 14:00 on July 2. Sydney at 15:00 is one hour ahead, Honolulu at 19:00 the day
    // before is 19 hours behind, and UTC at 05:00 is 9 hours behind.
    m_page->UpdateWorldClockTimes();
    QCOMPARE(List()->topLevelItem(0)->text(2), QStringLiteral("+1 h"));
    QCOMPARE(List()->topLevelItem(1)->text(2), QStringLiteral("Yesterday, -19 h"));
    QCOMPARE(List()->topLevelItem(3)->text(2), QStringLiteral("-9 h"));
}

void WorldTimeUiTest::okRefusesMissingZoneThenMissingName()
{
    QStringList messages;
    // Capturing by reference works because NewWorldClock below blocks until the dialog closes, so
    // the test's locals outlive the action.
    OnNextModal([&](QWidget *dialog) {
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OkButton"));
        auto *caption = dialog->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"));
        auto *byName = dialog->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"));
        // The widget pointers are copied, as they are locals of the outer lambda, which has
        // returned when this timer fires. The message list belongs to the test function and may
        // stay a reference.
        QTimer::singleShot(0, [&, ok, caption, byName] {
            QString text;
            // Queued before each click that is expected to be refused: the click does not return
            // until the message box has been answered, and then the text is filled in.
            AnswerBox(QMessageBox::Ok, &text);
            ok->click(); // no zone, no name: the zone is asked for first
            messages << text;
            byName->setCurrentIndex(byName->findData(QStringLiteral("Europe/Paris")));
            // Setting the index alone does not tell the form about the choice, so its handler is
            // called as well. Without it the next OK could be refused for the zone again.
            qobject_cast<TAddTzForm *>(byName->window())->TzByNameComboChange();
            AnswerBox(QMessageBox::Ok, &text);
            ok->click();
            messages << text;
            caption->setText(QStringLiteral(" ")); // a blank is a name
            // This click is accepted, which closes the dialog and lets NewWorldClock return.
            ok->click();
        });
    });
    m_page->NewWorldClock();
    QCOMPARE(messages, (QStringList{QStringLiteral("You have to choose a time zone!"),
                                    QStringLiteral("City/Person field can not be empty!")}));
    QCOMPARE(m_doc->WorldTime()->Count(), 1);
    QCOMPARE(m_doc->WorldTime()->Clock(0)->Caption(), QStringLiteral(" "));
    QCOMPARE(m_doc->WorldTime()->Clock(0)->TimeZone(), QStringLiteral("Europe/Paris"));
    QCOMPARE(List()->topLevelItemCount(), 1);
}

void WorldTimeUiTest::newStartsWithoutAZoneAndTakesATypedCity()
{
    // `zone` empty: OK with only the name typed; `refusal` gets OK's message, if any.
    const auto fill = [](const QString &name, const QString &zone, QString *refusal = nullptr) {
        // Name and zone are copied, because the arguments are temporaries that are gone when the
        // action runs. The refusal string is only pointed to and has to outlive the dialog.
        OnNextModal([name, zone, refusal](QWidget *dialog) {
            auto *caption = dialog->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"));
            QVERIFY(caption->text().isEmpty());
            // Where the platform gives focus to no window at all there is no focus widget, and the
            // check then accepts that.
            QVERIFY(caption->hasFocus() || !QApplication::focusWidget());
            // Never the previous clock's zone.
            QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("TzCombo"))->currentIndex(), -1);
            QCOMPARE(
                dialog->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"))->currentIndex(),
                -1);
            caption->setText(name);
            if (!zone.isEmpty()) {
                auto *byName = dialog->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"));
                byName->setCurrentIndex(byName->findData(zone));
                qobject_cast<TAddTzForm *>(dialog)->TzByNameComboChange();
            }
            auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OkButton"));
            // Without a refusal string OK is expected to succeed and close the dialog, so there is
            // nothing more to do.
            if (!refusal) {
                ok->click();
                return;
            }
            // A refused dialog stays open. The box is answered first, then Cancel closes the
            // dialog; without that NewWorldClock would not return.
            QTimer::singleShot(0, [refusal, ok, dialog] {
                AnswerBox(QMessageBox::Ok, refusal);
                ok->click();
                dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
            });
        });
    };
    m_page->FillWorldClockList();
    // isVisible() is true only when the parents are shown too, so the page must be shown before
    // the hint can be checked.
    m_page->show();
    auto *hint = List()->viewport()->findChild<QLabel *>(QStringLiteral("EmptyListHint"));
    QVERIFY(hint && hint->isVisible());
    // Only queues the input; the dialog opens and takes it in the NewWorldClock call that follows,
    // so the two lines have to stay paired.
    fill(QStringLiteral("Tokyo office"), QStringLiteral("Europe/Paris"));
    m_page->NewWorldClock();
    QVERIFY(!hint->isVisible());
    // A typed city without a picked suggestion: its zone, in any language.
    fill(QStringLiteral("Mumbai"), QString());
    m_page->NewWorldClock();
    fill(QStringLiteral("Tokio"), QString());
    m_page->NewWorldClock();
    QCOMPARE(m_doc->WorldTime()->Count(), 3);
    QCOMPARE(m_doc->WorldTime()->Clock(1)->TimeZone(), QStringLiteral("Asia/Kolkata"));
    // The caption is kept as typed, in the German spelling, and only the zone is resolved to its
    // tz key.
    QCOMPARE(m_doc->WorldTime()->Clock(2)->Caption(), QStringLiteral("Tokio"));
    QCOMPARE(m_doc->WorldTime()->Clock(2)->TimeZone(), QStringLiteral("Asia/Tokyo"));
    // The new clock is selected: the panel shows it and Edit and Delete are ready.
    QCOMPARE(List()->selectedItems().size(), 1);
    // The new clock is appended, so the third one is row 2 and must be the only row selected.
    QCOMPARE(List()->selectedItems().first(), List()->topLevelItem(2));
    QCOMPARE(Label("CpLabel"), QStringLiteral("Tokio"));
    QVERIFY(Action("EditTzBtn")->isEnabled());
    // A name that is no place is refused, with the name in the message.
    QString refusal;
    fill(QStringLiteral("Mom"), QString(), &refusal);
    m_page->NewWorldClock();
    QCOMPARE(refusal, QStringLiteral("No time zone is known by the name \"Mom\". Choose one of the "
                                     "suggestions, a zone from the lists or a place on the map."));
    // The refusal followed by Cancel must leave no half-made clock in the document.
    QCOMPARE(m_doc->WorldTime()->Count(), 3);
    // Cancel adds nothing.
    OnNextModal([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    m_page->NewWorldClock();
    QCOMPARE(m_doc->WorldTime()->Count(), 3);
}

void WorldTimeUiTest::editChangesOrKeepsTheClock()
{
    AddClock(QStringLiteral("Mum"), QStringLiteral("Europe/Lisbon"));
    AddClock(QStringLiteral("Old"), QStringLiteral("W. Europe Standard Time"));
    m_page->FillWorldClockList();
    Select(0);
    OnNextModal([](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"))->text(),
                 QStringLiteral("Mum"));
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"))
                     ->currentData()
                     .toString(),
                 QStringLiteral("Europe/Lisbon"));
        // The text is changed before Cancel to prove that edits in the dialog do not reach the
        // document until OK.
        dialog->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"))
            ->setText(QStringLiteral("Changed"));
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    m_page->EditTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Clock(0)->Caption(), QStringLiteral("Mum"));
    Select(1);
    OnNextModal([](QWidget *dialog) {
        // A Windows key name shows its IANA zone, and saving stores that.
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"))
                     ->currentData()
                     .toString(),
                 QStringLiteral("Europe/Berlin"));
        dialog->findChild<QLineEdit *>(QStringLiteral("CaptionEdit"))
            ->setText(QStringLiteral("Berlin"));
        dialog->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    m_page->EditTzBtnClick();
    QCOMPARE(m_doc->WorldTime()->Clock(1)->Caption(), QStringLiteral("Berlin"));
    // The clock was stored as "W. Europe Standard Time". Pressing OK writes the tz key that the
    // dialog resolved, so the Windows name is replaced even though the user changed only the
    // caption.
    QCOMPARE(m_doc->WorldTime()->Clock(1)->TimeZone(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(List()->topLevelItem(1)->text(0), QStringLiteral("Berlin"));
    QVERIFY(!Action("EditTzBtn")->isEnabled()); // the rebuild drops the selection
}

void WorldTimeUiTest::editOfAnUnknownZoneSelectsNothing()
{
    AddClock(QStringLiteral("Known"), QStringLiteral("Asia/Tokyo"));
    AddClock(QStringLiteral("Lost"), QStringLiteral("Mars/Olympus_Mons"));
    m_page->FillWorldClockList();
    // Opens a clock with a valid zone first, so the dialog has had Asia/Tokyo loaded. The later
    // edit of the unknown zone must not show that choice again.
    Select(0);
    OnNextModal([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    m_page->EditTzBtnClick();
    Select(1);
    QString message;
    OnNextModal([&message](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("TzCombo"))->currentIndex(), -1);
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OkButton"));
        // Deferred so that the message box can be answered while the dialog stays open; Cancel
        // then ends the edit.
        QTimer::singleShot(0, [&message, ok, dialog] {
            AnswerBox(QMessageBox::Ok, &message);
            ok->click();
            dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
        });
    });
    m_page->EditTzBtnClick();
    QCOMPARE(message, QStringLiteral("You have to choose a time zone!"));
    // The zone that could not be resolved is kept in the document word for word after a cancelled
    // edit.
    QCOMPARE(m_doc->WorldTime()->Clock(1)->TimeZone(), QStringLiteral("Mars/Olympus_Mons"));
}

void WorldTimeUiTest::indexPictureKeysSitInTheirBands()
{
    const QImage index(m_paths.AssetsDir + QStringLiteral("maps/TimeZonesIndex.png"));
    const QImage visible(m_paths.AssetsDir + QStringLiteral("maps/TimeZones.png"));
    // MapPoint and the click handling work on pixels, so both pictures must have exactly this size
    // and line up pixel for pixel.
    QCOMPARE(index.size(), QSize(722, 403));
    QCOMPARE(visible.size(), QSize(722, 403));
    int count = 0;
    const TMapRegion *regions = MapRegions(count);
    // Every band at its central meridian on the open sea south of Cape Horn.
    for (int i = 0; i < 25; ++i) {
        const double value = regions[i].Value;
        // Values are hours west, so the meridian is -value * 15: a value of -1 gives 15 E. Bands
        // -12 and 12 share the 180th meridian, and a point 4 degrees to the proper side is used
        // for them.
        const double lon = value == -12.0 ? 176.0 : (value == 12.0 ? -176.0 : -value * 15.0);
        const QPoint at = MapPoint(lon, -58.0);
        // The mask drops the alpha byte, because the table's keys are plain RGB.
        QCOMPARE(index.pixel(at) & 0xFFFFFFu, regions[i].Key);
        // Bands M and Y repeat at the far edges.
        if (value == 12.0)
            QCOMPARE(index.pixel(MapPoint(184.0, -58.0)) & 0xFFFFFFu, regions[i].Key);
        // -184 is the same place as 176 E. It exists in the picture because the map runs on to
        // 187.5 degrees at both edges.
        if (value == -12.0)
            QCOMPARE(index.pixel(MapPoint(-184.0, -58.0)) & 0xFFFFFFu, regions[i].Key);
    }
    QCOMPARE(index.pixel(MapPoint(54.0, 32.0)) & 0xFFFFFFu, 0xFF8080u);       // Iran
    QCOMPARE(index.pixel(MapPoint(78.0, 22.0)) & 0xFFFFFFu, 0xFF8040u);       // India
    QCOMPARE(index.pixel(MapPoint(100.0, 35.0)) & 0xFFFFFFu, regions[7].Key); // China keeps band H
    // No anti-aliasing: every pixel is black or one of the few colours the picture uses.
    QSet<QRgb> colours;
    for (int y = 0; y < index.height(); ++y)
        for (int x = 0; x < index.width(); ++x)
            colours.insert(index.pixel(x, y) & 0xFFFFFFu);
    QVERIFY(colours.contains(0));
    // At most the 27 keys of the table, black and one grey, which is 29. Blended edge pixels would
    // add colours that pick nothing.
    QVERIFY(colours.size() <= 29);
    for (int i = 0; i < count; ++i)
        QVERIFY2(colours.contains(regions[i].Key), qPrintable(QString::number(i)));

    // The map at twice the size for a screen at 200 %: read with its ratio, the
    // same size on screen, and the same tint where the 1x one has it, so what is
    // seen is what a click on the index picks.
    const QImage doubled =
        ReadPngImage(m_paths.AssetsDir + QStringLiteral("maps/TimeZones.png"), 2);
    // Twice 722 by 403 in real pixels; the ratio of 2 below brings it back to the same size on
    // screen.
    QCOMPARE(doubled.size(), QSize(1444, 806));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QCOMPARE(ReadPngImage(m_paths.AssetsDir + QStringLiteral("maps/TimeZones.png")).size(),
             visible.size());
    int same = 0;
    int compared = 0;
    // Samples every seventh pixel, 102 columns by 57 rows or 5814 points. The margin of 4 keeps
    // the neighbours read below inside the picture.
    for (int y = 4; y < visible.height() - 4; y += 7) {
        for (int x = 4; x < visible.width() - 4; x += 7) {
            // Inside a region, away from lines and letters.
            const QRgb c = visible.pixel(x, y);
            if (visible.pixel(x - 1, y) != c || visible.pixel(x + 1, y) != c ||
                visible.pixel(x, y - 1) != c || visible.pixel(x, y + 1) != c)
                continue;
            ++compared;
            // Pixel (x, y) of the small picture covers a 2 by 2 block in the large one, whose
            // upper left corner is (2x, 2y).
            same += doubled.pixel(2 * x, 2 * y) == c ? 1 : 0;
        }
    }
    // Makes sure that enough points passed the neighbour test; otherwise the percentage below
    // would say little.
    QVERIFY(compared > 3000);
    // Two per cent are allowed to differ, since lines and letters drawn at twice the size need not
    // cover exactly the same places. With 5000 points at least 4901 must match.
    QVERIFY2(same > compared * 98 / 100,
             qPrintable(QStringLiteral("%1 of %2").arg(same).arg(compared)));
    for (const char *name : {"WorldTimeMap", "PickMap"}) {
        const QString path =
            m_paths.AssetsDir + QStringLiteral("maps/%1.png").arg(QLatin1String(name));
        QCOMPARE(ReadPngImage(path, 2).size(), ReadPngImage(path).size() * 2);
    }
}

// The visible map must show the regions a click picks: every region of the index
// picture has its own tints (land and water) that no other region uses, and the
// outlines lie where the index picture is black.
void WorldTimeUiTest::mapPicturesShowTheSameRegions()
{
    const QImage index(m_paths.AssetsDir + QStringLiteral("maps/TimeZonesIndex.png"));
    const QImage visible(m_paths.AssetsDir + QStringLiteral("maps/TimeZones.png"));
    QCOMPARE(visible.size(), index.size());
    // The band letters sit in the top and bottom rows.
    const int letterRows = 16;
    // Three views of one pass over the pixels: the tints seen for a region, the one region a tint
    // belongs to, and the tints found on outlines.
    QHash<QRgb, QSet<QRgb>> tintsOfKey;
    QHash<QRgb, QRgb> keyOfTint;
    QSet<QRgb> outlineTints;
    for (int y = letterRows; y < index.height() - letterRows; ++y) {
        for (int x = 0; x < index.width(); ++x) {
            const QRgb key = index.pixel(x, y) & 0xFFFFFFu;
            const QRgb tint = visible.pixel(x, y) & 0xFFFFFFu;
            // Black in the index picture is an outline and belongs to no region, so its tints are
            // kept apart and checked at the end.
            if (key == 0) {
                outlineTints.insert(tint);
                continue;
            }
            tintsOfKey[key].insert(tint);
            const auto known = keyOfTint.constFind(tint);
            // The first pixel with a tint fixes its region. Any later pixel with that tint must
            // have the same key, or a user would see one region and pick another.
            if (known == keyOfTint.cend())
                keyOfTint.insert(tint, key);
            else
                QVERIFY2(*known == key,
                         qPrintable(QStringLiteral("tint %1 at %2,%3 shows %4 and %5")
                                        .arg(tint, 6, 16, QLatin1Char('0'))
                                        .arg(x)
                                        .arg(y)
                                        .arg(*known, 6, 16, QLatin1Char('0'))
                                        .arg(key, 6, 16, QLatin1Char('0'))));
        }
    }
    // Every region of the table is shown, plus the grey of the areas that pick nothing.
    int count = 0;
    const TMapRegion *regions = MapRegions(count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(tintsOfKey.contains(regions[i].Key), qPrintable(QString::number(i)));
    // With the 27 rows of the table this is 28, the extra one being the grey.
    QCOMPARE(tintsOfKey.size(), count + 1);
    for (auto it = tintsOfKey.cbegin(); it != tintsOfKey.cend(); ++it)
        QVERIFY2(it->size() <= 2, qPrintable(QString::number(it.key(), 16))); // land and water
    // Runs after the whole picture has been read, since a tint may turn up on an outline before it
    // is seen in a region.
    for (const QRgb tint : outlineTints)
        QVERIFY2(!keyOfTint.contains(tint), qPrintable(QString::number(tint, 16)));
}

// Places well inland (a pixel is half a degree wide, so towns on a coast or a
// border lie on an outline), where the bands bend along borders, and open sea,
// where they keep to the meridians: a click picks the standard offset of the
// place's zone in the tz database, or nothing where the region table has no row.
void WorldTimeUiTest::mapPicksTheStandardOffsetOfPlaces_data()
{
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<QString>("zone");
    // The Etc names have their signs reversed: "Etc/GMT+2" is two hours behind UTC. It fits 35 W,
    // which lies in the band around 30 W, and "Etc/GMT-5" fits 80 E in the band around 75 E.
    const struct {
        const char *Name;
        double Lon, Lat;
        const char *Zone;
    } places[] = {
        {"Madrid", -3.70, 40.42, "Europe/Madrid"},
        {"Paris", 2.35, 48.86, "Europe/Paris"},
        {"Minsk", 27.56, 53.90, "Europe/Minsk"},
        {"Kyiv", 30.52, 50.45, "Europe/Kyiv"},
        {"Ankara", 32.85, 39.93, "Europe/Istanbul"},
        {"Bamako", -8.00, 12.64, "Africa/Bamako"},
        {"Gemena", 19.77, 3.26, "Africa/Kinshasa"},
        {"Mbuji-Mayi", 23.60, -6.14, "Africa/Lubumbashi"},
        {"Kindu", 25.93, -2.94, "Africa/Lubumbashi"},
        {"Riyadh", 46.72, 24.69, "Asia/Riyadh"},
        {"Moscow", 37.62, 55.75, "Europe/Moscow"},
        {"Samara", 50.15, 53.20, "Europe/Samara"},
        {"Yekaterinburg", 60.60, 56.84, "Asia/Yekaterinburg"},
        {"Omsk", 73.37, 54.99, "Asia/Omsk"},
        {"Novosibirsk", 82.92, 55.03, "Asia/Novosibirsk"},
        {"Irkutsk", 104.30, 52.29, "Asia/Irkutsk"},
        {"Chita", 113.50, 52.03, "Asia/Chita"},
        {"Yakutsk", 129.73, 62.03, "Asia/Yakutsk"},
        {"Tehran", 51.39, 35.69, "Asia/Tehran"},
        {"Kabul", 69.17, 34.53, "Asia/Kabul"},
        {"Delhi", 77.21, 28.61, "Asia/Kolkata"},
        {"Kathmandu", 85.32, 27.72, "Asia/Kathmandu"},
        {"Oskemen", 82.61, 49.95, "Asia/Almaty"},
        {"Urumqi", 87.60, 43.80, "Asia/Urumqi"},
        {"Lhasa", 91.10, 29.65, "Asia/Shanghai"},
        {"Beijing", 116.40, 39.90, "Asia/Shanghai"},
        {"Hovd", 91.64, 48.01, "Asia/Hovd"},
        {"Ulaanbaatar", 106.92, 47.92, "Asia/Ulaanbaatar"},
        {"Bandung", 107.61, -6.91, "Asia/Jakarta"},
        {"Rantepao", 119.90, -2.97, "Asia/Makassar"},
        {"Wamena", 138.95, -4.10, "Asia/Jayapura"},
        {"Kalgoorlie", 121.47, -30.75, "Australia/Perth"},
        {"Alice Springs", 133.88, -23.70, "Australia/Darwin"},
        {"Canberra", 149.13, -35.28, "Australia/Sydney"},
        {"Springfield", -89.65, 39.78, "America/Chicago"},
        {"Indianapolis", -86.16, 39.77, "America/Indiana/Indianapolis"},
        {"Nashville", -86.78, 36.16, "America/Chicago"},
        {"Denver", -104.99, 39.74, "America/Denver"},
        {"Boise", -116.20, 43.60, "America/Boise"},
        {"Phoenix", -112.07, 33.45, "America/Phoenix"},
        {"Regina", -104.62, 50.45, "America/Regina"},
        {"Winnipeg", -97.14, 49.90, "America/Winnipeg"},
        {"Calgary", -114.07, 51.05, "America/Edmonton"},
        {"Fairbanks", -147.72, 64.84, "America/Anchorage"},
        {"Mexico City", -99.13, 19.43, "America/Mexico_City"},
        {"Chihuahua", -106.09, 28.63, "America/Chihuahua"},
        {"Hermosillo", -110.96, 29.07, "America/Hermosillo"},
        {"Bogota", -74.07, 4.71, "America/Bogota"},
        {"La Paz", -68.15, -16.50, "America/La_Paz"},
        {"Boa Vista", -60.67, 2.82, "America/Boa_Vista"},
        {"Cuiaba", -56.10, -15.60, "America/Cuiaba"},
        {"Rio Branco", -67.81, -9.97, "America/Rio_Branco"},
        {"Brasilia", -47.88, -15.79, "America/Sao_Paulo"},
        {"Cordoba", -64.18, -31.42, "America/Argentina/Cordoba"},
        {"Santiago", -70.65, -33.45, "America/Santiago"},
        {"Bay of Biscay", -5.0, 45.0, "Etc/GMT"},
        {"North Atlantic", -35.0, 35.0, "Etc/GMT+2"},
        {"North Pacific", -150.0, 30.0, "Etc/GMT+10"},
        {"Indian Ocean", 80.0, -20.0, "Etc/GMT-5"},
    };
    for (const auto &p : places)
        QTest::newRow(p.Name) << p.Lon << p.Lat << QString::fromLatin1(p.Zone);
}

void WorldTimeUiTest::mapPicksTheStandardOffsetOfPlaces()
{
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(QString, zone);
    const TRegistryTimeZone *expected = m_zones->FindByKey(zone);
    QVERIFY(expected);
    // Turns minutes into the table's hours, for Delhi -330 / 60.0 = -5.5. Quarter hours are exact
    // in a double, so comparing with == below is reliable.
    const double value = expected->Info.Bias / 60.0;
    int count = 0;
    const TMapRegion *regions = MapRegions(count);
    // Some places have an offset without a row: Kabul at +4:30 gives -4.5 and Kathmandu at +5:45
    // gives -5.75. For these the map must pick nothing instead of a neighbouring band.
    const bool hasRow = std::any_of(regions, regions + count,
                                    [value](const TMapRegion &r) { return r.Value == value; });

    TTimeZonesForm *map = m_page->MapForm();
    m_page->ShowTimeZoneMap();
    map->Image2MouseMove(MapPoint(lon, lat));
    // Opening the map resets the hover colour to -1 and a black pixel leaves it unchanged, so -1
    // here means that the test point is badly placed, not that the pick is wrong.
    QVERIFY2(map->HoverColour() != -1, "the place lies on an outline");
    map->Image2Click();
    if (hasRow)
        QCOMPARE(map->PickedOffset(), std::optional<double>(value));
    else
        QCOMPARE(map->PickedOffset(), std::optional<double>());
}

void WorldTimeUiTest::mapHoverAndClick()
{
    TTimeZonesForm *map = m_page->MapForm();
    QCOMPARE(map->windowTitle(), QStringLiteral("Time Zones"));
    m_page->ShowTimeZoneMap();
    QVERIFY(map->isVisible());
    QCOMPARE(map->size(), QSize(722, 403));
    QCOMPARE(map->HoverColour(), -1);
    map->Image2MouseMove(MapPoint(15.0, -58.0));
    QCOMPARE(map->HoverColour(), 0xFF00FF);
    // Outside the picture and on black: the last colour stays.
    map->Image2MouseMove(QPoint(-5, 900));
    QCOMPARE(map->HoverColour(), 0xFF00FF);
    // The click uses the last hovered colour and not a position of its own, so it still picks band
    // A after the mouse has left the picture.
    map->Image2Click();
    QVERIFY(!map->isVisible());
    QCOMPARE(map->PickedOffset(), std::optional<double>(-1.0));
    // Showing again starts afresh.
    m_page->ShowTimeZoneMap();
    QCOMPARE(map->HoverColour(), -1);
    QVERIFY(!map->PickedOffset());
    // A click before any region was hovered closes the map without a pick.
    map->Image2Click();
    QVERIFY(!map->isVisible());
    QVERIFY(!map->PickedOffset());
    // A colour outside the table (central Australia, +9:30) picks nothing.
    m_page->ShowTimeZoneMap();
    map->Image2MouseMove(MapPoint(133.0, -24.0));
    // Grey is remembered as a hover colour like any other, but it has no row in the table, so the
    // click below gives no offset.
    QCOMPARE(map->HoverColour(), 0xC8C8C8);
    map->Image2Click();
    QVERIFY(!map->PickedOffset());
}

void WorldTimeUiTest::mapPickFromTheDialog()
{
    TAddTzForm *form = m_page->ClockForm();
    TTimeZonesForm *map = m_page->MapForm();
    struct TCase {
        double Lon, Lat;
        int Bias;
    };
    const TCase cases[] = {{15.0, -58.0, -60},
                           {0.0, -58.0, 0},
                           {-176.0, -58.0, 720},
                           {54.0, 32.0, -210},
                           {78.0, 22.0, -330}};
    const TZoneNames names(ZoneInfoDir());
    for (const TCase &c : cases) {
        // Both captures are copies: the map pointer and the case. The mouse move has to come
        // first, because the click takes its region from it.
        OnNextModal([map, c](QWidget *) {
            map->Image2MouseMove(MapPoint(c.Lon, c.Lat));
            map->Image2Click();
        });
        // Opens the map as a modal window and returns when the queued click has closed it; the
        // picked position can be read after that.
        form->Image7Click();
        // A region holds many zones, so the expected one is worked out from the offset and the
        // clicked position, for example -210 minutes or -3.5 for Iran. Form and list must both
        // have taken that zone.
        const TRegistryTimeZone *expected =
            names.PlaceWithBaseOffset(*m_zones, c.Bias / 60.0, map->PickedLonLat());
        QVERIFY(expected);
        QCOMPARE(form->SelectedZoneKey(), expected->KeyName);
        QCOMPARE(
            form->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"))->currentData().toString(),
            expected->KeyName);
    }
    // India is its place, not the alias the list has first.
    QCOMPARE(form->SelectedZoneKey(), QStringLiteral("Asia/Kolkata"));
    // Closing the map without a click changes nothing, also when it was open from the page.
    const QString before = form->SelectedZoneKey();
    m_page->ShowTimeZoneMap();
    OnNextModal([map](QWidget *) { map->reject(); });
    // The map is already open from the page. It still has to become modal here, otherwise the
    // queued reject() finds no modal window.
    form->Image7Click();
    QCOMPARE(form->SelectedZoneKey(), before);
    QVERIFY(!map->isVisible());
}

// The map from the keyboard: Enter on the small map opens it, the arrows move
// from region to region (a screen reader hears each as the map's
// description), Enter picks the one reached.
void WorldTimeUiTest::mapPickFromTheKeyboard()
{
    TAddTzForm *form = m_page->ClockForm();
    TTimeZonesForm *map = m_page->MapForm();
    auto *small = form->findChild<TMapPicture *>(QStringLiteral("Image7"));
    QStringList heard;
    OnNextModal([map, &heard](QWidget *) {
        auto *picture = map->findChild<TMapPicture *>(QStringLiteral("Image2"));
        // Without Tab focus the map could not be reached by keyboard at all.
        QVERIFY(picture->focusPolicy() & Qt::TabFocus);
        picture->setFocus();
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(ai->text(QAccessible::Name), QStringLiteral("Time zone map"));
        // Right three times and Left once: the last step has to return to the region heard second,
        // which shows that the two directions mirror each other.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
            QTest::keyClick(picture, key);
            // Read after each key, because the description changes with the region reached.
            heard << ai->text(QAccessible::Description);
        }
        QTest::keyClick(picture, Qt::Key_Return);
    });
    // Return on the small picture opens the large map and blocks until the Return sent inside the
    // queued action has picked a region.
    QTest::keyClick(small, Qt::Key_Return);
    // Three steps east, each into another region, then one back.
    QVERIFY2(heard.size() == 4 && heard[0] != heard[1] && heard[1] != heard[2] &&
                 heard[3] == heard[1],
             qPrintable(heard.join(QStringLiteral(" | "))));
    for (const QString &region : heard)
        QVERIFY2(region.startsWith(QStringLiteral("UTC")), qPrintable(region));
    // The pick is the region heard last, and the form takes a zone of it.
    const std::optional<double> picked = map->PickedOffset();
    QVERIFY(picked);
    // The picked value is hours west, so the sign is flipped for the text: -5.5 becomes 330
    // minutes, which is written as "UTC+05:30". Rounding protects the conversion to whole minutes.
    const int minutes = static_cast<int>(std::lround(-*picked * 60));
    QVERIFY2(heard[3].startsWith(QStringLiteral("UTC%1%2:%3")
                                     .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                     .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
                                     .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'))),
             qPrintable(heard[3]));
    QVERIFY(!form->SelectedZoneKey().isEmpty());
}

void WorldTimeUiTest::dialogsWearTheSharedFrame()
{
    TAddTzForm *form = m_page->ClockForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("World Clock"));
    auto *header = form->findChild<TPageHeader *>(QStringLiteral("HeaderPanel"));
    QVERIFY(header);
    QCOMPARE(header->Title(), QStringLiteral("World Clock"));
    QCOMPARE(header->Subtitle(), QStringLiteral("Choose the time zone for the world clock"));
    // The dialog has no help topic of its own.
    QVERIFY(header->HelpImage()->isHidden());
    auto *ok = form->findChild<QPushButton *>(QStringLiteral("OkButton"));
    auto *cancel = form->findChild<QPushButton *>(QStringLiteral("CancelButton"));
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // The form has not been shown, so its layout is run by hand; without this the positions
    // compared below would not be set.
    form->layout()->activate();
    QCOMPARE(form->minimumSize(), form->maximumSize()); // as large as its content, no larger
    // OK, then Cancel at the bottom right, apart by the style's gap between buttons.
    QCOMPARE(cancel->x() - (ok->x() + ok->width()),
             form->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    QCOMPARE(cancel->x() + cancel->width(), form->width() - 10);
    // Compares the button's top with the bottom of the list sorted by name, so OK may not overlap
    // the zone choice.
    QVERIFY(ok->geometry().top() >
            form->findChild<QComboBox *>(QStringLiteral("TzByNameCombo"))->geometry().bottom());

    // The map is the picture alone: no header, no margins.
    TTimeZonesForm *map = m_page->MapForm();
    m_page->ShowTimeZoneMap();
    QVERIFY(map->Header()->isHidden());
    // The picture starts at the window's origin at its full size, so a mouse position in the
    // window is also a pixel of the picture.
    QCOMPARE(map->findChild<QWidget *>(QStringLiteral("Image2"))->geometry(),
             QRect(0, 0, TTimeZonesForm::MapWidth, TTimeZonesForm::MapHeight));
    map->hide();
}

void WorldTimeUiTest::dialogsArePlacedOverThePagesWindow()
{
    m_page->setGeometry(40, 50, 722, 500);
    m_page->show();
    // The window system may place or decorate the window late, so the frame is read only after the
    // page is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    TTimeZonesForm *map = m_page->MapForm();
    m_page->ShowTimeZoneMap();
    const QRect over = m_page->frameGeometry();
    QCOMPARE(map->frameGeometry().center(), over.center());
    map->hide();
    QRect shown;
    OnNextModal([&shown](QWidget *dialog) {
        // Recorded while the dialog is still open, as the test gets control back only after it has
        // closed.
        shown = dialog->frameGeometry();
        dialog->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    });
    m_page->NewWorldClock();
    // A default QRect is not valid, so this also proves that the queued action ran.
    QVERIFY(shown.isValid());
    // One pixel of tolerance, because centring a frame with a different odd or even size has to
    // round.
    QVERIFY2(std::abs(shown.center().x() - over.center().x()) <= 1 &&
                 std::abs(shown.center().y() - over.center().y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(shown.center().x()).arg(shown.center().y())));
}

// Supplies main() with a QApplication and runs the test slots. The class with Q_OBJECT is defined
// in a source file and not in a header, so its generated moc code is included after it.
QTEST_MAIN(WorldTimeUiTest)
#include "WorldTimeUiTest.moc"
