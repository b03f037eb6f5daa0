#include "alarms/AlarmShownF.h"

#include "base/ClockU.h"
#include "base/SoundPlayerU.h"
#include "base/components/WindowHelpersF.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The ringing window is an alert to a screen reader, which reads it out
/// when it appears, with its name and description.
class TAccessibleAlert : public QAccessibleWidget {
public:
    explicit TAccessibleAlert(QWidget *window)
        : QAccessibleWidget(window, QAccessible::AlertMessage)
    {}
};

QAccessibleInterface *AlertFactory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TAlarmShownForm *>(object))
        return new TAccessibleAlert(form);
    return nullptr;
}

} // namespace

TAlarmShownForm::TAlarmShownForm(TSoundPlayer &player, QWidget *placeOver)
    : TDialogFrame({tr("Alarm"), tr("Ring. Ring!"), QIcon(QStringLiteral(":/brisken/alarms.svg")),
                    QString()},
                   nullptr, nullptr)
    , m_player(player)
{
    setObjectName(QStringLiteral("AlarmShownForm"));
    static const bool installed = [] {
        QAccessible::installFactory(AlertFactory);
        return true;
    }();
    Q_UNUSED(installed)
    // It must be seen when it rings, above whatever else is open.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    SetPlaceOver(placeOver);

    auto *nowLabel = new QLabel(tr("The time now is:"), this);
    nowLabel->setAlignment(Qt::AlignCenter);

    m_crTimeLabel = new QLabel(QStringLiteral("00:00:00"), this);
    m_crTimeLabel->setObjectName(QStringLiteral("CrTimeLabel"));
    m_crTimeLabel->setAlignment(Qt::AlignCenter);
    QFont lcd(QStringLiteral("LCD"));
    lcd.setPixelSize(32);
    m_crTimeLabel->setFont(lcd);
    QPalette navy = m_crTimeLabel->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_crTimeLabel->setPalette(navy);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_statusLabel->font();
    bold.setPixelSize(19);
    bold.setBold(true);
    m_statusLabel->setFont(bold);
    QPalette red = m_statusLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_statusLabel->setPalette(red);
    // One line, clipped to the window rather than widening it.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Snooze at the left end, Stop at the right.
    m_snoozeButton = new QPushButton(tr("&Snooze"), this);
    m_snoozeButton->setObjectName(QStringLiteral("SnoozeButton"));
    m_stopButton = AddButton(tr("Stop"), QStringLiteral("StopButton"));
    m_stopButton->setDefault(true);
    ButtonRow()->insertWidget(0, m_snoozeButton);
    ButtonRow()->setContentsMargins(12, 0, 12, 0);
    setTabOrder(m_snoozeButton, m_stopButton);
    connect(m_snoozeButton, &QPushButton::clicked, this, &TAlarmShownForm::SnoozeButtonClick);
    connect(m_stopButton, &QPushButton::clicked, this, &TAlarmShownForm::StopButtonClick);

    SetBodyMargins({8, 8, 8, 12});
    SetBodySpacing(4);
    Body()->addWidget(nowLabel);
    Body()->addWidget(m_crTimeLabel);
    Body()->addWidget(m_statusLabel);
    Body()->addStretch();
    setFixedSize(313, 199);

    m_theTimer.setInterval(100);
    connect(&m_theTimer, &QTimer::timeout, this, &TAlarmShownForm::UpdateClock);
}

void TAlarmShownForm::SetTitle(const QString &title)
{
    // One line: a title wider than the window ends in an ellipsis; the tip shows it whole.
    const int room = width() - 16;
    m_statusLabel->setText(m_statusLabel->fontMetrics().elidedText(title, Qt::ElideRight, room));
    m_statusLabel->setToolTip(title);
    setAccessibleName(tr("Alarm: %1").arg(title));
}

void TAlarmShownForm::UpdateClock()
{
    const QString now = TimeOf(Clock().Now()).toString(QStringLiteral("HH:mm:ss"));
    if (m_crTimeLabel->text() != now)
        m_crTimeLabel->setText(now);
    if (!m_sound.isEmpty())
        m_player.Repeat(m_sound);
}

void TAlarmShownForm::showEvent(QShowEvent *event)
{
    TDialogFrame::showEvent(event);
    // Windows ringing at the same time stand one below the other, so that
    // each title and each pair of buttons can be seen and reached.
    int others = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && qobject_cast<TAlarmShownForm *>(w))
            ++others;
    if (others > 0) {
        const QRect area = WorkArea();
        const int step = frameGeometry().height() + 8;
        QPoint at = pos() + QPoint(0, step * others);
        if (area.isValid() && at.y() + step > area.bottom()) {
            // No room below: carry on from the top, a column further right.
            const int rows = std::max(1, area.height() / step);
            at = QPoint(pos().x() + 40 * (1 + others / rows), area.top() + step * (others % rows));
        }
        move(at);
        ClampToWorkArea(this);
    }
    setAccessibleDescription(
        tr("Rang at %1. Snooze or Stop it.")
            .arg(QLocale().toString(TimeOf(Clock().Now()), QLocale::ShortFormat)));
    m_snoozeButton->setFocus();
    m_theTimer.start();
}

void TAlarmShownForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        SnoozeButtonClick();
        return;
    }
    TDialogFrame::keyPressEvent(event);
}

void TAlarmShownForm::SnoozeButtonClick()
{
    m_snoozed = true;
    FormClose();
}

void TAlarmShownForm::StopButtonClick()
{
    m_snoozed = false;
    FormClose();
}

void TAlarmShownForm::reject()
{
    FormClose();
}

void TAlarmShownForm::FormClose()
{
    m_theTimer.stop();
    hide();
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT Closed(m_snoozed);
}

namespace {

/// The list's view of a ringing window; destroying it destroys the window.
class TAlarmShownView final : public TAlarmView {
public:
    explicit TAlarmShownView(TAlarmShownForm *form)
        : m_form(form)
    {}
    ~TAlarmShownView() override { delete m_form.data(); }

    void ShowRinging(const QString &title, const QString &sound) override
    {
        m_form->SetTitle(title);
        m_form->SetSound(sound);
        m_form->UpdateClock();
        m_form->show();
        m_form->raise();
        m_form->activateWindow();
    }
    void SetSound(const QString &sound) override { m_form->SetSound(sound); }

private:
    QPointer<TAlarmShownForm> m_form;
};

} // namespace

TAlarmViewFactory AlarmShownFormFactory(TAlarmList &ringing, TSoundPlayer &player,
                                        QWidget *placeOver)
{
    // The windows have no parent to take them along: close them before the application goes.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &ringing,
                     &TAlarmList::Clear);
    return [&player, over = QPointer<QWidget>(placeOver)](const IXMLAlarmInfoType &,
                                                          std::function<void(bool)> closed) {
        auto *form = new TAlarmShownForm(player, over);
        // Queued, and not in the window's own context: the list destroys the
        // window in `closed`, which must not happen inside the window's handlers.
        QObject::connect(
            form, &TAlarmShownForm::Closed, QCoreApplication::instance(),
            [closed = std::move(closed)](bool snoozed) { closed(snoozed); }, Qt::QueuedConnection);
        return std::make_unique<TAlarmShownView>(form);
    };
}
