#pragma once

// Time away from the computer while timers started by hand run: the watch
// notices an absence from the input activity and the clock, and the answer to
// its question takes the time away off the timers, or keeps it.

#include "config/ConfigU.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TInputActivity;

/// An absence: from the last input before it to the first input after it, in
/// milliseconds since 1970 (UTC), and the manual timers that ran meanwhile.
struct TAbsence {
    qint64 FromUtcMs = 0;
    qint64 ToUtcMs = 0;
    std::vector<IXMLProjectType> Projects;
    QStringList Titles;
};

enum class TAwayAnswer { Keep, Discard, DiscardAndStop };

/// "You were away from 12:01 to 12:47 (46 minutes) while 'Project' was running."
/// The times are local, in the user's short time form.
QString AwayQuestionText(const TAbsence &absence);

/// Takes the absence, from the leaving to the return, off each of its
/// timers, however late the answer comes: a running session that began
/// before the leaving is recorded up to it and goes on from the return; a
/// session recorded since (a stop meanwhile, a sleep) loses the part within
/// the absence. The totals lose what the sessions lose, so the history still
/// adds up. With `stop` the timers then stop, recording what ran since the return.
void DiscardAwayTime(const TAbsence &absence, bool stop);

/// Watches for the user's absence while a manual timer runs; the main tick
/// calls Check once a second. One absence gives one question: none is found
/// while one waits for its answer, and watching begins afresh after it.
class TAwayWatch {
public:
    /// `minutes` without input make an absence; 0 turns the watch off. Gives
    /// the absence at the first input after it, once.
    std::optional<TAbsence> Check(TXMLWorkTimeType &workTime, const TInputActivity &activity,
                                  int minutes);
    /// True when an absence waits for its answer.
    bool Asking() const { return m_state == TState::Asking; }
    /// True when the next Check needs a fresh sample of the input activity
    /// from a source that samples: once the last input known is `minutes`
    /// old, and every second while the user is away. Listening sources keep
    /// the activity current, so in between nothing needs asking.
    bool WantsSample(const TInputActivity &activity, int minutes) const;
    /// Applies the answer to the absence that Check gave and watches afresh.
    void Answer(TAwayAnswer answer);

private:
    enum class TState { Idle, Watching, Away, Asking };

    /// The last input since watching began, or its beginning.
    std::uint32_t LastSeen(const TInputActivity &activity, std::uint32_t now) const;

    TState m_state = TState::Idle;
    std::uint32_t m_sinceTick = 0; // watching since; no input before it counts
    std::uint32_t m_awayTick = 0;  // the last input before the absence
    TAbsence m_absence;
};
