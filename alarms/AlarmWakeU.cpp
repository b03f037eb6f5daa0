/*
 * Has a suspended computer wake shortly before the next alarm. TAlarmWake asks a factory for
 * wakers in order of preference, keeps the first whose Start succeeds and hands it a wake second
 * whenever Follow works out a different one. One waker talks to a child process in text lines, the
 * other to a D-Bus service through asynchronous calls. A waker that fails later stores its reason
 * and emits Lost, upon which TAlarmWake drops it. Follow may come before SetEnabled: the moment is
 * remembered and armed once a waker runs.
 */
#include "alarms/AlarmWakeU.h"

#include "base/ClockU.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWake, "brisken.wake", QtWarningMsg)

namespace {

// The helper answers at once; a start that takes longer has gone wrong.
constexpr int HelperAnswerMs = 3000;

// The service name serves as the interface name too in the calls below.
const QString KdeService = QStringLiteral("org.kde.Solid.PowerManagement");
const QString KdePath = QStringLiteral("/org/kde/Solid/PowerManagement");
// Where KDE's power manager reports the wake-up back; nothing needs that call.
const QString KdeCallbackPath = QStringLiteral("/io/github/brisken/Brisken/Wake");

// Consulted at each PlatformWakers call, so a change reaches only wakers made afterwards.
TWakerFactory g_platformOverride;

} // namespace

// ---- The helper ----

THelperWaker::THelperWaker(QString helperPath, QObject *parent)
    : TWaker(parent)
    , m_path(std::move(helperPath))
{}

THelperWaker::~THelperWaker()
{
    // Disconnected first, or the end of the process brought about here would emit Lost from a
    // waker being destroyed.
    m_process.disconnect(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input ends it, and its timer with it.
    m_process.closeWriteChannel();
    // The helper gets a second to end by itself. After a kill, the second wait collects the
    // process before QProcess is destroyed.
    if (!m_process.waitForFinished(1000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

QString THelperWaker::DefaultPath()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/../libexec/brisken/brisken-wake");
}

QString THelperWaker::Description() const
{
    return tr("the alarm timer of the helper brisken-wake");
}

// Blocks until the helper's first line arrives or a wait runs out. Only a helper that answered
// "ready" is watched by signals; in the other cases the process is ended here and m_problem says
// why.
bool THelperWaker::Start()
{
    // False for a missing file as well, so one test covers both cases.
    if (!QFileInfo(m_path).isExecutable()) {
        m_problem = tr("The helper brisken-wake is not installed.");
        return false;
    }
    m_process.setProgram(m_path);
    // The helper's error output goes to this program's own, which leaves standard output to the
    // answers alone.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QIODevice::ReadWrite);
    QByteArray first;
    if (m_process.waitForStarted(HelperAnswerMs)) {
        // A line may arrive in pieces, so reading goes on until a line break is there. Each wait
        // has its own time limit.
        while (!first.contains('\n') && m_process.waitForReadyRead(HelperAnswerMs))
            first += m_process.readAll();
    }
    // Without a line break indexOf gives -1 and left(-1) is empty, which is reported below as no
    // answer.
    const QByteArray answer = first.left(first.indexOf('\n'));
    if (answer != "ready") {
        // mid(12) cuts off "unavailable " (eleven letters and a space), so "unavailable xyz" shows
        // the user "xyz".
        m_problem =
            answer == "unavailable no-capability"
                ? tr("The helper brisken-wake lacks the capability to wake the computer "
                     "(CAP_WAKE_ALARM), which the package gives it when installed.")
                : tr("The helper brisken-wake cannot set an alarm timer (%1).")
                      .arg(answer.isEmpty() ? tr("no answer") : QString::fromUtf8(answer.mid(12)));
        m_process.kill();
        m_process.waitForFinished(1000);
        return false;
    }
    // Whatever came in behind the first line belongs to later answers and is kept for ReadAnswers.
    m_pending = first.mid(first.indexOf('\n') + 1);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &THelperWaker::ReadAnswers);
    // Connected only after the handshake, so a failed start returns false without also emitting
    // Lost.
    connect(&m_process, &QProcess::finished, this, [this] {
        m_problem = tr("The helper brisken-wake ended.");
        Q_EMIT Lost();
    });
    return true;
}

// A line for a helper that has ended is dropped; its end is reported through Lost.
void THelperWaker::Send(const QByteArray &line)
{
    if (m_process.state() == QProcess::Running)
        m_process.write(line + '\n');
}

void THelperWaker::Arm(qint64 utcSeconds)
{
    Send("arm " + QByteArray::number(utcSeconds));
}

void THelperWaker::Clear()
{
    Send("clear");
}

void THelperWaker::ReadAnswers()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    // Only whole lines are taken. "refu" stays in m_pending until "sed" and the line break follow.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        // A moment refused was already past when it arrived: the next follow sets another.
        if (line == "refused")
            qCWarning(lcWake) << "the wake helper refused a moment";
    }
}

// ---- KDE's power manager ----

TKdePowerWaker::TKdePowerWaker(QDBusConnection bus, QObject *parent)
    : TWaker(parent)
    , m_bus(std::move(bus))
{}

TKdePowerWaker::~TKdePowerWaker()
{
    Clear();
}

QString TKdePowerWaker::Description() const
{
    return tr("KDE's power management");
}

// Only checks that the service is there. Whether it accepts a wake-up shows with the first Arm,
// whose refusal arrives later as Lost.
bool TKdePowerWaker::Start()
{
    if (!m_bus.isConnected() || !m_bus.interface() ||
        !m_bus.interface()->isServiceRegistered(KdeService)) {
        m_problem = tr("KDE's power management does not run in this session.");
        return false;
    }
    return true;
}

