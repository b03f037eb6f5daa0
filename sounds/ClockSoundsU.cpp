#include "sounds/ClockSoundsU.h"

#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/SoundPlayerU.h"
#include "base/StatusU.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The hourly sound may start only this early in an hour (0.0005 h = 1.8 s) ...
constexpr double HourlyWindowHours = 0.0005;
// ... and not again within this many milliseconds of its last start.
constexpr std::uint32_t HourlyGuardMs = 10000;

} // namespace

int HourlyPlayCount(THourlySound kind, TDateTime now)
{
    if (kind == THourlySound::Ring)
        return 1;
    const double dayFraction = now - std::trunc(now);
    auto hour = static_cast<int>(std::lround(dayFraction * 24.0));
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    return hour;
}

QString ClockTickPath(const TDataPaths &paths)
{
    return paths.AssetsDir + QStringLiteral("Sound/ClockTick.wav");
}

TClockSounds::TClockSounds(TXMLConfigType &document, const TDataPaths &paths,
                           TStatusMessage &status, TSoundPlayer &player)
    : m_document(document)
    , m_paths(paths)
    , m_status(status)
    , m_player(player)
{}

TSoundSettings TClockSounds::Settings() const
{
    // Read at each step: the Sounds page writes the document at once.
    const IXMLSoundsType sounds = m_document.Sounds();
    return ReadSoundSettings(*sounds);
}

void TClockSounds::PlayClockTick()
{
    if (Settings().TickEverySecond)
        m_player.PlaySoundFile(ClockTickPath(m_paths), TSoundPlayer::TRequest::UnlessPending);
}

qint64 TClockSounds::MsUntilTick() const
{
    return Settings().TickEverySecond ? 0 : -1;
}

qint64 TClockSounds::MsUntilHour() const
{
    if (Settings().Hourly == THourlySound::None)
        return -1;
    // In local time: the hour of the wall clock, which a half-hour zone shifts.
    const qint64 localMs = DateTimeToMSecs(Clock().Now());
    const qint64 intoHour = ((localMs % 3'600'000) + 3'600'000) % 3'600'000;
    // Inside the hour's window the sound may still be due.
    constexpr qint64 windowMs = static_cast<qint64>(HourlyWindowHours * 3'600'000);
    return intoHour < windowMs ? 0 : 3'600'000 - intoHour;
}

void TClockSounds::CheckHourlySound()
{
    const TSoundSettings settings = Settings();
    if (settings.Hourly == THourlySound::None)
        return;
    const TDateTime now = Clock().Now();
    const double hours = now * 24.0;
    if (!(hours - std::trunc(hours) < HourlyWindowHours))
        return;
    const std::uint32_t tick = Clock().TickCount();
    if (static_cast<std::uint32_t>(tick - m_lastHourlySoundTick) <= HourlyGuardMs)
        return;
    m_lastHourlySoundTick = tick;
    m_status.Show(QCoreApplication::translate("TClockSounds", "For whom the bell tolls..."));
    const QString path = ResolveSoundPath(m_paths, settings.HourlyFile);
    const int plays = HourlyPlayCount(settings.Hourly, now);
    for (int i = 0; i < plays; ++i)
        m_player.PlaySoundFile(path);
}
