/*
 * Shares work sessions between computers through a folder, with one file per computer and one JSON
 * object per line. The first line is a header with the format number and the installation, which
 * tells apart two computers of the same name; each later line is a session or an adjustment. Times
 * are written with their UTC offset and read back as this computer's local time. EnsureRecordIds
 * has to run before SharedSessionsBytes, which passes over records without an id. Problems come
 * back as translated text for the user.
 */
#include "worktimer/SharedSessionsU.h"

#include "base/AtomicFileU.h"
#include "base/ClockU.h"
#include "base/LocalTimesU.h"
#include "config/ErrorsU.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace {

constexpr char Suffix[] = ".brisken.jsonl";
constexpr int MaxComputerName = 64;

// A JSON string, quoted: the titles are the user's own text.
void AppendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 15];
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

// The computer and whether it is a conflict copy, from a file's name; empty
// for a file that is not a computer's.
struct TFileKind {
    QString Computer;
    bool ConflictCopy = false;
};

// Takes the name apart from its end: first the extension, then a syncer's conflict mark, and only
// then must the rest end in ".brisken". The Syncthing example below becomes "laptop.brisken" and
// then "laptop", marked as a conflict copy. A bare ".brisken.jsonl" leaves an empty computer and
// so counts as no computer's file.
TFileKind KindOfFile(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".jsonl")))
        return {};
    QString base = fileName.chopped(6);
    bool conflict = false;
    // Syncthing: "laptop.brisken.sync-conflict-20261217-101010-ABCDEF1.jsonl"
    if (const qsizetype at = base.indexOf(QLatin1String(".sync-conflict-")); at > 0) {
        base.truncate(at);
        conflict = true;
    }
    // Nextcloud, Dropbox: "laptop.brisken (conflicted copy 2026-12-17 101010).jsonl"
    if (const qsizetype at = base.indexOf(QLatin1String(" ("));
        at > 0 && base.contains(QLatin1String("conflicted copy"))) {
        base.truncate(at);
        conflict = true;
    }
    if (!base.endsWith(QLatin1String(".brisken")))
        return {};
    return {base.chopped(8), conflict};
}

