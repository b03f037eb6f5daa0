// Feeds arbitrary documents to the work timer steps of the main tick: counting,
// the automatic evaluation, the exit record, the page's texts and the session
// list. Damaged counters, flags, times and lists must never raise or crash.
#include "base/ClockU.h"
#include "tests/support/ManualClock.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
#include "worktimer/ProjectRecordU.h"
#include "worktimer/TimeFieldU.h"
#include "worktimer/WorkTimeU.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The field parser takes any text the user could type.
    const QString text = QString::fromUtf8(bytes.left(16));
    (void)TimeFieldValue(text);
    (void)StepTimeFieldHours(text, 1);
    (void)StepTimeFieldHours(text, -1);

    IXMLConfigType doc;
    try {
        doc = ParseConfig(bytes);
    } catch (const EBriskenError &) {
        return 0;
    }
    TManualClock clock;
    TClockOverride over(clock);
    TProcessControl processes([] {
        return QStringList{QStringLiteral("gedit"), QStringLiteral("Firefox")};
    });
    TInputActivity activity;
    activity.OnInputActivity(MouseActivityKind);
    const IXMLWorkTimeType workTime = doc->WorkTime();
    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(1000);
        CountWorkSecond(*workTime);
        EvaluateAutomaticTimers(*workTime, processes, activity);
    }
    for (const IXMLProjectType &p : workTime->Items()) {
        const TProjectRecord r = ReadProject(*p);
        (void)FormatWorkTime(r.TimeNow);
        (void)TimeFieldText(r.TimeNow);
        for (const IXMLASessionType &s : p->WorkSessions()->Items())
            (void)ReadSession(*s);
        ToggleProject(*p);
    }
    RecordRunningSessions(*workTime);
    StopAllProjects(*workTime);
    return 0;
}
