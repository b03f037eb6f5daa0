// Feeds arbitrary bytes to the document reader and reads every binding, as
// the program does at start; nothing may crash, hang or leak.
#include "config/ConfigU.h"

#include <cstddef>
#include <cstdint>

namespace {

// Swallows only the document layer's own error. Any other exception escapes and ends the run as a
// finding.
template <class F> void Guard(F &&f)
{
    try {
        f();
    } catch (const EBriskenError &) {
    }
}

void ReadEverything(const IXMLConfigType &root)
{
    Guard([&] {
        auto cfg = root->Configuration();
        // Each field has its own guard, so one malformed value does not keep the next from being
        // read.
        Guard([&] { (void)cfg->Theme(); });
        Guard([&] { (void)cfg->Autosave(); });
        Guard([&] { (void)cfg->LastActivePage(); });
    });
    auto work = root->WorkTime();
    for (const auto &p : work->Items()) {
        (void)p->Title();
        Guard([&] { (void)p->TimeNow(); });
        Guard([&] { (void)p->Status(); });
        (void)p->ProgramsRunning()->Names();
        for (const auto &s : p->WorkSessions()->Items())
            Guard([&] { (void)(s->Finished() - s->Started()); });
    }
    for (const auto &a : root->Alarm()->Items()) {
        Guard([&] { (void)a->Time(); });
        Guard([&] { (void)a->Occurence()->Days()->Monday(); });
        Guard([&] { (void)a->Occurence()->Kind(); });
    }
    for (const auto &c : root->WorldTime()->Items())
        (void)c->TimeZone();
    Guard([&] { (void)root->Sounds()->SoundEveryHour()->Kind(); });
    Guard([&] { (void)root->TimeSync()->LastTimeSync(); });
    // Removal comes after the reads, so the serialization below works on a changed tree. The count
    // check keeps an empty list from being asked for item 0.
    if (work->Count() > 0)
        work->Delete(0);
    (void)ConfigToFileBytes(*root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        // The explicit size lets embedded zero bytes reach the parser.
        const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
        // Input that fails to parse is a normal outcome, and an error from an unguarded read just
        // ends this input early.
        ReadEverything(ParseConfig(bytes));
    } catch (const EBriskenError &) {
    }
    return 0;
}
