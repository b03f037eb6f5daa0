/*
 * Copies clock elements of the configuration document into plain records, with one field reader
 * collecting the failures of a whole call.
 */
#include "worldtime/WorldClockRecordU.h"

#include "config/FieldReaderU.h"

namespace {

TWorldClockRecord ReadFields(TXMLClockType &clock, TFieldReader &read)
{
    TWorldClockRecord r;
    r.Caption = read.Read(clock, &TXMLClockType::Caption, r.Caption);
    r.TimeZone = read.Read(clock, &TXMLClockType::TimeZone, r.TimeZone);
    return r;
}

} // namespace

TWorldClockRecord ReadWorldClock(TXMLClockType &clock, QString *firstError)
{
    TFieldReader read;
    TWorldClockRecord r = ReadFields(clock, read);
    // `firstError` is left untouched when all reads succeed, so the caller should pass in an empty
    // string to tell the cases apart.
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return r;
}

std::vector<TWorldClockRecord> ReadWorldClocks(TXMLWorldTimeType &worldTime, QString *firstError)
{
    // Shared by all clocks, so that the error reported is the first of the whole list.
    TFieldReader read;
    std::vector<TWorldClockRecord> clocks;
    for (const IXMLClockType &clock : worldTime.Items())
        clocks.push_back(ReadFields(*clock, read));
    if (firstError && !read.Ok())
        *firstError = read.FirstError();
    return clocks;
}
