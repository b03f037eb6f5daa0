/*
 * Turns the document's sounds element into a plain settings struct, field by field.
 */
#include "sounds/SoundSettingsU.h"

#include "config/FieldReaderU.h"

TSoundSettings ReadSoundSettings(TXMLSoundsType &sounds, QString *firstError)
{
    // A default-built struct supplies the fallback values, so they follow the initialisers in the
    // header.
    const TSoundSettings d;
    TSoundSettings s;
    TFieldReader read;
    s.TickEverySecond = read.ReadFlag(sounds, &TXMLSoundsType::TickEverySecond, d.TickEverySecond);
    const IXMLSoundEveryHourType hourly = sounds.SoundEveryHour();
    s.Hourly = static_cast<THourlySound>(
        read.Read(*hourly, &TXMLSoundEveryHourType::Kind, static_cast<int>(d.Hourly)));
    s.HourlyFile = hourly->FilePath();
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return s;
}