void TKdePowerWaker::Arm(qint64 utcSeconds)
{
    // The service gives each wake-up its own cookie, so the former one has to be taken back to
    // leave a single one set.
    Clear();
    QDBusMessage call = QDBusMessage::createMethodCall(KdeService, KdePath, KdeService,
                                                       QStringLiteral("scheduleWakeup"));
    call << m_bus.baseService() << QVariant::fromValue(QDBusObjectPath(KdeCallbackPath))
         << utcSeconds;
    const int generation = ++m_generation;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher *w) {
                // Deletion waits for the event loop, so the reply can still be read from the
                // watcher here.
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    m_problem = tr("KDE's power management refused the wake-up: %1")
                                    .arg(reply.error().message());
                    Q_EMIT Lost();
                    return;
                }
                // A stale reply still means that a wake-up was set, and its cookie is known only
                // now, so it is cleared at once.
                if (generation == m_generation)
                    m_cookie = reply.value();
                else // cleared or moved meanwhile
                    m_bus.asyncCall(QDBusMessage::createMethodCall(KdeService, KdePath, KdeService,
                                                                   QStringLiteral("clearWakeup"))
                                    << int(reply.value()));
            });
}

void TKdePowerWaker::Clear()
{
    // Counted up even without a cookie: an Arm may still await its reply, which must then count as
    // stale.
    ++m_generation;
    if (!m_cookie)
        return;
    m_bus.asyncCall(QDBusMessage::createMethodCall(KdeService, KdePath, KdeService,
                                                   QStringLiteral("clearWakeup"))
                    << int(*m_cookie));
    m_cookie.reset();
}

// ---- The wake-up for the next alarm ----

TAlarmWake::TAlarmWake(TWakerFactory candidates, QObject *parent)
    : QObject(parent)
    , m_candidates(std::move(candidates))
{}

TAlarmWake::~TAlarmWake() = default;

TWakers TAlarmWake::PlatformWakers()
{
    if (g_platformOverride)
        return g_platformOverride();
    TWakers wakers;
    wakers.push_back(std::make_unique<THelperWaker>(THelperWaker::DefaultPath()));
    wakers.push_back(std::make_unique<TKdePowerWaker>());
    return wakers;
}

void TAlarmWake::OverridePlatformWakers(TWakerFactory wakers)
{
    g_platformOverride = std::move(wakers);
}

// Candidates that fail or are not reached are destroyed with the temporary list. If none works,
// the reasons are joined into one text in the order tried.
bool TAlarmWake::StartFirstWorking()
{
    QStringList problems;
    for (std::unique_ptr<TWaker> &waker : m_candidates()) {
        if (!waker)
            continue;
        if (!waker->Start()) {
            problems << waker->Problem();
            continue;
        }
        // Queued because WakerLost destroys the waker, which must not happen while it is still
        // emitting the signal.
        connect(waker.get(), &TWaker::Lost, this, &TAlarmWake::WakerLost, Qt::QueuedConnection);
        m_waker = std::move(waker);
        m_works = true;
        m_description = m_waker->Description();
        m_problem.clear();
        return true;
    }
    m_works = false;
    m_description.clear();
    m_problem = problems.join(QLatin1Char(' '));
    return false;
}

// Switching off without a waker starts one briefly, so that Works and Problem are known, and drops
// it again. Switching on while a waker runs leaves it as it is.
void TAlarmWake::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled) {
        if (!m_waker && StartFirstWorking()) {
            // A new waker has nothing set, so the remembered moment must not pass for already
            // armed.
            m_armedAt.reset();
            Follow(m_next);
        }
    } else {
        if (m_waker)
            m_waker->Clear();
        else
            StartFirstWorking(); // only to know whether the option can work here
        m_waker.reset();
        m_armedAt.reset();
    }
    Q_EMIT StateChanged();
}

void TAlarmWake::Follow(std::optional<qint64> nextAlarmUtcMs)
{
    m_next = nextAlarmUtcMs;
    if (!m_waker)
        return;
    std::optional<qint64> target;
    if (nextAlarmUtcMs) {
        const qint64 now = Clock().UtcMSecs() / 1000;
        // Rounded up, so a wake-up set for the alarm itself does not come before it. An alarm at
        // 1000000500 ms gives second 1000001 and a target of 999881; if it is already 999900, the
        // target is 1000001.
        const qint64 alarm = (*nextAlarmUtcMs + 999) / 1000;
        // Within the lead the computer wakes for the alarm itself; an alarm
        // due now needs no wake-up.
        if (alarm - LeadSeconds > now)
            target = alarm - LeadSeconds;
        else if (alarm > now)
            target = alarm;
    }
    // Two empty values are equal too, so no needless Clear goes out. The same alarm can give a new
    // target once the lead has begun, and is then armed again.
    if (target == m_armedAt)
        return;
    m_armedAt = target;
    if (target)
        m_waker->Arm(*target);
    else
        m_waker->Clear();
}

void TAlarmWake::WakerLost()
{
    // The queued signal may arrive after SetEnabled has already dropped the waker.
    if (!m_waker)
        return;
    m_works = false;
    m_description.clear();
    // Copied before the reset, since the text lives in the waker. No other way is tried until
    // SetEnabled(true) runs again.
    m_problem = m_waker->Problem();
    m_waker.reset();
    m_armedAt.reset();
    Q_EMIT StateChanged();
}
