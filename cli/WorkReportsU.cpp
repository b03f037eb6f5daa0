#include "cli/WorkReportsU.h"

#include "worktimer/WorkTimeU.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <map>
#include <optional>

namespace {

void WriteJson(const TCliCall &call, const QJsonObject &object)
{
    *call.Out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

struct TSession {
    QString Project;
    TDateTime Started;
    TDateTime Finished;
};

// Reads --from/--to: local dates, both inclusive.
std::optional<QDate> DateOption(const TCliArgs &args, const QString &name)
{
    if (!args.HasValue(name))
        return std::nullopt;
    const QDate d = QDate::fromString(args.Value(name), Qt::ISODate);
    if (!d.isValid())
        throw TCliUsageError{
            QStringLiteral("%1 wants a date as YYYY-MM-DD, not '%2'").arg(name, args.Value(name))};
    return d;
}

QString PeriodKey(const QDate &day, const QString &period)
{
    if (period == QLatin1String("day"))
        return day.toString(Qt::ISODate);
    if (period == QLatin1String("month"))
        return day.toString(QStringLiteral("yyyy-MM"));
    int year = 0;
    const int week = day.weekNumber(&year);
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

// The first moment of the period after the one that holds `day`.
TDateTime NextPeriodStart(const QDate &day, const QString &period)
{
    if (period == QLatin1String("day"))
        return EncodeDate(day.addDays(1));
    if (period == QLatin1String("month"))
        return EncodeDate(QDate(day.year(), day.month(), 1).addMonths(1));
    return EncodeDate(day.addDays(8 - day.dayOfWeek()));
}

} // namespace

int RunTimers(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {});
    const TCliFormat format = args.Format();
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("timers has no --csv")};
    const IXMLConfigType root = ReadDataDocument(call);

    QJsonArray timers;
    for (const IXMLProjectType &p : root->WorkTime()->Items()) {
        const TProjectRecord r = ReadProject(*p);
        const qint64 session = r.TimeWorked;
        const qint64 total = r.TimeNow;
        const bool automatic = r.Automatic();
        const bool running = r.Running();
        if (format == TCliFormat::Json) {
            timers.append(
                QJsonObject{{QStringLiteral("title"), p->Title()},
                            {QStringLiteral("kind"),
                             automatic ? QStringLiteral("automatic") : QStringLiteral("manual")},
                            {QStringLiteral("running"), running},
                            {QStringLiteral("session_seconds"), session},
                            {QStringLiteral("session"), FormatWorkTime(session)},
                            {QStringLiteral("total_seconds"), total},
                            {QStringLiteral("total"), FormatWorkTime(total)}});
        } else {
            *call.Out << (running ? QStringLiteral("running ") : QStringLiteral("stopped "))
                      << (automatic ? QStringLiteral("automatic ") : QStringLiteral("manual    "))
                      << FormatWorkTime(session) << QLatin1Char(' ') << FormatWorkTime(total)
                      << QLatin1Char(' ') << p->Title() << QLatin1Char('\n');
        }
    }
    if (format == TCliFormat::Json)
        WriteJson(call, QJsonObject{{QStringLiteral("timers"), timers}});
    return CliOk;
}

