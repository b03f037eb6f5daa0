#pragma once

// The typed bindings of Config.xml. Each binding reads and writes its element
// directly in the one document; a missing child is created empty on access.

#include "config/XMLNodeU.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

#define BRISKEN_BINDING_CTOR(Class)                                                                \
    Class(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node)                             \
        : TXMLNode(std::move(core), node)                                                          \
    {}

#define BRISKEN_LIST_CTOR(Class, ItemClass, Item)                                                  \
    Class(std::shared_ptr<TXMLDocumentCore> core, pugi::xml_node node)                             \
        : TXMLNodeCollection<ItemClass>(std::move(core), node, Item)                               \
    {}

class TXMLASessionType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLASessionType)
    TDateTime Started() { return ChildDateTime("Started"); }
    TDateTime Finished() { return ChildDateTime("Finished"); }
    void SetStarted(TDateTime v) { SetChildDateTime("Started", v); }
    void SetFinished(TDateTime v) { SetChildDateTime("Finished", v); }
};
using IXMLASessionType = std::shared_ptr<TXMLASessionType>;

/// A change of a work timer's total by hand: when, and by how many seconds
/// (signed). Kept beside the sessions so that the history adds up to the total.
class TXMLAAdjustmentType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLAAdjustmentType)
    TDateTime At() { return ChildDateTime("At"); }
    int Seconds() { return ChildInteger("Seconds"); }
    void SetAt(TDateTime v) { SetChildDateTime("At", v); }
    void SetSeconds(int v) { SetChildInteger("Seconds", v); }
};
using IXMLAAdjustmentType = std::shared_ptr<TXMLAAdjustmentType>;

/// The `AAdjustment` children of a `WorkSessions` element. A reader that knows
/// only `ASession` items passes over them.
class TXMLAdjustmentsType : public TXMLNodeCollection<TXMLAAdjustmentType> {
public:
    BRISKEN_LIST_CTOR(TXMLAdjustmentsType, TXMLAAdjustmentType, "AAdjustment")
    IXMLAAdjustmentType Add() { return BindingOf<TXMLAAdjustmentType>(Core(), AppendItem()); }
};
using IXMLAdjustmentsType = std::shared_ptr<TXMLAdjustmentsType>;

class TXMLWorkSessionsType : public TXMLNodeCollection<TXMLASessionType> {
public:
    BRISKEN_LIST_CTOR(TXMLWorkSessionsType, TXMLASessionType, "ASession")
    /// The adjustments kept in the same element (a second view of it, not a child).
    IXMLAdjustmentsType Adjustments()
    {
        return std::make_shared<TXMLAdjustmentsType>(Core(), DOMNode());
    }
    IXMLASessionType ASession(int index) { return Node(index); }
    IXMLASessionType Add() { return BindingOf<TXMLASessionType>(Core(), AppendItem()); }
    IXMLASessionType Insert(int index)
    {
        return BindingOf<TXMLASessionType>(Core(), InsertItem(index));
    }
    /// A new session right after the session at `index`; the adjustments kept
    /// in the same element are no positions here, unlike Insert's.
    IXMLASessionType InsertAfter(int index)
    {
        return BindingOf<TXMLASessionType>(
            Core(), DOMNode().insert_child_after(ItemName(), ItemElement(index)));
    }
};
using IXMLWorkSessionsType = std::shared_ptr<TXMLWorkSessionsType>;

class TXMLProgramsRunningType : public TXMLTextList {
public:
    using TXMLTextList::TXMLTextList;
};
using IXMLProgramsRunningType = std::shared_ptr<TXMLProgramsRunningType>;

class TXMLProgramsNotRunningType : public TXMLTextList {
public:
    using TXMLTextList::TXMLTextList;
};
using IXMLProgramsNotRunningType = std::shared_ptr<TXMLProgramsNotRunningType>;