// Ok is set only once the last line has been read. After damage, Records still holds what came
// before it, so callers must go by Ok and not by whether there are records.
struct TParsedFile {
    bool Ok = false;
    QString Installation;
    std::vector<TSharedRecord> Records;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 DaysFromCivil(int y, int m, int d)
{
    // The year is counted from March, which puts the leap day at its end, where it shifts no later
    // month.
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, (153 + 2) / 5 =
    // 31 for April.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. For 1970-01-01 the year becomes 1969, the era 4 and the
    // day of the era 135080; 584388 + 135080 - 719468 gives 0.
    return qint64{era} * 146097 + doe - 719468;
}

// Gives milliseconds since 1970 in UTC. `ok` is only ever lowered, so one flag can gather the
// result of several calls; when it is false the returned number means nothing.
qint64 UtcOf(const QString &iso, bool &ok)
{
    // The form this program writes, "2026-03-29T03:30:00+02:00", read by hand:
    // a file of 100,000 sessions is read whenever the syncer changes it.
    const auto digits = [&iso](int at, int count, int &value) {
        value = 0;
        for (int i = at; i < at + count; ++i) {
            const char16_t c = iso[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, oh = 0, om = 0;
    // The size test must stay first, since the subscripts after it rely on 25 characters being
    // there. A text in another form is left to Qt's slower parser below.
    if (iso.size() == 25 && iso[4] == u'-' && iso[7] == u'-' && iso[10] == u'T' &&
        iso[13] == u':' && iso[16] == u':' && (iso[19] == u'+' || iso[19] == u'-') &&
        iso[22] == u':' && digits(0, 4, y) && digits(5, 2, mo) && digits(8, 2, d) &&
        digits(11, 2, h) && digits(14, 2, mi) && digits(17, 2, sec) && digits(20, 2, oh) &&
        digits(23, 2, om) && QDate::isValid(y, mo, d) && h < 24 && mi < 60 && sec < 60) {
        // The offset is taken away from the local time to reach UTC: 03:30 at +02:00 is 210 - 120
        // = 90 minutes, or 01:30.
        const qint64 offset = (oh * 60 + om) * (iso[19] == u'-' ? -1 : 1);
        return ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi - offset) * 60'000 + sec * 1000;
    }
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    ok = ok && moment.isValid();
    return moment.toMSecsSinceEpoch();
}

// This computer's local time of many moments: the clock's offset is found
// once per UTC day and kept when it is the same at both ends of the day (no
// day has two changes of the clock); a day with a change asks each time.
class TLocalTimeOfUtc {
public:
    TDateTime operator()(qint64 utcMs)
    {
        constexpr qint64 dayMs = 86'400'000;
        // Rounds down before 1970 too: -1 ms belongs to day -1, where plain division would give
        // day 0 and so mix two days under one offset.
        const qint64 day = utcMs >= 0 ? utcMs / dayMs : (utcMs - dayMs + 1) / dayMs;
        auto known = m_offsets.constFind(day);
        if (known == m_offsets.constEnd()) {
            const qint64 first = OffsetAt(day * dayMs);
            const qint64 last = OffsetAt(day * dayMs + dayMs - 1);
            known = m_offsets.insert(day, first == last ? first : Changing);
        }
        if (*known == Changing)
            return Clock().LocalTimeOf(utcMs);
        return MSecsToDateTime(utcMs + *known);
    }

private:
    // A mark that no real offset can equal, kept in the same table as the offsets.
    static constexpr qint64 Changing = std::numeric_limits<qint64>::min();
    static qint64 OffsetAt(qint64 utcMs)
    {
        // The local clock reading taken as milliseconds, less the UTC moment: 3,600,000 where the
        // clock is one hour ahead.
        return DateTimeToMSecs(Clock().LocalTimeOf(utcMs)) - utcMs;
    }
    QHash<qint64, qint64> m_offsets;
};

TParsedFile ParseFile(const QByteArray &bytes, const QString &computer)
{
    // The offsets are kept for one parse only, so a change of this computer's time zone takes
    // effect at the next reading.
    TLocalTimeOfUtc localTime;
    TParsedFile file;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty())
        return file;
    const QJsonObject header = QJsonDocument::fromJson(lines.first()).object();
    // An empty or damaged first line gives an empty object, whose number reads as 0, so a file
    // that could not be opened also ends here with Ok false.
    if (header.value(QStringLiteral("brisken_sessions")).toInt() != 1)
        return file;
    file.Installation = header.value(QStringLiteral("installation")).toString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The file ends with a line break; any other empty line is damage too.
        if (lines[i].isEmpty() && i == lines.size() - 1)
            break;
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(lines[i], &error).object();
        // A line that does not parse rejects the whole file, not just its own record.
        if (error.error != QJsonParseError::NoError)
            return file;
        TSharedRecord r;
        r.Id = o.value(QStringLiteral("id")).toString();
        r.Computer = computer;
        r.Timer = o.value(QStringLiteral("timer")).toString();
        bool ok = !r.Id.isEmpty();
        // The presence of the key decides the kind of record, so an adjustment of 0 seconds is
        // still an adjustment. It has one moment, kept in Started, and no end.
        if (o.contains(QStringLiteral("adjustment"))) {
            r.Adjustment = true;
            r.Started = localTime(UtcOf(o.value(QStringLiteral("at")).toString(), ok));
            r.Seconds = o.value(QStringLiteral("adjustment")).toInteger();
        } else {
            r.Started = localTime(UtcOf(o.value(QStringLiteral("start")).toString(), ok));
            r.Finished = localTime(UtcOf(o.value(QStringLiteral("end")).toString(), ok));
            ok = ok && r.Finished >= r.Started;
        }
        if (!ok)
            return file;
        file.Records.push_back(std::move(r));
    }
    file.Ok = true;
    return file;
}

// A file that cannot be opened reads as no bytes, which ParseFile then rejects for want of a
// header.
QByteArray ReadWhole(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// "laptop" gives "laptop.brisken.jsonl", the form that KindOfFile takes apart again; the two must
// change together.
QString SharedFileName(const QString &computer)
{
    return computer + QLatin1String(Suffix);
}

// The name becomes the start of a file name, so a slash would lead to another folder, and a
// leading dot would hide the file from the folder listing on Unix. The result is empty when the
// name can be used.
QString ComputerNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QCoreApplication::translate("SharedSessions", "The computer's name is empty.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')) || std::any_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        }))
        return QCoreApplication::translate(
            "SharedSessions",
            "The computer's name cannot hold a slash, a control character or begin with "
            "a dot.");
    if (name.size() > MaxComputerName)
        return QCoreApplication::translate("SharedSessions",
                                           "The computer's name is longer than 64 characters.");
    return {};
}

bool EnsureRecordIds(TXMLWorkTimeType &workTime)
{
    const auto isRecord = [](pugi::xml_node node) {
        return std::strcmp(node.name(), "ASession") == 0 ||
               std::strcmp(node.name(), "AAdjustment") == 0;
    };
    // All ids already given are gathered before a new one is made, so that a new id cannot equal
    // one standing further down in the document.
    QSet<QByteArray> used;
    for (pugi::xml_node project : workTime.DOMNode().children("Project"))
        for (pugi::xml_node record : project.child("WorkSessions").children())
            if (isRecord(record) && record.attribute("id"))
                used.insert(QByteArray(record.attribute("id").value()));
    // A new id comes from what the record holds (its timer's title, its times,
    // its place among equal ones), so a command line reading the document
    // finds the id the program gives it at its next save.
    bool given = false;
    for (pugi::xml_node project : workTime.DOMNode().children("Project")) {
        const QByteArray title = project.child("Title").text().get();
        for (pugi::xml_node record : project.child("WorkSessions").children()) {
            if (!isRecord(record) || record.attribute("id"))
                continue;
            // Later changes to the title or times do not alter an id once given, since records
            // that have one are passed over.
            QByteArray key = title + '\n' + record.name();
            for (pugi::xml_node field : record.children())
                key += '\n' + QByteArray(field.name()) + '=' + field.text().get();
            QByteArray id;
            // The counter separates records with the same content: the first takes the hash made
            // with 0, the second finds that taken and goes on to 1. The first 32 of the 40 hex
            // digits are kept.
            for (int n = 0; id.isEmpty() || used.contains(id); ++n)
                id = QCryptographicHash::hash(QByteArray(key + '\n' + QByteArray::number(n)),
                                              QCryptographicHash::Sha1)
                         .toHex()
                         .left(32);
            used.insert(id);
            record.append_attribute("id").set_value(id.constData());
            given = true;
        }
    }
    // True tells the caller that the document was changed and the new ids are not saved yet.
    return given;
}

// Changes when a title, a record, its id or one of its fields changes. The computer's name and the
// installation are not part of it, although they stand in the shared file's header, so a change of
// these has to be noticed in another way.
QByteArray WorkRecordsDigest(TXMLWorkTimeType &workTime)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // The zone counts because the shared times carry its UTC offset: the same records give other
    // bytes in another zone.
    hash.addData(Clock().LocalZoneId().toUtf8());
    const auto add = [&hash](const char *text) { hash.addData(QByteArrayView(text)); };
    for (pugi::xml_node project : workTime.DOMNode().children("Project")) {
        // Different control characters open a project, a record and a field, so text that moves
        // from one level to another gives another digest.
        add("\x1e");
        add(project.child("Title").text().get());
        for (pugi::xml_node record : project.child("WorkSessions").children()) {
            add("\x1d");
            add(record.name());
            add(record.attribute("id").value());
            for (pugi::xml_node field : record.children()) {
                add("\x1f");
                add(field.name());
                add("=");
                add(field.text().get());
            }
        }
    }
    return hash.result();
}

// Gives the header line and then one line per usable record, in the document's order. Each line
// ends with a line break, which ParseFile expects after the last one too.
QByteArray SharedSessionsBytes(TXMLWorkTimeType &workTime, const QString &computer,
                               const QString &installation)
{
    TLocalTimes times;
    QByteArray out;
    out += "{\"brisken_sessions\":1,\"computer\":";
    AppendJsonString(out, computer);
    out += ",\"installation\":";
    AppendJsonString(out, installation);
    out += "}\n";
    for (pugi::xml_node project : workTime.DOMNode().children("Project")) {
        const QString title = QString::fromUtf8(project.child("Title").text().get());
        for (pugi::xml_node record : project.child("WorkSessions").children()) {
            const pugi::xml_attribute id = record.attribute("id");
            if (!id)
                continue;
            const bool session = std::strcmp(record.name(), "ASession") == 0;
            const bool adjustment = std::strcmp(record.name(), "AAdjustment") == 0;
            TDateTime started = 0, finished = 0;
            // A session with an unreadable time is left out here, because a single line with a bad
            // time would make ParseFile reject the whole file on the other computers.
            if (session &&
                (!TryTextToDateTime(QString::fromUtf8(record.child("Started").text().get()),
                                    started) ||
                 !TryTextToDateTime(QString::fromUtf8(record.child("Finished").text().get()),
                                    finished) ||
                 finished < started))
                continue;
            if (adjustment &&
                !TryTextToDateTime(QString::fromUtf8(record.child("At").text().get()), started))
                continue;
            if (!session && !adjustment)
                continue;
            out += "{\"id\":";
            AppendJsonString(out, QString::fromLatin1(id.value()));
            out += ",\"timer\":";
            AppendJsonString(out, title);
            if (session) {
                // The length is written beside the two times, but ParseFile does not read it back.
                out += ",\"start\":\"" + times.Iso(started).toLatin1() + "\",\"end\":\"" +
                       times.Iso(finished).toLatin1() +
                       "\",\"seconds\":" + QByteArray::number(times.Seconds(started, finished)) +
                       "}\n";
            } else {
                bool ok = false;
                // The number may be negative. One that cannot be read is written as 0, which keeps
                // the record and its id in the file.
                const qint64 seconds =
                    QByteArray(record.child("Seconds").text().get()).trimmed().toLongLong(&ok);
                out += ",\"at\":\"" + times.Iso(started).toLatin1() +
                       "\",\"adjustment\":" + QByteArray::number(ok ? seconds : 0) + "}\n";
            }
        }
    }
    return out;
}

// Returns an empty text on success, else the message to show.
QString WriteSharedSessions(const QString &folder, TXMLWorkTimeType &workTime,
                            const QString &computer, const QString &installation)
{
    const QString path = QDir(folder).filePath(SharedFileName(computer));
    if (QFile::exists(path)) {
        const TParsedFile mine = ParseFile(ReadWhole(path), computer);
        // Stops two computers of one name from overwriting each other's sessions in turn. Only a
        // file that reads whole can show another installation; a damaged one is written anew.
        if (mine.Ok && mine.Installation != installation)
            return QCoreApplication::translate(
                       "SharedSessions",
                       "Another computer shares its work sessions as '%1': give this computer "
                       "another name in the options.")
                .arg(computer);
    }
    try {
        WriteFileAtomically(path, SharedSessionsBytes(workTime, computer, installation));
    } catch (const EBriskenError &e) {
        return QCoreApplication::translate("SharedSessions",
                                           "The work sessions cannot be shared in %1: %2")
            .arg(QDir::toNativeSeparators(folder), e.Message());
    }
    return {};
}

// Gathers the records of the other computers; this computer's own files are checked but add no
// records. A file that cannot be read becomes a problem text and the others are still read.
TSharedFolder ReadSharedFolder(const QString &folder, const QString &computer,
                               const QString &installation)
{
    TSharedFolder shared;
    const QDir dir(folder);
    // By id: a conflict copy holds much of what its original holds; the first
    // read of a record is kept.
    QSet<QString> seen;
    // The computers' own files first: where a conflict copy holds another
    // version of a record, the file its computer writes now has the last word.
    QStringList names = dir.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name);
    // Both groups stay in the order of their names, so the same folder gives the same result each
    // time.
    std::stable_partition(names.begin(), names.end(),
                          [](const QString &name) { return !KindOfFile(name).ConflictCopy; });
    for (const QString &name : names) {
        const TFileKind kind = KindOfFile(name);
        if (kind.Computer.isEmpty())
            continue;
        TParsedFile file = ParseFile(ReadWhole(dir.filePath(name)), kind.Computer);
        if (!file.Ok) {
            shared.Problems << QCoreApplication::translate(
                                   "SharedSessions",
                                   "%1 cannot be read (cut short or damaged): it is left out until "
                                   "it can.")
                                   .arg(name);
            continue;
        }
        if (kind.Computer == computer) {
            // An empty installation skips this check. Conflict copies of this computer's file come
            // through here as well, so the same message can arise several times until the
            // duplicates are removed below.
            if (!installation.isEmpty() && file.Installation != installation)
                shared.Problems << QCoreApplication::translate(
                                       "SharedSessions",
                                       "Another computer shares its work sessions as '%1': give "
                                       "this computer another name in the options.")
                                       .arg(computer);
            continue;
        }
        if (!shared.Computers.contains(kind.Computer))
            shared.Computers << kind.Computer;
        seen.reserve(seen.size() + static_cast<qsizetype>(file.Records.size()));
        for (TSharedRecord &r : file.Records) {
            // The computer is part of the key because ids are made from content: two computers
            // with the same title and times can give the same id, and both records must stay.
            const QString key = r.Computer + QLatin1Char('\x1f') + r.Id;
            if (!seen.contains(key)) {
                seen.insert(key);
                shared.Records.push_back(std::move(r));
            }
        }
    }
    shared.Problems.removeDuplicates();
    // Each computer's in the order of time, whatever the ids.
    std::stable_sort(shared.Records.begin(), shared.Records.end(),
                     [](const TSharedRecord &a, const TSharedRecord &b) {
                         // Records of one computer that start at the same moment stay in the order
                         // they were read, since the sort is stable.
                         return std::tie(a.Computer, a.Started) < std::tie(b.Computer, b.Started);
                     });
    return shared;
}
