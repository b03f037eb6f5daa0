/*
 * Lists the work timers, and the work sessions or their totals, as text, JSON, CSV or iCalendar.
 * RunSessions turns its period arguments into one half-open range, lets ReadListedHistory gather
 * the records, shared ones included, and then either sums them in WriteSummary or lists the
 * sessions that overlap the range. Records point to projects and computers by index, so filters
 * drop records or set flags and leave those lists whole. RunTimers stands apart and reads the
 * projects straight from the document. Wrong arguments are thrown as usage errors before the data
 * is read.
 */
#include "cli/WorkReportsU.h"

#include "base/ClockU.h"
#include "base/SettingsU.h"

#include "worktimer/SharedSessionsWatchU.h"
#include "worktimer/WorkExportU.h"
#include "worktimer/WorkHistoryU.h"
#include "worktimer/WorkTimeU.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

void WriteJson(const TCliCall &call, const QJsonObject &object)
{
    *call.Out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// PeriodDays tells these words apart by their beginnings and endings, so a word added here needs a
// look there as well.
const QStringList PeriodWords = {QStringLiteral("today"),      QStringLiteral("yesterday"),
                                 QStringLiteral("this-week"),  QStringLiteral("last-week"),
                                 QStringLiteral("this-month"), QStringLiteral("last-month")};

// The days a period word names, both inclusive; weeks start on the locale's first day.
std::pair<QDate, QDate> PeriodDays(const QString &word)
{
    const QDate today = DateOf(Clock().Now());
    const Qt::DayOfWeek firstDay = QLocale::system().firstDayOfWeek();
    TReportPeriod p;
    // The last branch takes whatever is left, not just the two month words, so callers check the
    // word against PeriodWords first.
    if (word == QLatin1String("today"))
        p = ReportPeriodOf(TReportSpan::Day, today, firstDay);
    else if (word == QLatin1String("yesterday"))
        p = ReportPeriodOf(TReportSpan::Day, today.addDays(-1), firstDay);
    else if (word.endsWith(QLatin1String("-week")))
        p = ReportPeriodOf(TReportSpan::Week, today, firstDay);
    else
        p = ReportPeriodOf(TReportSpan::Month, today, firstDay);
    // The last- words start from the current week or month and are moved back by one whole period
    // here; "yesterday" has already been moved by its day.
    if (word.startsWith(QLatin1String("last-")))
        p = ShiftedPeriod(p, -1);
    return {p.First, p.Last};
}

// Reads --from/--to: local dates, both inclusive, or a period word (its first
// day for --from, its last for --to).
std::optional<QDate> DateOption(const TCliArgs &args, const QString &name)
{
    // No date means that this end of the range stays open.
    if (!args.HasValue(name))
        return std::nullopt;
    const QString value = args.Value(name);
    if (PeriodWords.contains(value)) {
        // Each option takes its own end of the period, so `--from last-month --to yesterday` runs
        // from the first day of last month through yesterday.
        const auto days = PeriodDays(value);
        return name == QLatin1String("--from") ? days.first : days.second;
    }
    const QDate d = QDate::fromString(value, Qt::ISODate);
    // A date that does not exist, such as 2026-02-30, is invalid too and is refused here.
    if (!d.isValid())
        throw TCliUsageError{QStringLiteral("%1 wants a date as YYYY-MM-DD or one of %2, not '%3'")
                                 .arg(name, PeriodWords.join(QStringLiteral(", ")), value)};
    return d;
}

QString Signed(qint64 seconds)
{
    // Zero gets a plus as well; marking a negative amount is left to FormatWorkTime.
    return seconds < 0 ? FormatWorkTime(seconds) : QLatin1Char('+') + FormatWorkTime(seconds);
}

QString PeriodKey(const QDate &day, const QString &period)
{
    // Months and weeks are padded to two digits, so keys of one kind sort as text in the order of
    // time. WriteSummary relies on this for the order of its rows.
    if (period == QLatin1String("day"))
        return day.toString(Qt::ISODate);
    if (period == QLatin1String("month"))
        return day.toString(QStringLiteral("yyyy-MM"));
    // The ISO week has a year of its own that can differ from the date's: 2024-12-30 gives
    // 2025-W01. These weeks begin on Monday, whatever first day PeriodDays takes from the locale.
    // RunSessions has checked the period, so what reaches this point is "week".
    int year = 0;
    const int week = day.weekNumber(&year);
    return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
}

// The sessions to list: this computer's, joined by the other computers' when
// the work sessions are shared through a folder, narrowed to --computer or
// --this-computer.
struct TListedHistory {
    TWorkHistory History;
    QString ThisComputer;
    // This follows the settings alone: with --this-computer the output still names the computer,
    // although no shared records are read.
    bool Shared = false;
    const QString &ComputerOf(int index) const
    {
        // Index 0 and any index outside the list stand for this computer. The result refers into
        // this struct and must not outlive it.
        return index > 0 && index < History.Computers.size() ? History.Computers[index]
                                                             : ThisComputer;
    }
};

TListedHistory ReadListedHistory(const TCliCall &call, const TCliArgs &args)
{
    const bool thisOnly = args.Has(QStringLiteral("--this-computer"));
    if (thisOnly && args.HasValue(QStringLiteral("--computer")))
        throw TCliUsageError{QStringLiteral("--computer goes not with --this-computer")};
    const IXMLConfigType root = ReadDataDocument(call);
    TListedHistory listed;
    listed.History = ReadWorkHistory(*root->WorkTime());
    const TSettings settings = ReadSettings(*root);
    listed.ThisComputer = EffectiveComputerName(settings);
    listed.Shared = !settings.SharedFolder.isEmpty();
    if (listed.Shared && !thisOnly) {
        // Read only: the program makes this installation's mark, not the command line.
        const TSharedFolder shared =
            ReadSharedFolder(settings.SharedFolder, listed.ThisComputer, InstallationId(false));
        // Trouble with the shared folder goes to standard error and does not end the command; what
        // could be read is still listed.
        for (const QString &problem : shared.Problems)
            *call.Err << "brisken-cli: " << problem << '\n';
        AddSharedRecords(listed.History, shared, listed.ThisComputer);
    }
    // The filter has to run after the shared records have joined, or another computer's name would
    // find nothing. Names are compared exactly, and one that nobody bears leaves an empty listing,
    // not an error.
    if (args.HasValue(QStringLiteral("--computer"))) {
        const QString wanted = args.Value(QStringLiteral("--computer"));
        const auto other = [&](int computer) { return listed.ComputerOf(computer) != wanted; };
        // Only the records are removed. The lists of projects and computers stay as they are,
        // since the remaining records point into them by position.
        std::erase_if(listed.History.Sessions,
                      [&](const TWorkSession &s) { return other(s.Computer); });
        std::erase_if(listed.History.Adjustments,
                      [&](const TWorkAdjustment &a) { return other(a.Computer); });
    }
    return listed;
}

} // namespace

