// wait_window TITLE: idle_bench.sh's stopwatch for the start-up time. Prints
// "ready" once it watches the display, then waits for the first drawing into
// a top-level window titled TITLE and prints when that happened (nanoseconds
// of CLOCK_REALTIME, comparable with `date +%s%N`). Polling with xdotool
// instead costs a process per look, which on a small machine takes the CPU
// from the program being measured and reads late by a poll's length.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string WindowTitle(xcb_connection_t *c, xcb_window_t w, xcb_atom_t utf8Name,
                        xcb_atom_t utf8String)
{
    for (const auto &[property, type] :
         {std::pair{utf8Name, utf8String},
          std::pair<xcb_atom_t, xcb_atom_t>{XCB_ATOM_WM_NAME, XCB_ATOM_STRING}}) {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr);
        if (!reply)
            continue;
        std::string title(static_cast<const char *>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        if (!title.empty())
            return title;
    }
    return {};
}

// A window of its own on the desktop, not one embedded elsewhere (a tray icon
// is titled as its program too, and drawn into its tray).
bool IsTopLevel(xcb_connection_t *c, xcb_window_t w, xcb_window_t root)
{
    xcb_query_tree_reply_t *reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    const bool topLevel = reply && reply->parent == root;
    free(reply);
    return topLevel;
}

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wait_window TITLE\n");
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "wait_window: no display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "wait_window: the display has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_atom_t utf8Name = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8String = Atom(c, "UTF8_STRING");

    // Every new top-level window is watched for drawing from its creation on:
    // its title may come later, and its first drawing may follow its mapping
    // at once.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            xcb_damage_create(c, xcb_generate_id(c), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const long long at = NowNs();
            const auto *drawn = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (IsTopLevel(c, drawn->drawable, root) &&
                WindowTitle(c, drawn->drawable, utf8Name, utf8String) == wanted) {
                std::printf("%lld\n", at);
                free(event);
                xcb_disconnect(c);
                return 0;
            }
        }
        free(event);
    }
    std::fprintf(stderr, "wait_window: the display went away\n");
    return 1;
}
