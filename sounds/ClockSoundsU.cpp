#include "sounds/ClockSoundsU.h"

#include "base/ClockU.h"
#include "base/DataPathsU.h"
#include "base/StatusU.h"
#include "config/ConfigU.h"
#include "base/SoundPlayerU.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace {

// The hourly sound may start only this early in an hour (0.0005 h = 1.8 s) ...
constexpr double HourlyWindowHours = 0.0005;
// ... and not again within this many milliseconds of its last start.
constexpr std::uint32_t HourlyGuardMs = 10000;

} // namespace

int HourlyPlayCount(int kind, TDateTime now)
{
    if (kind == 1)
        return 1;
    const double dayFraction = now - std::trunc(now);
    auto hour = static_cast<int>(std::lround(dayFraction * 24.0));
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    return hour;
}


QString ClockTickPath()
{
    return DataPaths().AssetsDir + QStringLiteral("Sound/ClockTick.wav");
}

void TClockSounds::PlayClockTick()
{
    if (ConfigRoot->Sounds()->TickEverySecond() != 0)
        SoundPlayer().PlaySoundFile(ClockTickPath(), TSoundPlayer::TRequest::UnlessPending);
}

void TClockSounds::CheckHourlySound()
{
    const auto hourly = ConfigRoot->Sounds()->SoundEveryHour();
    const int kind = hourly->Kind();
    if (kind == 0)
        return;
    const TDateTime now = Clock().Now();
    const double hours = now * 24.0;
    if (!(hours - std::trunc(hours) < HourlyWindowHours))
        return;
    const std::uint32_t tick = Clock().TickCount();
    if (static_cast<std::uint32_t>(tick - m_lastHourlySoundTick) <= HourlyGuardMs)
        return;
    m_lastHourlySoundTick = tick;
    ShowStatus(QCoreApplication::translate("TClockSounds", "For whom the bell tolls..."));
    const QString path = ResolveSoundPath(hourly->FilePath());
    const int plays = HourlyPlayCount(kind, now);
    for (int i = 0; i < plays; ++i)
        SoundPlayer().PlaySoundFile(path);
}

TClockSounds &ClockSounds()
{
    static TClockSounds sounds;
    return sounds;
}
