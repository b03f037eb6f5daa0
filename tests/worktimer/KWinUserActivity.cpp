// User activity in a headless KWin, which has neither a virtual keyboard for
// wtype nor its fake input for an unlisted program: KWin's idle protocol
// lets a client report activity, which KWin hands to every idle watch of the
// seat as input would.
// Usage: kwin_user_activity COUNT DELAY_MS   (WAYLAND_DISPLAY names the compositor)

#include "idle-client-protocol.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

org_kde_kwin_idle *idle = nullptr;
wl_seat *seat = nullptr;

void Global(void *, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t)
{
    if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        idle = static_cast<org_kde_kwin_idle *>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    else if (!seat && std::strcmp(interface, wl_seat_interface.name) == 0)
        seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void GlobalRemove(void *, wl_registry *, std::uint32_t) {}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const int count = std::atoi(argv[1]);
    const int delayMs = std::atoi(argv[2]);
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    static const wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip(display);
    if (!idle || !seat) {
        std::fprintf(stderr, "no org_kde_kwin_idle or no seat\n");
        return 1;
    }
    org_kde_kwin_idle_timeout *timeout = org_kde_kwin_idle_get_idle_timeout(idle, seat, 60000);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        org_kde_kwin_idle_timeout_simulate_user_activity(timeout);
        if (wl_display_roundtrip(display) < 0)
            return 1;
    }
    wl_display_disconnect(display);
    return 0;
}
