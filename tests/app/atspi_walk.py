#!/usr/bin/python3
"""The running program as a screen reader meets it over the accessibility bus,
used from the keyboard alone (xdotool): every page and the dialogs the menus
open have no control without a name, the digit displays read as times, the
stop watch tells of its start, lap and stop (not of each frame), and a
ringing alarm arrives as an alert.

Usage: atspi_walk.py SCREENSHOT_DIR. Exit status 0 when everything holds."""

import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

R = Atspi.Role
INTERACTIVE = {
    R.PUSH_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.TEXT, R.ENTRY, R.SPIN_BUTTON, R.COMBO_BOX,
    R.LIST, R.TABLE, R.TREE, R.TREE_TABLE, R.LIST_BOX, R.PAGE_TAB, R.MENU_ITEM,
    R.CHECK_MENU_ITEM, R.RADIO_MENU_ITEM, R.TOGGLE_BUTTON, R.SLIDER, R.PASSWORD_TEXT,
    R.DATE_EDITOR, R.LINK,
}
TIME = re.compile(r"^\d{1,3}:\d\d(:\d\d)?$")
shots = sys.argv[1]
failures = []


def fail(text):
    print("FAIL:", text, flush=True)
    failures.append(text)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)
    time.sleep(0.6)


def shot(name):
    subprocess.run(["import", "-window", "root", f"{shots}/{name}.png"], check=False)


def application(timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "Brisken":
                return app
        time.sleep(0.3)
    raise SystemExit("FAIL: the program did not appear on the accessibility bus")


def showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except GLib.Error:
        return False


def walk(node, visit, depth=0):
    """Calls visit(node) for each node on screen, not into the rows of lists."""
    if node is None or depth > 60 or not showing(node):
        return
    visit(node)
    if node.get_role() in (R.LIST, R.TABLE, R.TREE, R.TREE_TABLE, R.LIST_BOX):
        return
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), visit, depth + 1)


def path(node):
    names = []
    while node is not None and node.get_role() != R.APPLICATION:
        names.append(f"{node.get_role_name()} '{node.get_name()}'")
        node = node.get_parent()
    return " in ".join(names)


def unnamed(window, where):
    found = []

    def visit(node):
        if node.get_role() in INTERACTIVE and not (node.get_name() or "").strip():
            found.append(path(node))

    walk(window, visit)
    for f in found:
        fail(f"{where}: no name: {f}")


def nodes(window, role=None, name=None):
    found = []

    def visit(node):
        if (role is None or node.get_role() == role) and (
                name is None or re.search(name, node.get_name() or "")):
            found.append(node)

    walk(window, visit)
    return found


def frames(app):
    return [app.get_child_at_index(i) for i in range(app.get_child_count())
            if showing(app.get_child_at_index(i))]


def window_named(app, pattern, timeout=10, role=None):
    end = time.time() + timeout
    while time.time() < end:
        for w in frames(app):
            if re.search(pattern, w.get_name() or "") and (role is None or w.get_role() == role):
                return w
        time.sleep(0.2)
    return None


