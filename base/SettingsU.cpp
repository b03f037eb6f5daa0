/*
 * Moves the options between the XML document and a TSettings value, and turns stored numbers into
 * ones the user interface can use. ReadSettings and WriteSettings cover the same fields, so a new
 * option needs a line in both. Reading falls back on the member initialisers of TSettings, which
 * are also what DialogDefaults returns. The small functions below them settle unset or
 * out-of-range values at the time of use and leave the stored value alone.
 */
#include "base/SettingsU.h"

#include "config/FieldReaderU.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>

TSettings DialogDefaults()
{
    return TSettings{};
}

TSettings ReadSettings(TXMLConfigType &root, QString *firstError)
{
    const TSettings d;
    TSettings s;
    // One reader serves all the fields, so the error reported at the end is the first in the order
    // of the reads below.
    TFieldReader read;
    const IXMLConfigurationType configuration = root.Configuration();
    TXMLConfigurationType &c = *configuration;
    using C = TXMLConfigurationType;
    s.StoreLastActive = read.ReadFlag(c, &C::StoreLastActive, d.StoreLastActive);
    s.MinimizeToTray = read.ReadFlag(c, &C::MinimizeToTray, d.MinimizeToTray);
    s.DockForm = read.ReadFlag(c, &C::DockForm, d.DockForm);
    s.AutoStart = read.ReadFlag(c, &C::AutoStart, d.AutoStart);
    s.MinimizeOnStartup = read.ReadFlag(c, &C::MinimizeOnStartup, d.MinimizeOnStartup);
    s.NavigationBar = read.ReadFlag(c, &C::NavigationBar, d.NavigationBar);
    s.StatusBar = read.ReadFlag(c, &C::StatusBar, d.StatusBar);
    s.Autosave = read.Read(c, &C::Autosave, d.Autosave);
    s.Theme = read.Read(c, &C::Theme, d.Theme);
    s.SyncFrequency =
        read.Read(*root.TimeSync(), &TXMLTimeSyncType::SyncFrequency, d.SyncFrequency);
    // Documents from before this setting lack it: the default, and no empty
    // element added by the reading.
    if (c.DOMNode().child("AwayQuestionMinutes"))
        s.AwayQuestionMinutes =
            std::clamp(read.Read(c, &C::AwayQuestionMinutes, d.AwayQuestionMinutes), 0,
                       MaxAwayQuestionMinutes);
    // Without the element the field keeps its initialiser, true.
    if (c.DOMNode().child("WakeForAlarms"))
        s.WakeForAlarms = read.ReadFlag(c, &C::WakeForAlarms, d.WakeForAlarms);
    // Documents from before them lack them: read without adding them.
    s.SharedFolder = QString::fromUtf8(c.DOMNode().child("SharedFolder").text().get());
    // A missing child yields a null node, whose text is empty, so the field ends up empty.
    s.ComputerName = QString::fromUtf8(c.DOMNode().child("ComputerName").text().get());
    s.CalendarUrl = QString::fromUtf8(c.DOMNode().child("CalendarUrl").text().get());
    s.CalendarUser = QString::fromUtf8(c.DOMNode().child("CalendarUser").text().get());
    // The caller's string is left untouched when all reads succeed, so it must be empty beforehand
    // to serve as a test.
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return s;
}

void WriteSettings(TXMLConfigType &root, const TSettings &s)
{
    const IXMLConfigurationType c = root.Configuration();
    c->SetStoreLastActive(s.StoreLastActive ? 1 : 0);
    c->SetMinimizeToTray(s.MinimizeToTray ? 1 : 0);
    c->SetDockForm(s.DockForm ? 1 : 0);
    c->SetAutoStart(s.AutoStart ? 1 : 0);
    c->SetMinimizeOnStartup(s.MinimizeOnStartup ? 1 : 0);
    c->SetNavigationBar(s.NavigationBar ? 1 : 0);
    c->SetStatusBar(s.StatusBar ? 1 : 0);
    c->SetAutosave(s.Autosave);
    c->SetTheme(s.Theme);
    root.TimeSync()->SetSyncFrequency(s.SyncFrequency);
    // Written unconditionally: the first save adds this element to a document that lacked it.
    c->SetAwayQuestionMinutes(s.AwayQuestionMinutes);
    // Written once set, so a document that never shared stays as it was.
    if (!s.WakeForAlarms || c->DOMNode().child("WakeForAlarms"))
        c->SetWakeForAlarms(s.WakeForAlarms ? 1 : 0);
    // An existing element is overwritten even with an empty value; otherwise a folder the user
    // cleared would come back at the next read.
    if (!s.SharedFolder.isEmpty() || c->DOMNode().child("SharedFolder"))
        c->SetSharedFolder(s.SharedFolder);
    if (!s.ComputerName.isEmpty() || c->DOMNode().child("ComputerName"))
        c->SetComputerName(s.ComputerName);
    if (!s.CalendarUrl.isEmpty() || c->DOMNode().child("CalendarUrl"))
        c->SetCalendarUrl(s.CalendarUrl);
    if (!s.CalendarUser.isEmpty() || c->DOMNode().child("CalendarUser"))
        c->SetCalendarUser(s.CalendarUser);
}

QString EffectiveComputerName(const TSettings &settings)
{
    const QString name = settings.ComputerName.trimmed();
    // A name of blanks only counts as unset.
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

int RadioIndexFor(int value, int choices)
{
    if (value < 0)
        return -1;
    // With 4 choices, 7 gives 3 and 2 stays 2.
    return value >= choices ? choices - 1 : value;
}

int StartupPage(bool storeLastActive, int lastActivePage)
{
    // A page out of range falls back to the first, not the nearest: 5 gives 0, not 4.
    if (!storeLastActive || lastActivePage < 0 || lastActivePage > 4)
        return 0;
    return lastActivePage;
}

QString InvalidDataMessage(const QString &cause)
{
    return QCoreApplication::translate(
               "TSettings", "The configuration file 'config.xml' contains invalid data!") +
           QStringLiteral("\r\n") + cause;
}
