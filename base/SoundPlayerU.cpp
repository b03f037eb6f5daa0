#include "base/SoundPlayerU.h"

#include <QFileInfo>

QString SoundFileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    for (qsizetype i = dot + 1; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('/'))
            return QString();
    }
    return path.mid(dot);
}

bool IsPlayableSoundPath(const QString &path)
{
    const QString ext = SoundFileExtension(path);
    return ext.compare(QLatin1String(".wav"), Qt::CaseInsensitive) == 0 ||
           ext.compare(QLatin1String(".mp3"), Qt::CaseInsensitive) == 0;
}

TSoundPlayer::TSoundPlayer(QObject *parent)
    : QObject(parent)
{}

void TSoundPlayer::SetBackend(TSoundBackend *backend)
{
    if (m_backend)
        disconnect(m_backend, nullptr, this, nullptr);
    m_backend = backend;
    m_playing = false;
    m_held.clear();
    if (m_backend) {
        connect(m_backend, &TSoundBackend::Ended, this, &TSoundPlayer::OnEnded);
        connect(m_backend, &TSoundBackend::Failed, this, &TSoundPlayer::OnFailed);
        connect(m_backend, &TSoundBackend::Notice, this, &TSoundPlayer::Notice);
        connect(m_backend, &TSoundBackend::Notice, this, &TSoundPlayer::ProblemReported);
    }
    StartNext();
}

void TSoundPlayer::PlaySoundFile(const QString &path, TRequest request, const QString &fallback)
{
    if (!IsPlayableSoundPath(path))
        return;
    if (request == TRequest::UnlessPending) {
        for (const TQueued &q : m_queue)
            if (q.Path == path)
                return;
    }
    Enqueue({path, request, fallback});
    StartNext();
}

void TSoundPlayer::Enqueue(TQueued request)
{
    // Alarms go before ticks, ticks before strikes; equals keep their order.
    const auto rank = [](TRequest r) {
        return r == TRequest::Alarm ? 0 : r == TRequest::UnlessPending ? 1 : 2;
    };
    auto at = m_queue.begin();
    while (at != m_queue.end() && rank(at->Request) <= rank(request.Request))
        ++at;
    m_queue.insert(at, std::move(request));
}

bool TSoundPlayer::ReplayHeld()
{
    if (m_playing || !m_queue.empty() || m_held.isEmpty() || !m_backend || m_starting)
        return false;
    m_playing = true;
    m_current = m_held;
    m_currentFallback.clear();
    m_currentRequest = TRequest::Alarm;
    m_starting = true;
    m_backend->Restart();
    m_starting = false;
    // A replay that failed at once may have left requests to start.
    StartNext();
    return true;
}

bool TSoundPlayer::Repeat(const QString &path)
{
    if (!m_backend || m_starting || !IsPlayableSoundPath(path))
        return false;
    // One alarm pass at a time; a tick or a strike that plays holds it for
    // that one sound only.
    if (m_playing && m_currentRequest == TRequest::Alarm)
        return false;
    for (const TQueued &q : m_queue)
        if (q.Request == TRequest::Alarm)
            return false;
    if (!m_playing && m_queue.empty() && path == m_held)
        return ReplayHeld();
    PlaySoundFile(path, TRequest::Alarm);
    return true;
}

QString TSoundPlayer::CheckFile(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return tr("The sound file \"%1\" does not exist.").arg(path);
    // Directories, fifos and devices would stall or confuse the decoder.
    if (!info.isFile() || !info.isReadable())
        return tr("\"%1\" is not a sound file that can be played.").arg(path);
    return QString();
}

void TSoundPlayer::StartNext()
{
    // Failures reported while a start runs come back here through OnFailed; the
    // loop, not recursion, moves on to the next request.
    if (m_starting || !m_backend)
        return;
    m_starting = true;
    while (!m_playing && !m_queue.empty()) {
        TQueued next = std::move(m_queue.front());
        m_queue.pop_front();
        m_current = next.Path;
        m_currentFallback = next.Fallback;
        m_currentRequest = next.Request;
        const QString problem = CheckFile(next.Path);
        if (!problem.isEmpty()) {
            m_playing = true; // so the failure ends it like any other sound
            OnFailed(problem);
            continue;
        }
        m_playing = true;
        m_held = next.Path;
        m_backend->Start(next.Path);
    }
    m_starting = false;
}

void TSoundPlayer::OnEnded()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_failedPaths.remove(m_current);
    StartNext();
}

void TSoundPlayer::OnFailed(const QString &message)
{
    if (!m_playing)
        return;
    m_playing = false;
    m_held.clear();
    const QString path = m_current;
    if (!m_currentFallback.isEmpty() && m_currentFallback != path)
        m_queue.push_front({m_currentFallback, m_currentRequest, QString()});
    m_currentFallback.clear();
    // A tick comes every second: its failure is told once, not every time.
    const bool repeated =
        m_currentRequest == TRequest::UnlessPending && m_failedPaths.contains(path);
    if (m_currentRequest == TRequest::UnlessPending)
        m_failedPaths.insert(path);
    if (!repeated) {
        Q_EMIT SoundFailed(path, message);
        Q_EMIT ProblemReported(tr("The sound \"%1\" could not be played: %2")
                                   .arg(QFileInfo(path).fileName(), message));
    }
    StartNext();
}