int RunTimers(const TCliCall &call)
{
    const TCliArgs args(call.Args, {QStringLiteral("--json")}, {});
    const TCliFormat format = args.Format();
    if (format == TCliFormat::Csv)
        throw TCliUsageError{QStringLiteral("timers has no --csv")};
    const IXMLConfigType root = ReadDataDocument(call);

    // The session column holds the running session's time, or the last
    // session's length while a manual timer is stopped.
    const int sessionWidth = 18;
    // The header's widths match the rows below: 8 for the state, 10 for the kind, 18 and a space
    // for the session, 10 and a space for the total. Padding does not cut, so a longer time pushes
    // the title to the right.
    if (format == TCliFormat::Text)
        *call.Out << QStringLiteral("state   kind      ")
                  << QStringLiteral("session (now/last)").leftJustified(sessionWidth + 1)
                  << QStringLiteral("total      title\n");
    QJsonArray timers;
    for (const IXMLProjectType &p : root->WorkTime()->Items()) {
        const TProjectRecord r = ReadProject(*p);
        // The field names mislead easily: TimeWorked is the session and TimeNow the total.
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
                      << FormatWorkTime(session).leftJustified(sessionWidth) << QLatin1Char(' ')
                      << FormatWorkTime(total).leftJustified(10) << QLatin1Char(' ') << p->Title()
                      << QLatin1Char('\n');
        }
    }
    // JSON needs one enclosing object, so its entries are gathered in the loop and written here at
    // once, while text rows went out as they were made.
    if (format == TCliFormat::Json)
        WriteJson(call, QJsonObject{{QStringLiteral("timers"), timers}});
    return CliOk;
}

