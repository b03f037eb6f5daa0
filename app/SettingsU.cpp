/*
 * Copies settings between the configuration document and a plain TSettings value, field by field.
 * Reading carries on past values that fail and can hand back the first failure's text; writing
 * sets the same fields in the document. The remaining helpers bring stored numbers into range and
 * word the error.
 */
#include "app/SettingsU.h"

#include "config/ErrorsU.h"

#include <QCoreApplication>

#include <functional>

TSettings DialogDefaults()
{
    return TSettings{};
}

TSettings ReadSettings(TXMLConfigType &root, QString *firstError)
{
    TSettings s;
    const IXMLConfigurationType c = root.Configuration();
    const IXMLTimeSyncType sync = root.TimeSync();
    // Each field has its own step, so one that throws EBriskenError keeps its TSettings default
    // and the later ones are still read.
    auto read = [firstError](const std::function<void()> &step) {
        try {
            step();
        } catch (const EBriskenError &e) {
            // Text already present is kept, so pass an empty string to learn of a failure here.
            if (firstError && firstError->isEmpty())
                *firstError = e.Message();
        }
    };
    read([&] { s.StoreLastActive = c->StoreLastActive() != 0; });
    read([&] { s.MinimizeToTray = c->MinimizeToTray() != 0; });
    read([&] { s.DockForm = c->DockForm() != 0; });
    read([&] { s.AutoStart = c->AutoStart() != 0; });
    read([&] { s.MinimizeOnStartup = c->MinimizeOnStartup() != 0; });
    read([&] { s.NavigationBar = c->NavigationBar() != 0; });
    read([&] { s.StatusBar = c->StatusBar() != 0; });
    read([&] { s.Autosave = c->Autosave(); });
    read([&] { s.Theme = c->Theme(); });
    read([&] { s.SyncFrequency = sync->SyncFrequency(); });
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
}

// With 3 choices, 7 gives 2 and -4 gives -1; with 0 choices the result is -1.
int RadioIndexFor(int value, int choices)
{
    if (value < 0)
        return -1;
    return value >= choices ? choices - 1 : value;
}

int StartupPage(bool storeLastActive, int lastActivePage)
{
    // Only 0 to 4 are accepted: a stored 5 gives page 0, not 4.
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
