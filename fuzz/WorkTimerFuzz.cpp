// Feeds arbitrary documents to the work timer steps of the main tick: counting,
// the automatic evaluation, the exit record and the page's texts. Damaged
// counters, flags and lists must never raise or crash.
#include "tests/support/ManualClock.h"
#include "base/ClockU.h"
#include "worktimer/AutoTimersU.h"
#include "worktimer/InputActivityU.h"
#include "worktimer/ProcessControlU.h"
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
        (void)FormatWorkTime(ProjectTimeNow(*p));
        (void)TimeFieldText(ProjectTimeNow(*p));
        ToggleProject(*p);
    }
    RecordRunningSessions(*workTime);
    StopAllProjects(*workTime);
    return 0;
}