namespace {

// Both are in seconds and start at zero. They are kept apart because adjustments have a column of
// their own and may be negative, which a single sum would hide.
struct TSums {
    qint64 Sessions = 0;
    qint64 Adjustments = 0;
};

// --summary: totals per project and period; a session that crosses midnight
// counts in each day for its part, clipped to --from/--to. Adjustments count
// in the period of their moment, in a column of their own.
void WriteSummary(const TCliCall &call, TCliFormat format, const QString &period,
                  const TWorkHistory &history, const QList<bool> &shown, TDateTime rangeStart,
                  TDateTime rangeEnd, TLocalTimes &times)
{
    // The map's order is the order of the output: by project in the sequence of history.Projects,
    // then by period. An entry comes into being with its first seconds, so a period without
    // records has no row.
    std::map<std::pair<int, QString>, TSums> totals;
    for (const TWorkSession &s : history.Sessions) {
        // A session that only touches an edge of the range is left out, so the clipping below does
        // not turn start and end around.
        if (!shown[s.Project] || s.Finished <= rangeStart || s.Started >= rangeEnd)
            continue;
        // A session from 23:00 to 01:30 adds 3600 seconds to the first day and 5400 to the second.
        // With --from on the second day its start is clipped to midnight and only the 5400 remain.
        ForEachDayPart(times, std::max(s.Started, rangeStart), std::min(s.Finished, rangeEnd),
                       [&](const QDate &day, qint64 secs) {
                           totals[{s.Project, PeriodKey(day, period)}].Sessions += secs;
                       });
    }
    for (const TWorkAdjustment &a : history.Adjustments) {
        // An adjustment is a moment, not a span: the start of the range belongs to it and the end
        // does not, so one made exactly at midnight counts for the new day alone.
        if (shown[a.Project] && a.At >= rangeStart && a.At < rangeEnd)
            totals[{a.Project, PeriodKey(DateOf(a.At), period)}].Adjustments += a.Seconds;
    }
    TSums all;
    QJsonArray rows;
    // The text form's columns line up under a header, as the CSV form has one.
    const int periodWidth = std::max<int>(6, int(PeriodKey(QDate(2000, 1, 1), period).size()));
    // Keys of one kind are equally long, 10 characters for a day, 8 for a week and 7 for a month,
    // so any sample date gives the width of the first column.
    const auto textRow = [&](const QString &when, const QString &sessions,
                             const QString &adjustments, const QString &total) -> QString {
        return when.leftJustified(periodWidth) + QLatin1Char(' ') + sessions.leftJustified(9) +
               QLatin1Char(' ') + adjustments.leftJustified(11) + QLatin1Char(' ') +
               total.leftJustified(10);
    };
    if (format == TCliFormat::Csv)
        *call.Out << "project,period,seconds,adjustment_seconds,total_seconds\r\n";
    else if (format == TCliFormat::Text)
        *call.Out << textRow(QStringLiteral("period"), QStringLiteral("sessions"),
                             QStringLiteral("adjustments"), QStringLiteral("total"))
                  << " project\n";
    for (const auto &[key, sums] : totals) {
        const QString &project = history.Projects[key.first];
        const qint64 total = sums.Sessions + sums.Adjustments;
        // The grand total is built from the rows themselves, so it agrees with them in each form.
        all.Sessions += sums.Sessions;
        all.Adjustments += sums.Adjustments;
        switch (format) {
        case TCliFormat::Json:
            rows.append(QJsonObject{{QStringLiteral("project"), project},
                                    {QStringLiteral("period"), key.second},
                                    {QStringLiteral("seconds"), sums.Sessions},
                                    {QStringLiteral("adjustment_seconds"), sums.Adjustments},
                                    {QStringLiteral("total_seconds"), total}});
            break;
        case TCliFormat::Csv:
            *call.Out << CsvField(project) << ',' << key.second << ',' << sums.Sessions << ','
                      << sums.Adjustments << ',' << total << "\r\n";
            break;
        case TCliFormat::Text:
            *call.Out << textRow(key.second, FormatWorkTime(sums.Sessions),
                                 Signed(sums.Adjustments), FormatWorkTime(total))
                      << ' ' << project << '\n';
            break;
        }
    }
    const qint64 grand = all.Sessions + all.Adjustments;
    switch (format) {
    case TCliFormat::Json:
        WriteJson(call,
                  QJsonObject{{QStringLiteral("period"), period},
                              {QStringLiteral("totals"), rows},
                              {QStringLiteral("total"),
                               QJsonObject{{QStringLiteral("seconds"), all.Sessions},
                                           {QStringLiteral("adjustment_seconds"), all.Adjustments},
                                           {QStringLiteral("total_seconds"), grand}}}});
        break;
    // The total row leaves the project empty and has "total" in place of a period, so a reader
    // that sums the columns must leave it out. It is written even when there are no other rows.
    case TCliFormat::Csv:
        *call.Out << ",total," << all.Sessions << ',' << all.Adjustments << ',' << grand << "\r\n";
        break;
    // This row has no project after it, so trimming takes away the padding of its last column.
    case TCliFormat::Text:
        *call.Out << textRow(QStringLiteral("total"), FormatWorkTime(all.Sessions),
                             Signed(all.Adjustments), FormatWorkTime(grand))
                         .trimmed()
                  << '\n';
        break;
    }
}

} // namespace

