/*
 * Builds the time sync page and carries state between the engine, the document's schedule settings
 * and the widgets. Requests leave by two routes, the buttons and CheckSyncSchedule, and
 * m_scheduleAsked remembers which one was last, because the status text and SyncFailed treat the
 * two differently. The engine's results come back as signals that adjust m_retryGate, which the
 * next schedule check then consults. The clocks and status are polled instead: UpdateSyncClocks
 * draws them from the engine's current values, and MsUntilClocksChange compares the drawn texts
 * with the present time to tell when drawing is next needed.
 */
#include "timesync/TimeSyncPageF.h"

#include "base/ClockU.h"
#include "base/components/LcdDisplayF.h"
#include "base/components/WindowHelpersF.h"
#include "timesync/DesktopSettingsU.h"
#include "timesync/NetworkWatchU.h"
#include "timesync/SyncLinkLabelF.h"
#include "timesync/SyncStripF.h"
#include "timesync/TimeSyncU.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor Navy(0x00, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Cream(0xFF, 0xFB, 0xF0);

QString UnknownTimeText()
{
    return QStringLiteral("- - : - - : - -");
}

// The user's long time format without the zone name, which Qt adds to it but
// which does not belong on a clock display.
QString LongTimeFormat()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Takes the spaces around the zone along with it: "HH:mm:ss t" becomes "HH:mm:ss", and
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return format.trimmed();
}

QString TimeText(TDateTime value, const QString &format)
{
    return QLocale::system().toString(TimeOf(value), format);
}