int RunSessions(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json"), QStringLiteral("--csv")},
                        {QStringLiteral("--project"), QStringLiteral("--from"),
                         QStringLiteral("--to"), QStringLiteral("--summary")});
    const TCliFormat format = args.Format();
    if (!args.Words().isEmpty())
        throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(args.Words().first())};
    const std::optional<QDate> from = DateOption(args, QStringLiteral("--from"));
    const std::optional<QDate> to = DateOption(args, QStringLiteral("--to"));
    const QString period = args.Value(QStringLiteral("--summary"));
    if (args.HasValue(QStringLiteral("--summary")) && period != QLatin1String("day") &&
        period != QLatin1String("week") && period != QLatin1String("month"))
        throw TCliUsageError{QStringLiteral("--summary wants day, week or month")};
    const TDateTime rangeStart = from ? EncodeDate(*from) : -1e18;
    const TDateTime rangeEnd = to ? EncodeDate(to->addDays(1)) : 1e18;

    const IXMLConfigType root = ReadDataDocument(call);
    std::vector<TSession> sessions;
    int unreadable = 0;
    for (const IXMLProjectType &p : root->WorkTime()->Items()) {
        const QString title = p->Title();
        if (args.HasValue(QStringLiteral("--project")) &&
            title != args.Value(QStringLiteral("--project")))
            continue;
        for (const IXMLASessionType &s : p->WorkSessions()->Items()) {
            TDateTime started = 0, finished = 0;
            try {
                started = s->Started();
                finished = s->Finished();
            } catch (const EBriskenError &) {
                ++unreadable;
                continue;
            }
            if (!DateOf(started).isValid() || !DateOf(finished).isValid() || finished < started) {
                ++unreadable;
                continue;
            }
            if (finished <= rangeStart || started >= rangeEnd)
                continue;
            sessions.push_back({title, started, finished});
        }
    }
    if (unreadable > 0)
        *call.Err << QStringLiteral("brisken-cli: %1 session(s) with unreadable times left out\n")
                         .arg(unreadable);

    TLocalTimes times;
    if (!period.isEmpty()) {
        // Totals per project and period; a session that crosses a period's end
        // counts in each period for its part, clipped to --from/--to.
        std::map<std::pair<QString, QString>, qint64> totals;
        std::vector<std::pair<QString, QString>> order;
        for (const TSession &s : sessions) {
            TDateTime a = std::max(s.Started, rangeStart);
            const TDateTime end = std::min(s.Finished, rangeEnd);
            while (a < end) {
                const QDate day = DateOf(a);
                const TDateTime b = std::min(end, NextPeriodStart(day, period));
                const auto key = std::make_pair(s.Project, PeriodKey(day, period));
                auto [it, inserted] = totals.emplace(key, 0);
                if (inserted)
                    order.push_back(key);
                it->second += times.Seconds(a, b);
                a = b;
            }
        }
        QJsonArray rows;
        if (format == TCliFormat::Csv)
            *call.Out << "project,period,seconds\r\n";
        for (const auto &key : order) {
            const qint64 secs = totals[key];
            switch (format) {
            case TCliFormat::Json:
                rows.append(QJsonObject{{QStringLiteral("project"), key.first},
                                        {QStringLiteral("period"), key.second},
                                        {QStringLiteral("seconds"), secs}});
                break;
            case TCliFormat::Csv:
                *call.Out << CsvField(key.first) << ',' << key.second << ',' << secs << "\r\n";
                break;
            case TCliFormat::Text:
                *call.Out << key.second << ' ' << FormatWorkTime(secs) << ' ' << key.first << '\n';
                break;
            }
        }
        if (format == TCliFormat::Json)
            WriteJson(call, QJsonObject{{QStringLiteral("period"), period},
                                        {QStringLiteral("totals"), rows}});
        return CliOk;
    }

    QJsonArray rows;
    if (format == TCliFormat::Csv)
        *call.Out << "project,start,end,seconds\r\n";
    for (const TSession &s : sessions) {
        const QString start = times.Iso(s.Started);
        const QString end = times.Iso(s.Finished);
        const qint64 secs = times.Seconds(s.Started, s.Finished);
        switch (format) {
        case TCliFormat::Json:
            rows.append(QJsonObject{{QStringLiteral("project"), s.Project},
                                    {QStringLiteral("start"), start},
                                    {QStringLiteral("end"), end},
                                    {QStringLiteral("seconds"), secs}});
            break;
        case TCliFormat::Csv:
            *call.Out << CsvField(s.Project) << ',' << start << ',' << end << ',' << secs << "\r\n";
            break;
        case TCliFormat::Text:
            *call.Out << start << ' ' << end << ' ' << FormatWorkTime(secs) << ' ' << s.Project
                      << '\n';
            break;
        }
    }
    if (format == TCliFormat::Json)
        WriteJson(call, QJsonObject{{QStringLiteral("sessions"), rows}});
    return CliOk;
}
