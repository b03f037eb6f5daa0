#include "stopwatch/StopwatchU.h"

#include "base/ClockU.h"

#include <array>

namespace {

constexpr qint64 MSecsPerHour = 3'600'000;
constexpr qint64 MSecsPerMinute = 60'000;

void PutTwoDigits(std::array<char16_t, 11> &text, std::size_t at, qint64 value)
{
    text[at] = static_cast<char16_t>(u'0' + value / 10);
    text[at + 1] = static_cast<char16_t>(u'0' + value % 10);
}

} // namespace

QString FormatStopwatchTime(qint64 elapsedMSecs)
{
    // The suspend-aware count never runs backwards, so a negative time can only come
    // from a caller's mistake; zero is the least surprising thing to show.
    const qint64 ms = elapsedMSecs < 0 ? 0 : elapsedMSecs;
    // Built by hand: this runs a hundred times a second while the display is live.
    std::array<char16_t, 11> text{u'0', u'0', u':', u'0', u'0', u':', u'0', u'0', u'.', u'0', u'0'};
    PutTwoDigits(text, 0, (ms / MSecsPerHour) % 24);
    PutTwoDigits(text, 3, (ms / MSecsPerMinute) % 60);
    PutTwoDigits(text, 6, (ms / 1000) % 60);
    PutTwoDigits(text, 9, (ms % 1000) / 10);
    return QString(reinterpret_cast<const QChar *>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

QString TStopwatch::ZeroText()
{
    return QStringLiteral("00:00:00.00");
}

qint64 TStopwatch::ElapsedMSecs() const
{
    return Clock().SuspendAwareMSecs() - m_startMono;
}

const QString &TStopwatch::Refresh()
{
    m_shownText = FormatStopwatchTime(ElapsedMSecs());
    return m_shownText;
}

void TStopwatch::StartTiming()
{
    if (Timing())
        return;
    if (m_shownText == ZeroText()) {
        m_startMoment = Clock().Now();
        m_startMono = Clock().SuspendAwareMSecs();
    } else {
        // Move the start forward by the pause so the count goes on from the shown time.
        m_startMoment += Clock().Now() - m_stopMoment;
        m_startMono += Clock().SuspendAwareMSecs() - m_stopMono;
    }
    m_state = TState::Live;
}

void TStopwatch::StopTiming()
{
    // One reading for both, so the count resumes exactly from the time shown.
    m_stopMono = Clock().SuspendAwareMSecs();
    m_stopMoment = Clock().Now();
    m_shownText = FormatStopwatchTime(m_stopMono - m_startMono);
    m_state = TState::Stopped;
}

void TStopwatch::ToggleLap()
{
    if (m_state == TState::Live)
        m_state = TState::Held;
    else if (m_state == TState::Held)
        m_state = TState::Live;
}

void TStopwatch::Reset()
{
    if (Timing())
        return;
    m_startMoment = Clock().Now();
    m_startMono = Clock().SuspendAwareMSecs();
    m_shownText = ZeroText();
}
