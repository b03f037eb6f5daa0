/*
 * Detects mouse and keyboard input on an X display and emits it as Activity signals with a kind
 * and an age in milliseconds. Start opens a private connection, asks for XInput2 raw events and
 * checks for the screen saver extension; it fails if neither is there. Raw events reach ReadEvents
 * through a socket notifier and again from Poll, which falls back on the server's idle time when
 * no raw event came since the previous poll. Both paths end in Report, which thins out live input.
 */
#include "worktimer/X11ActivitySourceU.h"

#include "base/ClockU.h"
#include "worktimer/InputActivityU.h"

#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// Raw motion arrives at the pointer's rate; one report per kind in this span is plenty
// for a 15 s activity window.
constexpr std::uint32_t ReportSpacingMs = 200;

} // namespace

TX11ActivitySource::~TX11ActivitySource()
{
    Stop();
}

bool TX11ActivitySource::Start()
{
    // Starting twice keeps the open connection and counts as success.
    if (m_display)
        return true;
    // A connection of our own, so these raw events never reach the toolkit's queue.
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return false;
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // The opcode is assigned by the server, so it is kept for ReadEvents to recognise these
    // events. The version has to be announced before other XInput2 requests.
    m_hasRawEvents = XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) &&
                     XIQueryVersion(m_display, &major, &minor) == Success;
    if (m_hasRawEvents) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        // One bit per event type: XI_RawMotion is 17, so it sets bit 1 of byte 2.
        for (const int type : {XI_RawMotion, XI_RawButtonPress, XI_RawKeyPress})
            bits[type >> 3] = static_cast<unsigned char>(bits[type >> 3] | (1 << (type & 7)));
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        XISelectEvents(m_display, XDefaultRootWindow(m_display), &mask, 1);
        XFlush(m_display);
    }
    int ssEvent = 0;
    int ssError = 0;
    m_hasIdleTime = XScreenSaverQueryExtension(m_display, &ssEvent, &ssError) != 0;
    if (!m_hasRawEvents && !m_hasIdleTime) {
        // Closes the connection again, so a later Start tries from the beginning.
        Stop();
        return false;
    }
    m_lastPollTick = Clock().TickCount();

    m_notifier = new QSocketNotifier(XConnectionNumber(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TX11ActivitySource::ReadEvents);
    return true;
}

void TX11ActivitySource::Stop()
{
    // The notifier watches the connection's socket, so it must go before the display is closed.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

QString TX11ActivitySource::Description() const
{
    return m_hasRawEvents ? tr("X11 input events") : tr("X11 idle time");
}

void TX11ActivitySource::Report(int kind, std::uint32_t agoMs)
{
    const std::uint32_t now = Clock().TickCount();
    std::uint32_t &last = m_lastReport[kind == MouseActivityKind ? 1 : 2];
    if (agoMs == 0) {
        // Zero means nothing reported yet. The unsigned difference survives the tick counter's
        // wrap: after a report at 1000, one at 1150 is dropped and one at 1200 passes.
        if (last != 0 && static_cast<std::uint32_t>(now - last) < ReportSpacingMs)
            return;
        last = now;
    }
    Q_EMIT Activity(kind, agoMs);
}

void TX11ActivitySource::ReadEvents()
{
    if (!m_display)
        return;
    // Drains the whole queue, because events Xlib has already read no longer make the socket
    // readable.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.xcookie.type != GenericEvent || event.xcookie.extension != m_xiOpcode)
            continue;
        switch (event.xcookie.evtype) {
        case XI_RawMotion:
        case XI_RawButtonPress:
            m_rawSincePoll = true;
            Report(MouseActivityKind);
            break;
        case XI_RawKeyPress:
            m_rawSincePoll = true;
            Report(KeybActivityKind);
            break;
        default:
            break;
        }
    }
}

void TX11ActivitySource::Poll()
{
    if (!m_display)
        return;
    // Takes in waiting raw events first, so they count before the idle time is consulted.
    ReadEvents();
    const std::uint32_t now = Clock().TickCount();
    const std::uint32_t sincePoll = now - m_lastPollTick;
    m_lastPollTick = now;
    const bool rawSeen = m_rawSincePoll;
    m_rawSincePoll = false;
    if (!m_hasIdleTime || rawSeen)
        return;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return;
    // With polls 1000 ms apart, an idle time of 300 is new input, reported as 300 ms old; 1200
    // predates the last poll and is ignored.
    if (XScreenSaverQueryInfo(m_display, XDefaultRootWindow(m_display), info) != 0 &&
        info->idle < sincePoll) {
        // Input since the last poll without a raw event: key presses always make one,
        // so this was the pointer. Without raw events the kind is unknown: both.
        Report(MouseActivityKind, static_cast<std::uint32_t>(info->idle));
        if (!m_hasRawEvents)
            Report(KeybActivityKind, static_cast<std::uint32_t>(info->idle));
    }
    XFree(info);
}
