/*
 * Builds the two-page dialog that edits one alarm and copies its values in and out. The caller
 * fills it with SetDefaults or LoadAlarm, shows it, and calls SaveAlarm once it is accepted;
 * OkButtonClick only checks the entries. One date-time, m_dateTime, stands behind both pickers,
 * and their edits go through SetDateTime, which keeps the two in step. The radio buttons act
 * through their toggled signals, so loading sets off the same handlers as a click, and those
 * decide which fields are enabled and which days are ticked.
 */
#include "alarms/AlarmF.h"

#include "base/components/SoundPlayButtonF.h"

#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/TitlesU.h"
#include "base/components/WindowHelpersF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Parts of the check boxes' object names, so they stay the same in every language; index 0 is
// Sunday, as in m_dayChecks.
const char *const DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

QString SoundFilter()
{
    return QCoreApplication::translate("TAlarmForm",
                                       "Wave files (*.wav);;MP3 files (*.mp3);;All files (*)");
}

} // namespace

TAlarmForm::TAlarmForm(const TDataPaths &paths, QWidget *parent)
    : TDialogFrame({tr("Alarm"), tr("Specify the settings for the alarm"),
                    QIcon(QStringLiteral(":/brisken/alarms.svg")), QString()},
                   nullptr, parent)
    , m_paths(paths)
{
    setObjectName(QStringLiteral("AlarmForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("ThePageControl"));
    m_pageControl->addTab(CreateGeneralTab(), tr("General"));
    m_pageControl->addTab(CreateRecurrenceTab(), tr("Recurrence"));

    m_okButton = AddButton(tr("&OK"), QStringLiteral("OkButton"));
    m_okButton->setDefault(true);
    m_cancelButton = AddButton(tr("Cancel"), QStringLiteral("CancelButton"));
    connect(m_okButton, &QPushButton::clicked, this, &TAlarmForm::OkButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    SetBodyMargins({10, 10, 10, 10});
    // The pages go in before the size is fixed, so that sizeHint counts them: a hint of 420 by 260
    // gives 420 by 280, each side taking the larger value.
    Body()->addWidget(m_pageControl);
    // The classic size, grown where this desktop's fonts need more room.
    setFixedSize(QSize(393, 280).expandedTo(sizeHint()));

    m_chooseFile = [](QWidget *owner, const QString &current) {
        return ChooseOpenFile(owner, tr("Sound to play"), QFileInfo(current).absolutePath(),
                              SoundFilter());
    };
}

QWidget *TAlarmForm::CreateGeneralTab()
{
    auto *tab = new QWidget(this);
    m_titleEdit = new QLineEdit(tab);
    m_titleEdit->setObjectName(QStringLiteral("TitleEdit"));
    // The limit holds for setText too, so LoadAlarm shows no more than this many characters of a
    // stored title.
    m_titleEdit->setMaxLength(MaxTitleLength);
    m_titleEdit->setToolTip(tr("Description of the alarm"));

    m_startDTP = new QDateTimeEdit(tab);
    m_startDTP->setObjectName(QStringLiteral("StartDTP"));
    m_startDTP->setToolTip(tr("The time when the alarm should fire"));
    // Hours, minutes and seconds as the user writes them, without the zone.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    // "HH:mm:ss t" becomes "HH:mm:ss", the blank going with the zone; trimmed covers a format that
    // puts the zone in front.
    m_startDTP->setDisplayFormat(
        QLocale::system().timeFormat(QLocale::LongFormat).remove(zone).trimmed());
    // StartDTPChange writes to both pickers, and m_dateDTP is made only with the other page, so
    // this picker's value must not change until both pages exist.
    connect(m_startDTP, &QDateTimeEdit::dateTimeChanged, this, &TAlarmForm::StartDTPChange);

    m_soundEdit = new QLineEdit(tab);
    m_soundEdit->setObjectName(QStringLiteral("SoundEdit"));
    m_soundEdit->setReadOnly(true);
    m_soundEdit->setToolTip(tr("Sound to play when the alarm is on"));
    m_ringButton = new QPushButton(QStringLiteral("..."), tab);
    m_ringButton->setObjectName(QStringLiteral("RingButton"));
    m_ringButton->setFixedWidth(32);
    connect(m_ringButton, &QPushButton::clicked, this, &TAlarmForm::RingButtonClick);
    auto *soundRow = new QHBoxLayout;
    soundRow->setSpacing(2);
    soundRow->addWidget(m_soundEdit, 1);
    soundRow->addWidget(m_ringButton);
    m_playButton = new TSoundPlayButton(m_soundEdit, m_paths, tab);
    m_playButton->setObjectName(QStringLiteral("PlaySoundButton"));
    soundRow->addWidget(m_playButton);

    auto *form = new QFormLayout(tab);
    form->addRow(tr("Title:"), m_titleEdit);
    form->addRow(tr("Time:"), m_startDTP);
    form->addRow(tr("Sound to play:"), soundRow);
    // QFormLayout makes the field the label's buddy by itself only for a widget; this row is a
    // layout, so it is set by hand.
    if (auto *soundLabel = qobject_cast<QLabel *>(form->labelForField(soundRow)))
        soundLabel->setBuddy(m_soundEdit);
    m_ringButton->setAccessibleName(tr("Choose a sound"));
    return tab;
}

QWidget *TAlarmForm::CreateRecurrenceTab()
{
    auto *tab = new QWidget(this);
    m_onceRadio = new QRadioButton(tr("Once"), tab);
    m_onceRadio->setObjectName(QStringLiteral("OnceRadio"));
    m_onceRadio->setToolTip(tr("The alarm will fire only once"));
    m_dateDTP = new QDateTimeEdit(tab);
    m_dateDTP->setObjectName(QStringLiteral("DateDTP"));
    m_dateDTP->setAccessibleName(tr("Date"));
    m_dateDTP->setToolTip(tr("The date when the alarm will fire"));
    m_dateDTP->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    m_dateDTP->setCalendarPopup(true);
    connect(m_dateDTP, &QDateTimeEdit::dateTimeChanged, this, &TAlarmForm::DateDTPChange);
    m_regularlyRadio = new QRadioButton(tr("Regularly"), tab);
    m_regularlyRadio->setObjectName(QStringLiteral("RegularlyRadio"));
    m_regularlyRadio->setToolTip(tr("Recurring alarm"));
    auto *kindGroup = new QButtonGroup(tab);
    kindGroup->addButton(m_onceRadio);
    kindGroup->addButton(m_regularlyRadio);
    // toggled fires for the button switched off as well as for the one switched on, and also when
    // code sets it; only the switching on counts.
    connect(m_onceRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OnceRadioClick();
    });
    connect(m_regularlyRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RegularlyRadioClick();
    });

    m_occurenceGB = new QGroupBox(tab);
    m_occurenceGB->setObjectName(QStringLiteral("OccurenceGB"));
    m_everyDayRadio = new QRadioButton(tr("Every day"), m_occurenceGB);
    m_everyDayRadio->setObjectName(QStringLiteral("EveryDayRadio"));
    m_workdaysRadio = new QRadioButton(tr("Workdays"), m_occurenceGB);
    m_workdaysRadio->setObjectName(QStringLiteral("WorkdaysRadio"));
    m_weekendRadio = new QRadioButton(tr("Weekend"), m_occurenceGB);
    m_weekendRadio->setObjectName(QStringLiteral("WeekendRadio"));
    m_customRadio = new QRadioButton(tr("Custom"), m_occurenceGB);
    m_customRadio->setObjectName(QStringLiteral("CustomRadio"));
    const std::pair<QRadioButton *, TAlarmKind> presets[] = {
        {m_everyDayRadio, TAlarmKind::EveryDay},
        {m_workdaysRadio, TAlarmKind::Workdays},
        {m_weekendRadio, TAlarmKind::Weekend}};
    for (const auto &[radio, kind] : presets) {
        // kind is copied into the lambda, since the binding refers to the local table, which is
        // gone by the time the signal fires.
        connect(radio, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (on)
                PresetClick(kind);
        });
    }
    connect(m_customRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            CustomRadioClick();
    });

    const QString dayTexts[7] = {tr("Sunday"),   tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                                 tr("Thursday"), tr("Friday"), tr("Saturday")};
    auto *grid = new QGridLayout(m_occurenceGB);
    grid->addWidget(m_everyDayRadio, 0, 0);
    grid->addWidget(m_workdaysRadio, 1, 0);
    grid->addWidget(m_weekendRadio, 2, 0);
    grid->addWidget(m_customRadio, 3, 0);
    // The week as the user's calendar has it: Monday first in Germany, Sunday
    // in the United States; made in that order, so Tab follows it too.
    const int first = QLocale().firstDayOfWeek() % 7; // Qt's Sunday is 7, ours 0
    for (int i = 0; i < 7; ++i) {
        // With Monday first, i = 0 gives day 1 at row 0, column 1; i = 4 gives Friday (5) at row
        // 0, column 2; i = 6 wraps to Sunday (0) at row 2, column 2. Only the place follows the
        // locale: the index stays the day's own.
        const size_t d = static_cast<size_t>((first + i) % 7);
        m_dayChecks[d] = new QCheckBox(dayTexts[d], m_occurenceGB);
        m_dayChecks[d]->setObjectName(QLatin1String(DayNames[d]) + QStringLiteral("Check"));
        grid->addWidget(m_dayChecks[d], i % 4, 1 + i / 4);
    }
    grid->setColumnStretch(3, 1);

    auto *onceRow = new QHBoxLayout;
    onceRow->addWidget(m_onceRadio);
    onceRow->addWidget(m_dateDTP);
    onceRow->addStretch();
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(onceRow);
    layout->addWidget(m_regularlyRadio);
    layout->addWidget(m_occurenceGB, 1);
    return tab;
}