class TXMLProjectType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLProjectType)
    QString Title() { return ChildText("Title"); }
    int Kind() { return ChildInteger("Kind"); }
    int MouseActivity() { return ChildInteger("MouseActivity"); }
    int KeybActivity() { return ChildInteger("KeybActivity"); }
    int Status() { return ChildInteger("Status"); }
    int TimeWorked() { return ChildInteger("TimeWorked"); }
    int TimeNow() { return ChildInteger("TimeNow"); }
    IXMLProgramsRunningType ProgramsRunning()
    {
        return ChildBinding<TXMLProgramsRunningType>("ProgramsRunning");
    }
    IXMLWorkSessionsType WorkSessions()
    {
        return ChildBinding<TXMLWorkSessionsType>("WorkSessions");
    }
    IXMLProgramsNotRunningType ProgramsNotRunning()
    {
        return ChildBinding<TXMLProgramsNotRunningType>("ProgramsNotRunning");
    }
    void SetTitle(const QString &v) { SetChildText("Title", v); }
    void SetKind(int v) { SetChildInteger("Kind", v); }
    void SetMouseActivity(int v) { SetChildInteger("MouseActivity", v); }
    void SetKeybActivity(int v) { SetChildInteger("KeybActivity", v); }
    void SetStatus(int v) { SetChildInteger("Status", v); }
    void SetTimeWorked(int v) { SetChildInteger("TimeWorked", v); }
    void SetTimeNow(int v) { SetChildInteger("TimeNow", v); }
};
using IXMLProjectType = std::shared_ptr<TXMLProjectType>;

class TXMLWorkTimeType : public TXMLNodeCollection<TXMLProjectType> {
public:
    BRISKEN_LIST_CTOR(TXMLWorkTimeType, TXMLProjectType, "Project")
    IXMLProjectType Project(int index) { return Node(index); }
    IXMLProjectType Add() { return BindingOf<TXMLProjectType>(Core(), AppendItem()); }
    IXMLProjectType Insert(int index)
    {
        return BindingOf<TXMLProjectType>(Core(), InsertItem(index));
    }
};
using IXMLWorkTimeType = std::shared_ptr<TXMLWorkTimeType>;

class TXMLDaysType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLDaysType)
    int Sunday() { return AttributeInteger("Sunday"); }
    int Monday() { return AttributeInteger("Monday"); }
    int Tuesday() { return AttributeInteger("Tuesday"); }
    int Wednesday() { return AttributeInteger("Wednesday"); }
    int Thursday() { return AttributeInteger("Thursday"); }
    int Friday() { return AttributeInteger("Friday"); }
    int Saturday() { return AttributeInteger("Saturday"); }
    void SetSunday(int v) { SetAttributeInteger("Sunday", v); }
    void SetMonday(int v) { SetAttributeInteger("Monday", v); }
    void SetTuesday(int v) { SetAttributeInteger("Tuesday", v); }
    void SetWednesday(int v) { SetAttributeInteger("Wednesday", v); }
    void SetThursday(int v) { SetAttributeInteger("Thursday", v); }
    void SetFriday(int v) { SetAttributeInteger("Friday", v); }
    void SetSaturday(int v) { SetAttributeInteger("Saturday", v); }
};
using IXMLDaysType = std::shared_ptr<TXMLDaysType>;

class TXMLOccurenceType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLOccurenceType)
    int Kind() { return ChildInteger("Kind"); }
    IXMLDaysType Days() { return ChildBinding<TXMLDaysType>("Days"); }
    void SetKind(int v) { SetChildInteger("Kind", v); }
};
using IXMLOccurenceType = std::shared_ptr<TXMLOccurenceType>;

class TXMLAlarmInfoType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLAlarmInfoType)
    QString Title() { return ChildText("Title"); }
    TDateTime Time() { return ChildDateTime("Time"); }
    QString Sound() { return ChildText("Sound"); }
    IXMLOccurenceType Occurence() { return ChildBinding<TXMLOccurenceType>("Occurence"); }
    void SetTitle(const QString &v) { SetChildText("Title", v); }
    void SetTime(TDateTime v) { SetChildDateTime("Time", v); }
    void SetSound(const QString &v) { SetChildText("Sound", v); }
};
using IXMLAlarmInfoType = std::shared_ptr<TXMLAlarmInfoType>;

class TXMLAlarmType : public TXMLNodeCollection<TXMLAlarmInfoType> {
public:
    BRISKEN_LIST_CTOR(TXMLAlarmType, TXMLAlarmInfoType, "AlarmInfo")
    IXMLAlarmInfoType AlarmInfo(int index) { return Node(index); }
    IXMLAlarmInfoType Add() { return BindingOf<TXMLAlarmInfoType>(Core(), AppendItem()); }
    IXMLAlarmInfoType Insert(int index)
    {
        return BindingOf<TXMLAlarmInfoType>(Core(), InsertItem(index));
    }
};
using IXMLAlarmType = std::shared_ptr<TXMLAlarmType>;

