#include "stopwatch/StopwatchF.h"

#include "stopwatch/DisplayImageF.h"
#include "stopwatch/LcdPainterF.h"

#include "base/ClockU.h"
#include "base/components/PageHeaderF.h"
#include "base/components/WindowHelpersF.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize ClientSize{281, 185};
constexpr QSize ImageSize{243, 46};
// Debian's seven-segment face is wider than the classic one: 40 px narrowed to
// 82 % fits the eight digits into the 239-pixel picture.
constexpr int DigitPixelSize = 40;
constexpr int DigitStretch = 82;
const QColor LitColor(255, 0, 0);
const QColor UnlitColor(72, 0, 0);

} // namespace

TStopwatchForm::TStopwatchForm(QWidget *placeOver)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_placeOver(placeOver)
{
    // The icon lives in this static library; nothing else would pull it in.
    Q_INIT_RESOURCE(Stopwatch);
    setObjectName(QStringLiteral("StopwatchForm"));
    setWindowTitle(tr("Stop Watch"));
    setWindowIcon(QIcon(QStringLiteral(":/stopwatch/Stopwatch.svg")));

    auto *header =
        new TPageHeader(tr("Stop Watch"), tr("Ready, Steady, Go!"), windowIcon(), QString(), this);
    header->setObjectName(QStringLiteral("StopwatchHeader"));
    // The stopwatch has no help topic of its own.
    header->HelpImage()->hide();

    // Never shown: it carries the digits' face and colour, as a label in a designer would.
    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    QFont digits(QStringLiteral("LCD"));
    digits.setPixelSize(DigitPixelSize);
    digits.setStretch(DigitStretch);
    m_timeLabel->setFont(digits);
    QPalette labelPalette = m_timeLabel->palette();
    labelPalette.setColor(QPalette::WindowText, LitColor);
    m_timeLabel->setPalette(labelPalette);
    m_timeLabel->hide();

    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("ThePanel"));
    m_image = new TDisplayImage(
        ImageSize,
        std::make_unique<TLcdPainter>(
            m_timeLabel->font(), m_timeLabel->palette().color(QPalette::WindowText), UnlitColor),
        panel);
    m_image->setObjectName(QStringLiteral("TheImage"));
    m_image->setAccessibleDescription(tr("Stop watch time"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(6, 6, 6, 6);
    panelLayout->addWidget(m_image, 0, Qt::AlignCenter);

    m_startButton = new QPushButton(tr("&Start"), this);
    m_startButton->setObjectName(QStringLiteral("StartButton"));
    m_startButton->setToolTip(tr("Start the timer"));
    m_lapButton = new QPushButton(tr("&Lap"), this);
    m_lapButton->setObjectName(QStringLiteral("LapButton"));
    m_lapButton->setToolTip(tr("Hold the current time but do not stop the timer"));
    m_resetButton = new QPushButton(tr("&Reset"), this);
    m_resetButton->setObjectName(QStringLiteral("ResetButton"));
    m_resetButton->setToolTip(tr("Reset the timer"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_lapButton);
    buttons->addWidget(m_resetButton);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(9, 6, 9, 9);
    body->setSpacing(8);
    body->addWidget(panel);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("StopwatchTimer"));
    m_timer->setInterval(TimerIntervalMs);

    connect(m_startButton, &QPushButton::clicked, this, &TStopwatchForm::StartButtonClick);
    connect(m_lapButton, &QPushButton::clicked, this, &TStopwatchForm::LapButtonClick);
    connect(m_resetButton, &QPushButton::clicked, this, &TStopwatchForm::ResetButtonClick);
    connect(m_timer, &QTimer::timeout, this, &TStopwatchForm::StopwatchTimerTimer);

    // The classic size, wider where the user's language needs more room for the buttons.
    setFixedSize(std::max(ClientSize.width(), sizeHint().width()), ClientSize.height());

    ShowText(m_stopwatch.ShownText());
    ApplyState();
}

TStopwatchForm::~TStopwatchForm() = default;

void TStopwatchForm::ShowStopwatch()
{
    if (!isVisible())
        show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

const QImage &TStopwatchForm::BackImage() const
{
    return m_image->Lcd().BackImage();
}

void TStopwatchForm::UpdateDisplay()
{
    ShowText(m_stopwatch.Refresh());
}

void TStopwatchForm::ShowText(const QString &text)
{
    m_image->SetText(text);
}

void TStopwatchForm::StartTiming()
{
    m_stopwatch.StartTiming();
    ApplyState();
    m_image->Announce();
}

void TStopwatchForm::StopTiming()
{
    m_stopwatch.StopTiming();
    ShowText(m_stopwatch.ShownText());
    ApplyState();
    m_image->Announce();
}

void TStopwatchForm::FormShow()
{
    StopTiming();
    m_stopwatch.Reset();
    ShowText(m_stopwatch.ShownText());
    CenterOver(this, m_placeOver);
}

void TStopwatchForm::StartButtonClick()
{
    if (m_stopwatch.Timing())
        StopTiming();
    else
        StartTiming();
}

void TStopwatchForm::LapButtonClick()
{
    m_stopwatch.ToggleLap();
    // Released: show the count at once rather than one interval later.
    if (m_stopwatch.State() == TStopwatch::TState::Live)
        UpdateDisplay();
    ApplyState();
    m_image->Announce();
}

void TStopwatchForm::ResetButtonClick()
{
    m_stopwatch.Reset();
    ShowText(m_stopwatch.ShownText());
    m_image->Announce();
}

void TStopwatchForm::StopwatchTimerTimer()
{
    UpdateDisplay();
}

int TStopwatchForm::FrameIntervalMs() const
{
    // Every 10 ms the hundredths change, but a frame between two of the
    // screen's would never be seen: the timer ticks once a refresh, which
    // saves the wake-ups too. The time shown is read from the clock each tick.
    const qreal refreshRate = screen() ? screen()->refreshRate() : 0;
    const int frameMs = refreshRate > 0 ? qRound(1000 / refreshRate) : 0;
    return std::max(TimerIntervalMs, frameMs);
}

void TStopwatchForm::ApplyState()
{
    const bool timing = m_stopwatch.Timing();
    m_startButton->setText(timing ? tr("&Stop") : tr("&Start"));
    m_lapButton->setEnabled(timing);
    m_resetButton->setEnabled(!timing);
    const bool redraw = m_stopwatch.State() == TStopwatch::TState::Live && OnScreen();
    if (redraw && !m_timer->isActive())
        m_timer->start(FrameIntervalMs());
    else if (!redraw)
        m_timer->stop();
}

bool TStopwatchForm::OnScreen() const
{
    return isVisible() && !isMinimized();
}

void TStopwatchForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show by the program is a new showing; one by the window system (restored
    // from minimised) only brings the live display back.
    if (event->spontaneous()) {
        if (m_stopwatch.State() == TStopwatch::TState::Live)
            UpdateDisplay();
        ApplyState();
        return;
    }
    FormShow();
}

void TStopwatchForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    m_timer->stop();
}

void TStopwatchForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        ApplyState();
}
