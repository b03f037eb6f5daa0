/*
 * Ties clock captions to zones and turns zone times into the texts and order that the user sees. A
 * caption leads to a clock of the document, and that clock's TimeZone leads to a record in the
 * zone list. The zone pointers handed out belong to the TRegistryTimeZones passed in and must not
 * outlive it. The functions keep no state of their own between calls, apart from one compiled
 * pattern.
 */
#include "worldtime/WorldClocksU.h"

#include "base/ClockU.h"
#include "worldtime/WorldClockRecordU.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <utility>

namespace {

// The context of this file's texts.
struct TWorldClockTexts {
    // Translations are looked up under this context name; changing it would detach the existing
    // ones.
    Q_DECLARE_TR_FUNCTIONS(TWorldClocks)
};

} // namespace

IXMLClockType ClockByCaption(TXMLWorldTimeType &worldTime, const QString &caption)
{
    for (const IXMLClockType &clock : worldTime.Items())
        if (ReadWorldClock(*clock).Caption == caption)
            return clock;
    return nullptr;
}

const TRegistryTimeZone *ZoneOfClockCaption(TXMLWorldTimeType &worldTime,
                                            const TRegistryTimeZones &zones, const QString &caption)
{
    const IXMLClockType clock = ClockByCaption(worldTime, caption);
    if (!clock)
        return nullptr;
    return zones.FindByKey(ReadWorldClock(*clock).TimeZone);
}

std::vector<const TRegistryTimeZone *> ZonesOfClockCaptions(TXMLWorldTimeType &worldTime,
                                                            const TRegistryTimeZones &zones,
                                                            const QStringList &captions)
{
    // The first clock with a caption wins, as in ClockByCaption.
    QHash<QString, QString> zoneByCaption;
    // Later clocks with a caption already seen are skipped, since insert() would overwrite the
    // first one's zone.
    for (const TWorldClockRecord &clock : ReadWorldClocks(worldTime))
        if (!zoneByCaption.contains(clock.Caption))
            zoneByCaption.insert(clock.Caption, clock.TimeZone);
    std::vector<const TRegistryTimeZone *> result;
    result.reserve(static_cast<size_t>(captions.size()));
    for (const QString &caption : captions) {
        const auto it = zoneByCaption.constFind(caption);
        // An unknown caption still adds a null, so result[i] belongs to captions[i] and callers
        // can index by row.
        result.push_back(it == zoneByCaption.constEnd() ? nullptr : zones.FindByKey(*it));
    }
    return result;
}

TDateTime ZoneTimeNow(const TRegistryTimeZone &zone)
{
    // UTC is the bridge between the two zones. With false, an hour that the autumn change repeats
    // on this computer is read as standard time.
    return ZoneTimeFromUTC(zone, UTCFromLocalTime(Clock().Now(), false));
}

QString ClockDifferenceText(TDateTime zoneTime, TDateTime hereTime, const QLocale &locale)
{
    // Times are in days, so 1440 makes minutes; rounding absorbs floating-point noise and small
    // gaps between two clock readings.
    const auto minutes = static_cast<qint64>(std::llround((zoneTime - hereTime) * 1440.0));
    QString difference;
    if (minutes == 0) {
        difference = TWorldClockTexts::tr("Same time");
    } else {
        // The sign is kept apart because -330 minutes must give "-5:30": whole is 330, split into
        // 5 and 30.
        const qint64 whole = std::llabs(minutes);
        const QString sign = minutes > 0 ? QStringLiteral("+") : QStringLiteral("-");
        const QString amount =
            whole % 60 == 0
                ? QString::number(whole / 60)
                : QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
        difference = TWorldClockTexts::tr("%1%2 h").arg(sign, amount);
    }
    // The day is compared by calendar date, not by hours: 23:00 here and 01:00 there is "Tomorrow"
    // at only +2 h.
    const QDate zoneDay = DateOf(zoneTime);
    const QDate hereDay = DateOf(hereTime);
    const qint64 days = hereDay.daysTo(zoneDay);
    if (days == 0)
        return difference;
    QString day;
    if (days == 1)
        day = TWorldClockTexts::tr("Tomorrow");
    else if (days == -1)
        day = TWorldClockTexts::tr("Yesterday");
    else
        day = locale.toString(zoneDay, QLocale::ShortFormat);
    return TWorldClockTexts::tr("%1, %2").arg(day, difference);
}

QString ReadableZoneName(const QString &keyName, const QLocale &locale)
{
    QString place = keyName;
    place.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QTimeZone zone(keyName.toUtf8());
    // A key that Qt does not know still gets a readable text: its own name with spaces for
    // underscores.
    if (!zone.isValid())
        return place;
    const QString name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
    // Offsets only ("GMT-03:00", "UTC+12") say less than the place does.
    if (name.isEmpty() || name.startsWith(QLatin1String("GMT")) ||
        name.startsWith(QLatin1String("UTC")) || name == keyName)
        return place;
    return QStringLiteral("%1 (%2)").arg(name, place);
}

QString LongTimeFormat()
{
    return TimeFormatWithoutZone(QLocale::system().timeFormat(QLocale::LongFormat));
}

QString TimeFormatWithoutZone(const QString &format)
{
    // Matches "t" only as a word of its own, together with the spaces around it. The single space
    // put in its place keeps neighbouring fields apart, and trimming removes it at the ends:
    // "HH:mm:ss t" becomes "HH:mm:ss".
    static const QRegularExpression zoneField(QStringLiteral("\\s*\\bt+\\b\\s*"));
    QString result = format;
    result.replace(zoneField, QStringLiteral(" "));
    result = result.trimmed();
    return result.isEmpty() ? QStringLiteral("HH:mm:ss") : result;
}

std::vector<const TRegistryTimeZone *> ZonesByBias(const TRegistryTimeZones &zones)
{
    std::vector<const TRegistryTimeZone *> sorted;
    sorted.reserve(static_cast<size_t>(zones.Count()));
    for (int i = 0; i < zones.Count(); ++i)
        sorted.push_back(&zones.Items(i));
    // The plain exchange sort, on purpose: it decides where equal biases end up.
    const size_t n = sorted.size();
    // Equal biases do not keep their order: A(0), B(0), C(60) becomes C, B, A, because C changes
    // places with A. A stable sort would give C, A, B.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (sorted[j]->Info.Bias > sorted[i]->Info.Bias)
                std::swap(sorted[i], sorted[j]);
    return sorted;
}