class TXMLClockType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLClockType)
    QString TimeZone() { return ChildText("TimeZone"); }
    QString Caption() { return ChildText("Caption"); }
    void SetTimeZone(const QString &v) { SetChildText("TimeZone", v); }
    void SetCaption(const QString &v) { SetChildText("Caption", v); }
};
using IXMLClockType = std::shared_ptr<TXMLClockType>;

class TXMLWorldTimeType : public TXMLNodeCollection<TXMLClockType> {
public:
    BRISKEN_LIST_CTOR(TXMLWorldTimeType, TXMLClockType, "Clock")
    IXMLClockType Clock(int index) { return Node(index); }
    IXMLClockType Add() { return BindingOf<TXMLClockType>(Core(), AppendItem()); }
    IXMLClockType Insert(int index) { return BindingOf<TXMLClockType>(Core(), InsertItem(index)); }
};
using IXMLWorldTimeType = std::shared_ptr<TXMLWorldTimeType>;

class TXMLSoundEveryHourType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLSoundEveryHourType)
    int Kind() { return ChildInteger("Kind"); }
    QString FilePath() { return ChildText("FilePath"); }
    void SetKind(int v) { SetChildInteger("Kind", v); }
    void SetFilePath(const QString &v) { SetChildText("FilePath", v); }
};
using IXMLSoundEveryHourType = std::shared_ptr<TXMLSoundEveryHourType>;

class TXMLSoundsType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLSoundsType)
    int TickEverySecond() { return ChildInteger("TickEverySecond"); }
    IXMLSoundEveryHourType SoundEveryHour()
    {
        return ChildBinding<TXMLSoundEveryHourType>("SoundEveryHour");
    }
    void SetTickEverySecond(int v) { SetChildInteger("TickEverySecond", v); }
};
using IXMLSoundsType = std::shared_ptr<TXMLSoundsType>;

class TXMLTimeSyncType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLTimeSyncType)
    TDateTime LastTimeSync() { return ChildDateTime("LastTimeSync"); }
    int SyncFrequency() { return ChildInteger("SyncFrequency"); }
    /// The time server, "host" or "host:port" (a setting of this program).
    QString TimeServer() { return ChildText("TimeServer"); }
    void SetLastTimeSync(TDateTime v) { SetChildDateTime("LastTimeSync", v); }
    void SetSyncFrequency(int v) { SetChildInteger("SyncFrequency", v); }
    void SetTimeServer(const QString &v) { SetChildText("TimeServer", v); }
};
using IXMLTimeSyncType = std::shared_ptr<TXMLTimeSyncType>;

class TXMLConfigurationType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLConfigurationType)
    int LastActivePage() { return ChildInteger("LastActivePage"); }
    int StoreLastActive() { return ChildInteger("StoreLastActive"); }
    int DockForm() { return ChildInteger("DockForm"); }
    int AutoStart() { return ChildInteger("AutoStart"); }
    int MinimizeToTray() { return ChildInteger("MinimizeToTray"); }
    int MinimizeOnStartup() { return ChildInteger("MinimizeOnStartup"); }
    int Autosave() { return ChildInteger("Autosave"); }
    int FlatView() { return ChildInteger("FlatView"); }
    int Theme() { return ChildInteger("Theme"); }
    int NavigationBar() { return ChildInteger("NavigationBar"); }
    int StatusBar() { return ChildInteger("StatusBar"); }
    /// Minutes without input after which a manual timer's user is asked about
    /// the time away; 0 never (a setting of this program).
    int AwayQuestionMinutes() { return ChildInteger("AwayQuestionMinutes"); }
    void SetLastActivePage(int v) { SetChildInteger("LastActivePage", v); }
    void SetStoreLastActive(int v) { SetChildInteger("StoreLastActive", v); }
    void SetDockForm(int v) { SetChildInteger("DockForm", v); }
    void SetAutoStart(int v) { SetChildInteger("AutoStart", v); }
    void SetMinimizeToTray(int v) { SetChildInteger("MinimizeToTray", v); }
    void SetMinimizeOnStartup(int v) { SetChildInteger("MinimizeOnStartup", v); }
    void SetAutosave(int v) { SetChildInteger("Autosave", v); }
    void SetFlatView(int v) { SetChildInteger("FlatView", v); }
    void SetTheme(int v) { SetChildInteger("Theme", v); }
    void SetNavigationBar(int v) { SetChildInteger("NavigationBar", v); }
    void SetStatusBar(int v) { SetChildInteger("StatusBar", v); }
    void SetAwayQuestionMinutes(int v) { SetChildInteger("AwayQuestionMinutes", v); }
    /// Whether a suspended computer is woken for the next alarm (1, the default) or not.
    int WakeForAlarms() { return ChildInteger("WakeForAlarms"); }
    void SetWakeForAlarms(int v) { SetChildInteger("WakeForAlarms", v); }
    /// The folder through which this person's computers share their work
    /// sessions, and this computer's name there (settings of this program).
    QString SharedFolder() { return ChildText("SharedFolder"); }
    QString ComputerName() { return ChildText("ComputerName"); }
    void SetSharedFolder(const QString &v) { SetChildText("SharedFolder", v); }
    void SetComputerName(const QString &v) { SetChildText("ComputerName", v); }
    /// The CalDAV calendar this computer's sessions are published to, and the
    /// user name there (the password is kept by the desktop, not here).
    QString CalendarUrl() { return ChildText("CalendarUrl"); }
    QString CalendarUser() { return ChildText("CalendarUser"); }
    void SetCalendarUrl(const QString &v) { SetChildText("CalendarUrl", v); }
    void SetCalendarUser(const QString &v) { SetChildText("CalendarUser", v); }
};
using IXMLConfigurationType = std::shared_ptr<TXMLConfigurationType>;