void TAlarmForm::showEvent(QShowEvent *event)
{
    TDialogFrame::showEvent(event);
    m_pageControl->setCurrentIndex(0);
    m_titleEdit->setFocus();
}

void TAlarmForm::SetDateTime(TDateTime value)
{
    m_dateTime = value;
    const QDateTime shown = DateTimeToQDateTime(value);
    for (QDateTimeEdit *picker : {m_startDTP, m_dateDTP}) {
        // Without the blocker setDateTime would emit dateTimeChanged and come back into
        // SetDateTime from inside this loop.
        const QSignalBlocker block(picker);
        picker->setDateTime(shown);
    }
}

void TAlarmForm::StartDTPChange()
{
    // The time picker changed the time of day; the date stays the one both hold.
    SetDateTime(EncodeDateTime(DateOf(m_dateTime), m_startDTP->time()));
}

// Takes only the date from the picker: with Friday 07:30 held, choosing Monday gives Monday 07:30.
void TAlarmForm::DateDTPChange()
{
    SetDateTime(EncodeDateTime(m_dateDTP->date(), TimeOf(m_dateTime)));
}

void TAlarmForm::SetDays(const TWeekdays &days)
{
    for (size_t d = 0; d < 7; ++d)
        m_dayChecks[d]->setChecked(days[d]);
}

