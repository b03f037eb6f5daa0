/*
 * Turns the stored time sync element into settings the schedule can use, with fallbacks for what
 * cannot be read, and checks a server text by running the client's own parser on it.
 */
#include "timesync/SyncSettingsU.h"

#include "config/FieldReaderU.h"
#include "timesync/SntpClientU.h"

TSyncFrequency SyncFrequencyOf(int stored)
{
    switch (stored) {
    case 1:
        return TSyncFrequency::EveryHour;
    case 2:
        return TSyncFrequency::Daily;
    case 3:
        return TSyncFrequency::Weekly;
    case 4:
        return TSyncFrequency::Monthly;
    default:
        return TSyncFrequency::Manually;
    }
}

TSyncSettings ReadSyncSettings(TXMLTimeSyncType &node, QString *firstError)
{
    using T = TXMLTimeSyncType;
    TSyncSettings s;
    TFieldReader read;
    // A missing or blank server is no failure: the default stands in for it.
    const QString server = node.TimeServer().trimmed();
    if (!server.isEmpty())
        s.TimeServer = server;
    // No stand-in date can mean "unreadable": the date's own reader tells.
    TFieldReader lastRead;
    // The zero date is only a placeholder: after a failed read it is dropped and LastTimeSync
    // stays empty.
    const TDateTime last = lastRead.Read(node, &T::LastTimeSync, TDateTime{0});
    if (lastRead.Ok())
        s.LastTimeSync = last;
    else
        read.Remember(lastRead.FirstError());
    s.Frequency = SyncFrequencyOf(
        read.Read(node, &T::SyncFrequency, static_cast<int>(TSyncFrequency::Manually)));
    // Left untouched when every field was read, so the caller's string should start out empty.
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return s;
}

QString TimeServerProblem(const QString &text)
{
    // The parsed address is discarded; only whether parsing raises matters here.
    try {
        ParseSntpServer(text);
    } catch (const EBriskenError &e) {
        return e.Message();
    }
    return {};
}