class TXMLAppEntryType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLAppEntryType)
    QString Name() { return ChildText("Name"); }
    QString ExeName() { return ChildText("ExeName"); }
    void SetName(const QString &v) { SetChildText("Name", v); }
    void SetExeName(const QString &v) { SetChildText("ExeName", v); }
};
using IXMLAppEntryType = std::shared_ptr<TXMLAppEntryType>;

class TXMLAppDBType : public TXMLNodeCollection<TXMLAppEntryType> {
public:
    BRISKEN_LIST_CTOR(TXMLAppDBType, TXMLAppEntryType, "AppEntry")
    IXMLAppEntryType AppEntry(int index) { return Node(index); }
    IXMLAppEntryType Add() { return BindingOf<TXMLAppEntryType>(Core(), AppendItem()); }
    IXMLAppEntryType Insert(int index)
    {
        return BindingOf<TXMLAppEntryType>(Core(), InsertItem(index));
    }
};
using IXMLAppDBType = std::shared_ptr<TXMLAppDBType>;

class TXMLConfigType : public TXMLNode {
public:
    BRISKEN_BINDING_CTOR(TXMLConfigType)
    IXMLWorkTimeType WorkTime() { return ChildBinding<TXMLWorkTimeType>("WorkTime"); }
    IXMLAlarmType Alarm() { return ChildBinding<TXMLAlarmType>("Alarm"); }
    IXMLWorldTimeType WorldTime() { return ChildBinding<TXMLWorldTimeType>("WorldTime"); }
    IXMLSoundsType Sounds() { return ChildBinding<TXMLSoundsType>("Sounds"); }
    IXMLTimeSyncType TimeSync() { return ChildBinding<TXMLTimeSyncType>("TimeSync"); }
    IXMLConfigurationType Configuration()
    {
        return ChildBinding<TXMLConfigurationType>("Configuration");
    }
    IXMLAppDBType AppDB() { return ChildBinding<TXMLAppDBType>("AppDB"); }
};
using IXMLConfigType = std::shared_ptr<TXMLConfigType>;

#undef BRISKEN_BINDING_CTOR
#undef BRISKEN_LIST_CTOR

/// Parses Config.xml text (byte order mark and encoding declaration honoured)
/// and binds its root. Raises the parser's error, or "Interface not supported"
/// when the root element is not `Config`.
IXMLConfigType ParseConfig(const QByteArray &bytes);

/// Reads the file at `path` and binds its root, as ParseConfig.
IXMLConfigType LoadConfig(const QString &path);

/// A new document holding an empty `Config` root.
IXMLConfigType NewConfig();

/// Receives the file form of a document piece by piece.
using TWriteChunk = std::function<void(const char *data, size_t size)>;

/// Hands the file form of a document to `sink` in chunks (see ConfigToFileBytes).
void WriteConfig(const TXMLNode &root, const TWriteChunk &sink);

/// The file form of a document: the root element's markup only, every line
/// ended by CR LF, UTF-8.
QByteArray ConfigToFileBytes(const TXMLNode &root);