TWeekdays TAlarmForm::Days() const
{
    TWeekdays days{};
    for (size_t d = 0; d < 7; ++d)
        days[d] = m_dayChecks[d]->isChecked();
    return days;
}

void TAlarmForm::EnableDays(bool enabled)
{
    for (QCheckBox *c : m_dayChecks)
        c->setEnabled(enabled);
}

// Disabling the group greys its boxes without forgetting their own state: once it is enabled
// again, days that EnableDays(false) switched off stay off, so a preset's days remain locked.
void TAlarmForm::EnableOccurence(bool enabled)
{
    m_occurenceGB->setEnabled(enabled);
}

void TAlarmForm::OnceRadioClick()
{
    m_dateDTP->setEnabled(true);
    EnableOccurence(false);
}

void TAlarmForm::RegularlyRadioClick()
{
    // The date is out of use but not lost: m_dateTime keeps it, and SaveAlarm stores it with the
    // time of day.
    m_dateDTP->setEnabled(false);
    EnableOccurence(true);
}

void TAlarmForm::PresetClick(TAlarmKind kind)
{
    EnableDays(false);
    SetDays(WeekdayPreset(kind));
}

// Leaves the ticks as they are, so custom days start from the last preset: after Workdays, its
// days are ticked and can be changed.
void TAlarmForm::CustomRadioClick()
{
    EnableDays(true);
}

void TAlarmForm::SetSoundPlayer(TSoundPlayer *player)
{
    m_playButton->SetPlayer(player);
}

void TAlarmForm::SetDefaults()
{
    m_onceRadio->setChecked(true);
    // Date and time move together: at 23:30 the proposal is 00:30 on the next day.
    SetDateTime(Clock().Now() + OneHour);
    m_everyDayRadio->setChecked(true);
    m_titleEdit->clear();
    EnableOccurence(false);
    // The path is joined without a separator, so AssetsDir has to end with one. With the file
    // missing the field stays empty, and OK then asks for a sound.
    const QString sound = m_paths.AssetsDir + QStringLiteral("Sound/Alarm.wav");
    m_soundEdit->setText(QFileInfo(sound).isFile() ? sound : QString());
}

