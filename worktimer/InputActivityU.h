#pragma once

#include <cstdint>

/// The kinds of input activity; any value other than Mouse counts as keyboard.
enum TActivityKind : int { MouseActivityKind = 1, KeybActivityKind = 2 };

/// When the user last used the mouse and the keyboard, as tick counts. Kept in
/// memory only; both start at 0.
class TInputActivity {
public:
    /// Records input of `kind` (1 mouse, anything else keyboard) `agoMs` before
    /// now. Input older than what is known, or from before the last
    /// ForgetActivity, changes nothing.
    void OnInputActivity(int kind, std::uint32_t agoMs = 0);
    /// Records that there was no input for `idleMs` up to now: input said to
    /// be more recent moves back to that moment.
    void OnIdle(std::uint32_t idleMs);
    /// Makes all input seen so far old: after a sleep, the last input before
    /// it is no recent activity (the tick count stood still meanwhile).
    void ForgetActivity();

    std::uint32_t LastMouseActivity() const { return m_lastMouse; }
    std::uint32_t LastKeybActivity() const { return m_lastKeyb; }

private:
    std::uint32_t m_lastMouse = 0;
    std::uint32_t m_lastKeyb = 0;
    std::uint32_t m_forgottenAt = 0; // no input before this tick counts
};