// The conversion to pixels is integer arithmetic that drops the fraction: 22 points give 88 / 3 =
// 29, and 16 points give 64 / 3 = 21.
TLcdDisplay *DisplayLabel(const char *name, const QString &text, const QColor &color, int pointSize,
                          QWidget *parent)
{
    // Points at the screen's 96 dots per inch: the size the display asks for.
    auto *label = new TLcdDisplay(text, pointSize * 4 / 3, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QLabel *WrappingLabel(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

// Two of the engine's signals are connected here; OnSynchronized is not, so the page's user has to
// lead it to SyncCompleted. The time format is fixed at this point and stays the same for the
// page's life.
TTimeSyncPage::TTimeSyncPage(TTimeSync &engine, TXMLConfigType &document, const QString &assetsDir,
                             QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_document(document)
    , m_timeFormat(LongTimeFormat())
{
    setObjectName(QStringLiteral("TimeSyncPageContent"));

    auto *yourTime = new QGroupBox(tr(" Your time "), this);
    m_crTime = DisplayLabel("CrTimeLabel", QStringLiteral("00:00:00"), Navy, 22, yourTime);
    auto *yourLayout = new QVBoxLayout(yourTime);
    yourLayout->addWidget(m_crTime);
    yourLayout->addWidget(new QLabel(QString(), yourTime));

    auto *realTime = new QGroupBox(tr(" Real time "), this);
    m_realTime = DisplayLabel("RealTimeLabel", UnknownTimeText(), Navy, 22, realTime);
    m_realTimeInfo = new QLabel(realTime);
    m_realTimeInfo->setObjectName(QStringLiteral("RealTimeInfoLabel"));
    m_realTimeInfo->setAlignment(Qt::AlignCenter);
    m_realTimeInfo->setToolTip(
        tr("Round-trip delay to the time server and the server's distance from its reference "
           "clock (stratum)"));
    auto *realLayout = new QVBoxLayout(realTime);
    realLayout->addWidget(m_realTime);
    realLayout->addWidget(m_realTimeInfo);

    m_getTime = new QPushButton(tr("&Get Time"), this);
    m_getTime->setObjectName(QStringLiteral("GetTimeButton"));
    m_getTime->setToolTip(tr("Click to get the current time (this does not synchronize)"));
    m_sync = new QPushButton(tr("S&ynchronize"), this);
    m_sync->setObjectName(QStringLiteral("SyncButton"));
    m_sync->setToolTip(tr("Synchronize your PC's clock. Internet connection needed."));
    connect(m_getTime, &QPushButton::clicked, this, &TTimeSyncPage::GetTimeButtonClick);
    connect(m_sync, &QPushButton::clicked, this, &TTimeSyncPage::SyncButtonClick);
    connect(&m_engine, &TTimeSync::OnClockNotSet, this, &TTimeSyncPage::ClockNotSet);
    connect(&m_engine, &TTimeSync::OnFailed, this, &TTimeSyncPage::SyncFailed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_getTime);
    buttons->addSpacing(12);
    buttons->addWidget(m_sync);
    buttons->addStretch();
    // Stays hidden until SetSystemSync brings a state other than Off.
    m_systemSync = WrappingLabel("SystemSyncLabel", QString(), this);
    m_systemSync->setAlignment(Qt::AlignCenter);
    m_systemSync->hide();

    auto *attention = new QGroupBox(tr("Attention"), this);
    auto *label20 = WrappingLabel(
        "Label20",
        tr("Time Synchronization depends on the Time Zone currently selected for your PC. If it "
           "is not set correctly the synchronization will not work properly."),
        attention);
    auto *label23 = new TSyncLinkLabel(tr("Change Time Zone Now"), attention);
    label23->setObjectName(QStringLiteral("Label23"));
    auto *label25 = WrappingLabel(
        "Label25",
        tr("You need a connection to Internet in order to perform time synchronization."),
        attention);
    auto *label26 = new TSyncLinkLabel(tr("Connect Now"), attention);
    label26->setObjectName(QStringLiteral("Label26"));
    connect(label23, &TSyncLinkLabel::Clicked, this, &TTimeSyncPage::Label23Click);
    connect(label26, &TSyncLinkLabel::Clicked, this, &TTimeSyncPage::Label26Click);
    auto *attentionLayout = new QVBoxLayout(attention);
    attentionLayout->addWidget(label20);
    attentionLayout->addWidget(label23, 0, Qt::AlignRight);
    attentionLayout->addSpacing(6);
    attentionLayout->addWidget(label25);
    attentionLayout->addWidget(label26, 0, Qt::AlignRight);

    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(tr("Last time synchronized:"), this), 0, 0);
    m_lastSync = new QLabel(tr("Today"), this);
    m_lastSync->setObjectName(QStringLiteral("LastSyncLabel"));
    dates->addWidget(m_lastSync, 0, 1);
    dates->addWidget(new QLabel(tr("Next time for synchronization:"), this), 1, 0);
    m_nextSync = new QLabel(tr("Today"), this);
    m_nextSync->setObjectName(QStringLiteral("NextSyncLabel"));
    dates->addWidget(m_nextSync, 1, 1);
    QFont bold = m_lastSync->font();
    bold.setBold(true);
    m_lastSync->setFont(bold);
    m_nextSync->setFont(bold);
    // The empty third column takes the spare width, so each date stays next to its caption.
    dates->setColumnStretch(2, 1);

    auto *statusBox = new QGroupBox(tr(" Status "), this);
    m_status = DisplayLabel("SyncStatusLabel", QString(), Green, 16, statusBox);
    m_statusReason = WrappingLabel("SyncErrorLabel", QString(), statusBox);
    m_statusReason->setAlignment(Qt::AlignCenter);
    m_statusReason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_statusReason->hide();
    auto *aniShape = new QFrame(statusBox);
    aniShape->setObjectName(QStringLiteral("AniShape"));
    // The 2 extra pixels are the 1-pixel border on both sides; the strip is moved to (1, 1) below
    // to sit inside it.
    aniShape->setFixedSize(TSyncStrip::StripWidth + 2, TSyncStrip::StripHeight + 2);
    aniShape->setAutoFillBackground(true);
    QPalette shapePalette = aniShape->palette();
    shapePalette.setColor(QPalette::Window, Cream);
    aniShape->setPalette(shapePalette);
    // The selector is the object name set above, which keeps the border off the strip inside the
    // frame. Renaming one without the other loses the border.
    aniShape->setStyleSheet(QStringLiteral("#AniShape { background: %1; border: 1px solid %2; }")
                                .arg(Cream.name(), Navy.name()));
    m_strip = new TSyncStrip(aniShape);
    m_strip->setObjectName(QStringLiteral("SyncAni"));
    m_strip->move(1, 1);
    // The pattern picture is kept hidden; the strip draws a copy of it.
    auto *pattern = new QLabel(this);
    pattern->setObjectName(QStringLiteral("PAniImg"));
    pattern->setPixmap(ReadPngPixmap(assetsDir + QStringLiteral("SyncStrip.png")));
    pattern->hide();
    m_strip->SetPattern(pattern->pixmap());
    m_strip->hide();
    auto *statusLayout = new QVBoxLayout(statusBox);
    statusLayout->addWidget(m_status);
    statusLayout->addWidget(m_statusReason);
    statusLayout->addWidget(aniShape, 0, Qt::AlignHCenter);

    auto *clocks = new QHBoxLayout;
    clocks->addWidget(yourTime, 1);
    clocks->addWidget(realTime, 1);
    auto *lower = new QHBoxLayout;
    auto *lowerLeft = new QVBoxLayout;
    lowerLeft->addLayout(dates);
    lowerLeft->addWidget(statusBox);
    lowerLeft->addStretch();
    lower->addLayout(lowerLeft, 1);
    lower->addWidget(attention, 1, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(clocks);
    layout->addLayout(buttons);
    layout->addWidget(m_systemSync);
    layout->addSpacing(6);
    layout->addLayout(lower);
    layout->addStretch();
}

void TTimeSyncPage::UpdateSyncClocks()
{
    // One snapshot serves the whole redraw, so the status, the error text and the network flag
    // belong together even if the worker changes them meanwhile.
    const TSyncDetails details = m_engine.Details();
    m_strip->setVisible(details.Status == TSyncStatus::Started);
    // Nobody asked yet: an offline start is no error, only a wait.
    const bool waiting =
        details.Status == TSyncStatus::Error && details.NoNetwork && m_scheduleAsked;
    m_status->setText(waiting ? tr("Not synchronised yet (no network)")
                              : SyncStatusText(details.Status));
    QString reason = details.Status == TSyncStatus::Error ? details.LastError : QString();
    if (waiting) {
        // TDateTime counts in days, so the milliseconds are divided as a double: a wait of 30000
        // ms adds about 0.00035 day.
        const TDateTime retry = Clock().Now() + double(m_retryGate.MsUntilPass()) / MSecsPerDay;
        reason = tr("Brisken tries again at %1.")
                     .arg(QLocale().toString(TimeOf(retry), QLocale::ShortFormat));
    }
    m_status->setToolTip(reason);
    // An unchanged reason leaves the label alone, so text the user has selected with the mouse
    // stays selected through the repeated calls.
    if (m_statusReason->text() != reason)
        m_statusReason->setText(reason);
    m_statusReason->setVisible(!reason.isEmpty());

    const TDateTime now = Clock().Now();
    m_crTime->setText(TimeText(now, m_timeFormat));
    const double offset = m_engine.ClockOffset();
    // Comparing doubles exactly is fine here, because the marker is stored and loaded without any
    // arithmetic on it.
    if (offset == OffsetUnknown) {
        m_realTime->setText(UnknownTimeText());
        m_realTimeInfo->clear();
        return;
    }
    // The offset is the computer's clock minus the real time, hence the subtraction: with the
    // computer 2 s ahead, 12:00:05 here is shown as 12:00:03 there.
    m_realTime->setText(TimeText(now - offset, m_timeFormat));
    // The snapshot is older than the offset just read, so during the very first answer the offset
    // can be known while the stratum is still -1. The delay is rounded to the nearest millisecond:
    // 1499 us shows as 1 ms, 1500 us as 2 ms.
    if (details.Stratum > 0) {
        // Whole milliseconds: the computer's clock is read to the millisecond.
        const std::int64_t delayMs = (details.DelayUs + 500) / 1000;
        m_realTimeInfo->setText(
            tr("Delay %1 ms, stratum %2")
                .arg(QString::number(delayMs), QString::number(details.Stratum)));
    }
}

qint64 TTimeSyncPage::MsUntilClocksChange() const
{
    const qint64 nowMs = Clock().UtcMSecs();
    const TDateTime now = Clock().Now();
    // Compares with the text on the label, not with a remembered time, so a late redraw and a
    // clock that was set are both noticed.
    if (m_crTime->text() != TimeText(now, m_timeFormat))
        return 0;
    // The result runs from 1 to 1000 and is never 0, which is kept for "redraw now": 1250 gives
    // 750 and 2000 gives 1000. The second modulo serves negative values: -300 becomes 700 and so
    // gives 300.
    const auto untilNextSecond = [](qint64 ms) { return 1000 - (ms % 1000 + 1000) % 1000; };
    qint64 in = untilNextSecond(nowMs);
    // The real time changes its second at another moment than the computer's clock, so the nearer
    // one counts. With the computer 250 ms ahead and its clock 100 ms into a second, the real time
    // is 850 ms into its own: 150 ms remain there against 900 ms here.
    const double offset = m_engine.ClockOffset();
    if (offset != OffsetUnknown) {
        if (m_realTime->text() != TimeText(now - offset, m_timeFormat))
            return 0;
        in = std::min(in, untilNextSecond(nowMs - std::llround(offset * MSecsPerDay)));
    }
    return in;
}

bool TTimeSyncPage::StripShown() const
{
    // Asks whether the strip would show if the page did, so the answer holds while the page itself
    // is hidden. AnimateSyncStrip uses isVisible, which also needs the page on screen.
    return m_strip->isVisibleTo(this);
}

void TTimeSyncPage::AnimateSyncStrip()
{
    if (!m_strip->isVisible())
        return;
    m_strip->Step();
}

void TTimeSyncPage::CheckSyncSchedule()
{
    const IXMLTimeSyncType settings = m_document.TimeSync();
    // The leading :: reaches the free function; without it the member of the same name would be
    // found. The settings are read anew at each check, so an edit in the document counts from the
    // next one.
    const TSyncScheduleState state =
        ::CheckSyncSchedule(ReadSyncSettings(*settings), m_engine, m_retryGate);
    // Set here but never cleared: later checks that ask for nothing may run while the scheduled
    // request is still under way, and SyncFailed needs the flag then. The engine queues its
    // failure signal, so it cannot arrive before this line.
    if (state.Asked)
        m_scheduleAsked = true;
    m_lastSync->setText(state.LastText);
    m_nextSync->setText(state.NextText);
}

qint64 TTimeSyncPage::MsUntilSyncCheck() const
{
    // Must get the same settings and gate as CheckSyncSchedule, or the caller would wake at a
    // moment when the check has nothing to do.
    return ::MsUntilSyncCheck(ReadSyncSettings(*m_document.TimeSync()), m_engine.SystemKeepsTime(),
                              m_retryGate);
}

void TTimeSyncPage::SyncCompleted()
{
    // Applies to a success from the button as well as from the schedule. A Synchronize that only
    // measured does not come here, since the engine emits OnSynchronized only after setting the
    // clock.
    const IXMLTimeSyncType settings = m_document.TimeSync();
    ::SyncCompleted(*settings);
    m_retryGate.Succeeded();
}

void TTimeSyncPage::ClockNotSet()
{
    // Does not look at m_scheduleAsked: a refusal after a button press holds the schedule back
    // too.
    const IXMLTimeSyncType settings = m_document.TimeSync();
    m_retryGate.Hold(SyncHoldMs(ReadSyncSettings(*settings).Frequency));
}

void TTimeSyncPage::SyncFailed(bool noNetwork)
{
    // A failed button request leaves the gate and the network watch as they were; the user sees
    // the error and can press again.
    if (!m_scheduleAsked)
        return;
    m_retryGate.Failed(SyncHoldMs(ReadSyncSettings(*m_document.TimeSync()).Frequency));
    if (noNetwork) {
        // Created at the first failure for lack of a network and then kept, so Online is connected
        // just once. The page owns it as its parent.
        if (!m_network) {
            m_network = new TNetworkWatch(this);
            connect(m_network, &TNetworkWatch::Online, this, &TTimeSyncPage::NetworkMayBeBack);
        }
        m_network->Start();
    }
    // Comes after the gate was changed, so a listener that calls MsUntilSyncCheck gets the new
    // moment.
    Q_EMIT ScheduleChanged();
}

void TTimeSyncPage::NetworkMayBeBack()
{
    // With no failure recorded there is no attempt to bring forward, so the gate keeps its state
    // and nobody is told.
    if (m_retryGate.Failures() == 0)
        return;
    // Sends no request itself: it resets the gate and then announces the change, and the request
    // comes from the next CheckSyncSchedule.
    m_retryGate.Reset();
    Q_EMIT ScheduleChanged();
}

void TTimeSyncPage::SetSystemSync(TSystemSync state)
{
    // NotSynchronized counts as well: a service that is on but has not reached a server still owns
    // the clock. The engine reads this flag after the server has answered, so it also affects a
    // Synchronize already running.
    m_engine.SetSystemKeepsTime(state != TSystemSync::Off);
    m_systemSync->setText(SystemSyncText(state));
    m_systemSync->setVisible(state != TSystemSync::Off);
}

void TTimeSyncPage::GetTimeButtonClick()
{
    // Cleared before the request is posted, so that a failure is shown as a plain error with its
    // text and does not space out the schedule.
    m_scheduleAsked = false;
    m_engine.RequestGetTime();
}

void TTimeSyncPage::SyncButtonClick()
{
    // The flag is cleared for the same reason as in GetTimeButtonClick; a success still reaches
    // SyncCompleted and is recorded.
    m_scheduleAsked = false;
    m_engine.RequestSynchronize();
}

void TTimeSyncPage::Label23Click()
{
    // The page only reports the problem by signal; showing the text is left to the listener.
    if (!StartFirstSettingsCommand(DateTimeSettingsCommands()))
        Q_EMIT ProblemReported(
            tr("No program to change the time zone was found; use your desktop's settings."));
}

void TTimeSyncPage::Label26Click()
{
    if (!StartFirstSettingsCommand(NetworkSettingsCommands()))
        Q_EMIT ProblemReported(
            tr("No program to set up the network was found; use your desktop's settings."));
}