void TAlarmForm::LoadAlarm(TXMLAlarmInfoType &alarm)
{
    // A hand-edited alarm may hold unreadable values: show what can be read,
    // and propose the time now, every day and no custom day for the rest.
    const TAlarmRecord record = ReadAlarm(alarm);
    SetDateTime(record.Time.value_or(Clock().Now()));
    // Checked first, so that going to Once at the end is a change and runs its handler even in a
    // dialog that had Once checked before.
    m_regularlyRadio->setChecked(true);
    const TAlarmKind kind = record.Kind.value_or(TAlarmKind::EveryDay);
    switch (kind) {
    case TAlarmKind::Once:
    // A one-time alarm shares this case: its disabled group shows every day, ready for a switch to
    // Regularly.
    case TAlarmKind::EveryDay:
        m_everyDayRadio->setChecked(true);
        break;
    case TAlarmKind::Workdays:
        m_workdaysRadio->setChecked(true);
        break;
    case TAlarmKind::Weekend:
        m_weekendRadio->setChecked(true);
        break;
    case TAlarmKind::Custom:
        m_customRadio->setChecked(true);
        // After the radio, whose handler enables the boxes but leaves the ticks of the alarm shown
        // before.
        SetDays(record.Days);
        break;
    default:
        // Another number: the presets stay as they were.
        break;
    }
    if (kind != TAlarmKind::Once)
        m_regularlyRadio->setChecked(true);
    else
        m_onceRadio->setChecked(true);
    m_titleEdit->setText(record.Title);
    m_soundEdit->setText(record.Sound);
}

// Keeping a snooze depends on the time being unchanged: with time and snooze both at 07:05, a
// one-time alarm saved as loaded keeps its snooze, while 08:00 drops it. A recurring alarm's
// snooze is left alone here.
void TAlarmForm::SaveAlarm(TXMLAlarmInfoType &alarm)
{
    // A one-time alarm's snooze is its time: one given another time is no
    // longer snoozed.
    if (m_onceRadio->isChecked() && ReadSnoozedUntil(alarm) != std::optional(m_dateTime))
        SetSnoozedUntil(alarm, std::nullopt);
    alarm.SetTitle(m_titleEdit->text());
    alarm.SetTime(m_dateTime);
    alarm.SetSound(m_soundEdit->text());
    TAlarmKind kind = TAlarmKind::Custom;
    if (m_onceRadio->isChecked())
        kind = TAlarmKind::Once;
    else if (m_everyDayRadio->isChecked())
        kind = TAlarmKind::EveryDay;
    else if (m_workdaysRadio->isChecked())
        kind = TAlarmKind::Workdays;
    else if (m_weekendRadio->isChecked())
        kind = TAlarmKind::Weekend;
    const IXMLOccurenceType occurence = alarm.Occurence();
    occurence->SetKind(static_cast<int>(kind));
    // Written for every kind: a preset stores the days PresetClick ticked, a one-time alarm
    // whatever the disabled boxes hold.
    SetAlarmDays(alarm, Days());
}

void TAlarmForm::OkButtonClick()
{
    if (m_titleEdit->text().isEmpty()) {
        ShowMessage(tr("You have to enter a title!"));
        return;
    }
    if (m_soundEdit->text().isEmpty()) {
        ShowMessage(tr("You have to specify a sound to play when the alarm is due!"));
        return;
    }
    // False for a folder as well, and for a loaded alarm whose file has gone since, which then
    // needs another sound before OK works.
    if (!QFileInfo(m_soundEdit->text()).isFile()) {
        ShowMessage(tr("The sound file you have entered does not exist!"));
        return;
    }
    accept();
}

void TAlarmForm::RingButtonClick()
{
    const QString path = m_chooseFile(this, m_soundEdit->text());
    if (!path.isEmpty())
        m_soundEdit->setText(QFileInfo(path).absoluteFilePath());
}

void TAlarmForm::ShowMessage(const QString &text)
{
    // Not waited for: the dialog stays open behind the box with everything as entered.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Alarm"), text, QMessageBox::Ok, this);
    // open returns at once, so the box lives on the heap and frees itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
