/*
 * Turns one status object into the text of the chosen form, and works out how it ages between two
 * readings. FormatStatus picks the form; the panel forms take a class from ClassOf that steers
 * PanelText, while the Waybar tooltip and the plain text share TextLines. StatusLater and
 * MsUntilShownChange serve a follower: the one advances the running sessions, the other tells when
 * the panel's minutes move on. A missing key does no harm: it reads as empty or zero, and for
 * program_running as true.
 */
#include "cli/StatusFormatU.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

QString Key(const char *name)
{
    return QString::fromLatin1(name);
}

// "07:30" from "2026-12-18T07:30:00+01:00": the local time as the program wrote it.
QString AlarmMoment(const QString &iso)
{
    // The text is cut, not parsed, so the reader's own time zone cannot shift it: ten characters
    // of date and the T are skipped and five kept. A text that ends before the time gives an empty
    // string.
    return iso.mid(11, 5);
}

QString SessionText(const QJsonObject &timer)
{
    return ShortDuration(timer.value(Key("session_seconds")).toInteger());
}

// What a panel shows in little room: the running timers, else the ringing
// alarm, else the next alarm's time.
QString PanelText(const QJsonObject &status, const QString &cls)
{
    const QJsonArray running = status.value(Key("running")).toArray();
    const QJsonArray ringing = status.value(Key("ringing")).toArray();
    // A ringing alarm goes before running timers. ClassOf gives this class only for a list that is
    // not empty, so first() has an element.
    if (cls == QLatin1String("ringing"))
        return QStringLiteral("⏰ ") + ringing.first().toObject().value(Key("title")).toString();
    if (!running.isEmpty()) {
        const QJsonObject first = running.first().toObject();
        // ShortDuration ends in a colon and two digits, so chopping three characters leaves hours
        // and minutes: "1:05:09" becomes "1:05".
        QString text = first.value(Key("title")).toString() + QLatin1Char(' ') +
                       ShortDuration(first.value(Key("session_seconds")).toInteger()).chopped(3);
        // Only the first timer is named and the rest are counted: three running timers end in "
        // +2".
        if (running.size() > 1)
            text += QStringLiteral(" +%1").arg(running.size() - 1);
        return text;
    }
    const QJsonValue next = status.value(Key("next_alarm"));
    if (next.isObject())
        return QStringLiteral("⏰ ") + AlarmMoment(next.toObject().value(Key("at")).toString());
    return QString();
}

QString ClassOf(const QJsonObject &status)
{
    // This test comes first because a saved file may still list running timers, and those must not
    // be shown as live.
    if (!status.value(Key("program_running")).toBool(true))
        return QStringLiteral("stopped");
    if (!status.value(Key("ringing")).toArray().isEmpty())
        return QStringLiteral("ringing");
    if (!status.value(Key("running")).toArray().isEmpty())
        return QStringLiteral("running");
    return QStringLiteral("idle");
}

QStringList TextLines(const QJsonObject &status)
{
    QStringList lines;
    if (!status.value(Key("program_running")).toBool(true))
        lines << QStringLiteral("Brisken is not running; as it last saved the data:");
    for (const QJsonValue &v : status.value(Key("running")).toArray()) {
        const QJsonObject timer = v.toObject();
        // All three values go into one arg call, which fills the places in a single pass; a title
        // that contains "%2" is therefore left as it is.
        lines << QStringLiteral("Running: %1 %2 (in all %3)")
                     .arg(timer.value(Key("title")).toString(), SessionText(timer),
                          ShortDuration(timer.value(Key("total_seconds")).toInteger()));
    }
    for (const QJsonValue &v : status.value(Key("ringing")).toArray())
        lines << QStringLiteral("Ringing: %1").arg(v.toObject().value(Key("title")).toString());
    // The notice that the program is not running already takes one line, so "nothing" means one
    // line then and none otherwise. The next alarm is added afterwards and does not suppress this
    // line, while a ringing alarm does.
    if (lines.size() == (status.value(Key("program_running")).toBool(true) ? 0 : 1))
        lines << QStringLiteral("Nothing runs.");
    const QJsonValue next = status.value(Key("next_alarm"));
    if (next.isObject()) {
        const QString at = next.toObject().value(Key("at")).toString();
        lines << QStringLiteral("Next alarm: %1 at %2 on %3")
                     .arg(next.toObject().value(Key("title")).toString(), AlarmMoment(at),
                          at.left(10));
    }
    return lines;
}

} // namespace

QString ShortDuration(qint64 seconds)
{
    // A negative count shows as zero. Hours are neither padded nor wrapped at a day: 90061 seconds
    // give "25:01:01".
    const qint64 s = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QJsonObject StatusLater(const QJsonObject &status, qint64 elapsedMs)
{
    QJsonObject later = status;
    QJsonArray running;
    // Only whole seconds count, so 1999 ms add 1. The caller has to pass the time since the
    // reading, not since the last print, or the dropped parts would add up.
    const qint64 seconds = elapsedMs / 1000;
    for (const QJsonValue &v : status.value(Key("running")).toArray()) {
        QJsonObject timer = v.toObject();
        timer[Key("session_seconds")] = timer.value(Key("session_seconds")).toInteger() + seconds;
        timer[Key("total_seconds")] = timer.value(Key("total_seconds")).toInteger() + seconds;
        running.append(timer);
    }
    later[Key("running")] = running;
    return later;
}

QString FormatStatus(const QJsonObject &status, TStatusForm form)
{
    switch (form) {
    case TStatusForm::Json:
        return QString::fromUtf8(QJsonDocument(status).toJson(QJsonDocument::Compact)) +
               QLatin1Char('\n');
    case TStatusForm::Waybar: {
        const QString cls = ClassOf(status);
        // The tooltip has several lines, but JSON writes their breaks as escapes, so the output
        // stays one line for each status.
        const QJsonObject line{{Key("text"), PanelText(status, cls)},
                               {Key("tooltip"), TextLines(status).join(QLatin1Char('\n'))},
                               {Key("class"), cls},
                               {Key("alt"), cls}};
        return QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) +
               QLatin1Char('\n');
    }
    case TStatusForm::I3blocks:
        return PanelText(status, ClassOf(status)) + QLatin1Char('\n');
    case TStatusForm::Text:
        break;
    }
    return TextLines(status).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

qint64 MsUntilShownChange(const QJsonObject &status)
{
    const QJsonArray running = status.value(Key("running")).toArray();
    if (running.isEmpty())
        return -1;
    // The panel shows the first session's hours and minutes.
    const qint64 seconds = running.first().toObject().value(Key("session_seconds")).toInteger();
    // A session at 125 s is 5 s into its minute and gives 55000. On a full minute the result is
    // 60000, not 0, so a timer set with it cannot fire again at once.
    return (60 - seconds % 60) * 1000;
}