def main_window_id():
    """The X window of the main window: the widest of the program's windows."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brisken$"],
                         capture_output=True, text=True).stdout.split()
    widths = {}
    for i in ids:
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", i],
                                  capture_output=True, text=True).stdout
        width = re.search(r"WIDTH=(\d+)", geometry)
        widths[i] = int(width.group(1)) if width else 0
    return max(widths, key=widths.get) if widths else None


def focus_main():
    # No window manager gives the focus back when a window closes.
    if main_id:
        subprocess.run(["xdotool", "windowfocus", "--sync", main_id], check=False)
        time.sleep(0.2)


def dialog(app, keys, title, where):
    """Opens a dialog from the keyboard, checks its names, closes it with Escape."""
    focus_main()
    key(*keys)
    window = window_named(app, title)
    if window is None:
        fail(f"{where}: {' '.join(keys)} opened no window named {title!r}")
        return
    shot(where.replace(" ", "-"))
    unnamed(window, where)
    key("Escape")
    if window_named(app, title, timeout=0.5):
        fail(f"{where}: Escape did not close it")


def times_shown(count):
    """The labels that read as times, once there are `count` of them (3 s at most)."""
    end = time.time() + 3
    while True:
        shown = [n.get_name() for n in nodes(main, R.LABEL) if TIME.match(n.get_name() or "")]
        if len(shown) == count or time.time() > end:
            return shown
        time.sleep(0.2)


def focused(window):
    found = nodes(window)
    return [n for n in found if n.get_state_set().contains(Atspi.StateType.FOCUSED)]


def select_first_in(list_name):
    """Tabs to the list and selects its first row, as a keyboard user does."""
    for _ in range(15):
        now = focused(main)
        if now and now[0].get_name() == list_name:
            key("Home")
            key("space")
            return
        key("Tab")
    fail(f"Tab never reached the list {list_name!r}")



app = application()
main = window_named(app, "^Brisken$")
if main is None:
    raise SystemExit("FAIL: no main window")
main_id = None
for _ in range(50):
    main_id = main_window_id()
    if main_id:
        break
    time.sleep(0.2)
focus_main()

# The five pages by Ctrl+1 to Ctrl+5, each with no unnamed control.
pages = ["Work Timer", "Alarms", "World Time", "Classic Sounds", "Time Sync"]
for n, page in enumerate(pages, 1):
    key(f"ctrl+{n}")
    checked = [b.get_name() for b in nodes(main, R.CHECK_BOX)
               if b.get_state_set().contains(Atspi.StateType.CHECKED)]
    if page not in checked:
        fail(f"Ctrl+{n} did not show {page} (checked: {checked})")
    shot(f"page-{n}")
    unnamed(main, page)

# The digit displays read as the times they show.
key("ctrl+1")
select_first_in("Work timers")
if len(times_shown(2)) != 2:
    fail(f"the work timer's two displays do not read as times: "
         f"{[n.get_name() for n in nodes(main, R.LABEL)]}")
key("ctrl+3")
select_first_in("World clocks")
if len(times_shown(1)) != 1:
    fail(f"the world clock's display does not read as a time: "
         f"{[n.get_name() for n in nodes(main, R.LABEL)]}")

# Dialogs from the menus and shortcuts, by keyboard alone.
dialog(app, ["ctrl+comma"], "^Configuration$", "Configuration")
dialog(app, ["alt+g", "a"], "^Alarm$", "Add alarm")
dialog(app, ["alt+g", "w"], "^Work Time$", "Add work timer")
dialog(app, ["alt+g", "l"], "^World Clock$", "Add world clock")
dialog(app, ["alt+e", "r"], "^Work Reports$", "Work reports")
dialog(app, ["alt+h", "a"], "^About", "About")

# The stop watch: name changes at start, lap and stop, none per frame.
events = []


def on_name(event):
    # The stop watch's own display: hundredths after the seconds.
    if re.match(r"^\d\d:\d\d:\d\d\.\d\d$", event.source.get_name() or ""):
        events.append(event.source.get_name())


listener = Atspi.EventListener.new(on_name)
listener.register("object:property-change:accessible-name")
focus_main()
key("alt+e", "s")
watch = window_named(app, "^Stop Watch$")
if watch is None:
    fail("Alt+E, S opened no stop watch")
else:
    display = [n for n in nodes(watch, R.LABEL) if re.match(r"^\d\d:\d\d:\d\d\.\d\d$",
                                                            n.get_name() or "")]
    if not display:
        fail("the stop watch's display does not read as its time")
    unnamed(watch, "Stop watch")

    def pump(seconds):
        loop = GLib.MainLoop()
        GLib.timeout_add(int(seconds * 1000), loop.quit)
        loop.run()

    events.clear()
    key("alt+s")  # Start
    pump(1.5)
    key("alt+l")  # Lap
    pump(0.5)
    key("alt+s")  # Stop
    pump(0.5)
    shot("stopwatch")
    # Start, lap and stop: three, where each frame would have made about a hundred.
    if not 2 <= len(events) <= 6:
        fail(f"the stop watch told of {len(events)} changes in 2.5 s: {events[:10]}")
    key("Escape")
listener.deregister("object:property-change:accessible-name")

# The alarm of the test's file rings: an alert with its title, Snooze focused.
alert = window_named(app, "^Alarm: Tea$", timeout=40, role=R.ALERT)
if alert is None:
    fail("no alert for the ringing alarm: " +
         str([(w.get_role_name(), w.get_name()) for w in frames(app)]))
else:
    shot("alarm")
    if not (alert.get_description() or "").startswith("Rang at "):
        fail(f"the alert does not say when it rang: {alert.get_description()!r}")
    focused = [n for n in nodes(alert, R.PUSH_BUTTON)
               if n.get_state_set().contains(Atspi.StateType.FOCUSED)]
    if [n.get_name() for n in focused] != ["Snooze"]:
        fail(f"the ringing window's focus is not on Snooze: {[n.get_name() for n in focused]}")
    key("Escape")

print("checked the five pages, six dialogs, the stop watch and a ringing alarm")
sys.exit(1 if failures else 0)