int RunSessions(const TCliCall &call)
{
    const TCliArgs args(call.Args,
                        {QStringLiteral("--json"), QStringLiteral("--csv"), QStringLiteral("--ics"),
                         QStringLiteral("--this-computer")},
                        {QStringLiteral("--project"), QStringLiteral("--from"),
                         QStringLiteral("--to"), QStringLiteral("--summary"),
                         QStringLiteral("--computer")});
    const TCliFormat format = args.Format();
    const bool ics = args.Has(QStringLiteral("--ics"));
    // --ics is no TCliFormat, so its conflicts are checked by hand; Text here means that neither
    // --csv nor --json was given.
    if (ics && (format != TCliFormat::Text || args.HasValue(QStringLiteral("--summary"))))
        throw TCliUsageError{QStringLiteral("--ics goes with neither --csv, --json nor --summary")};
    std::optional<QDate> from = DateOption(args, QStringLiteral("--from"));
    std::optional<QDate> to = DateOption(args, QStringLiteral("--to"));
    if (!args.Words().isEmpty()) {
        // A period word names both ends at once: `sessions last-week`.
        const QString word = args.Words().first();
        if (args.Words().size() > 1 || !PeriodWords.contains(word))
            throw TCliUsageError{QStringLiteral("unexpected argument '%1'").arg(word)};
        // The word already sets both ends, so a date beside it would be overwritten silently
        // below.
        if (from || to)
            throw TCliUsageError{QStringLiteral("%1 goes with neither --from nor --to").arg(word)};
        const auto days = PeriodDays(word);
        from = days.first;
        to = days.second;
    }
    const QString period = args.Value(QStringLiteral("--summary"));
    // Asking HasValue as well catches a value that is given but empty, which would otherwise pass
    // as no summary at all.
    if (args.HasValue(QStringLiteral("--summary")) && period != QLatin1String("day") &&
        period != QLatin1String("week") && period != QLatin1String("month"))
        throw TCliUsageError{QStringLiteral("--summary wants day, week or month")};
    // A TDateTime counts days, so 1e18 either way lies beyond any date, and the comparisons need
    // no special case for an open end.
    const TDateTime rangeStart = from ? EncodeDate(*from) : -1e18;
    // The last day is included, so the range ends where the next day starts: --to 2026-03-31 stops
    // at midnight on 1 April, and the comparisons treat that end as outside.
    const TDateTime rangeEnd = to ? EncodeDate(to->addDays(1)) : 1e18;

    const TListedHistory listed = ReadListedHistory(call, args);
    const TWorkHistory &history = listed.History;
    // This goes to standard error, so the listing on standard output can still be parsed.
    if (history.Unreadable == 1)
        *call.Err << "brisken-cli: 1 session or adjustment with an unreadable time left out\n";
    else if (history.Unreadable > 1)
        *call.Err << QStringLiteral(
                         "brisken-cli: %1 sessions or adjustments with unreadable times left out\n")
                         .arg(history.Unreadable);
    // One flag for each project, in the order of history.Projects, lets a record be tested by its
    // index. A title that matches nothing leaves all flags false and gives an empty listing.
    QList<bool> shown(history.Projects.size(), true);
    if (args.HasValue(QStringLiteral("--project"))) {
        for (qsizetype i = 0; i < history.Projects.size(); ++i)
            shown[i] = history.Projects[i] == args.Value(QStringLiteral("--project"));
    }

    TLocalTimes times;
    if (!period.isEmpty()) {
        WriteSummary(call, format, period, history, shown, rangeStart, rangeEnd, times);
        return CliOk;
    }
    std::vector<TWorkSession> sessions;
    for (const TWorkSession &s : history.Sessions) {
        // A session that reaches over an edge is listed whole, unlike in the summary: with --from
        // on its second day, one from 23:00 to 01:30 appears here with all 9000 seconds, while the
        // summary counts 5400.
        if (shown[s.Project] && s.Finished > rangeStart && s.Started < rangeEnd)
            sessions.push_back(s);
    }
    if (ics) {
        call.Out->flush();
        *call.Out << QString::fromUtf8(SessionsICalendar(sessions, history.Projects, times));
        return CliOk;
    }

    // Sessions shared between computers say which computer recorded them.
    QJsonArray rows;
    // The computer comes last and only when sessions are shared, so the first four columns keep
    // their places in both cases.
    if (format == TCliFormat::Csv)
        *call.Out << (listed.Shared ? "project,start,end,seconds,computer\r\n"
                                    : "project,start,end,seconds\r\n");
    for (const TWorkSession &s : sessions) {
        const QString &project = history.Projects[s.Project];
        const QString start = times.Iso(s.Started);
        const QString end = times.Iso(s.Finished);
        const qint64 secs = times.Seconds(s.Started, s.Finished);
        const QString &computer = listed.ComputerOf(s.Computer);
        switch (format) {
        case TCliFormat::Json: {
            QJsonObject row{{QStringLiteral("project"), project},
                            {QStringLiteral("start"), start},
                            {QStringLiteral("end"), end},
                            {QStringLiteral("seconds"), secs}};
            if (listed.Shared)
                row.insert(QStringLiteral("computer"), computer);
            rows.append(row);
            break;
        }
        // Only the project and the computer are free text that may need quoting; times and seconds
        // are written as they are.
        case TCliFormat::Csv:
            *call.Out << CsvField(project) << ',' << start << ',' << end << ',' << secs;
            if (listed.Shared)
                *call.Out << ',' << CsvField(computer);
            *call.Out << "\r\n";
            break;
        case TCliFormat::Text:
            *call.Out << start << ' ' << end << ' ' << FormatWorkTime(secs) << ' ';
            if (listed.Shared)
                *call.Out << '[' << computer << "] ";
            *call.Out << project << '\n';
            break;
        }
    }
    // Without sessions this still writes an object with an empty list, so a reader always gets
    // valid JSON.
    if (format == TCliFormat::Json)
        WriteJson(call, QJsonObject{{QStringLiteral("sessions"), rows}});
    return CliOk;
}
