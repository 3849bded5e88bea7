/*
 * Settles where windows appear in a fixed order: FIELDBUS_DISPLAY first, so a headless run never
 * reads the scale settings, then the desktop scale, then SDL opened at that scale. A step that
 * fails prints one line on stderr and exits with status 1, so OpenDefault does not return null.
 */
#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/desktop_scale.h"
#include "platform/display/headless.h"
#include "platform/display/sdl_display.h"

namespace display {

// A variable set to an empty string counts as unset, and DISPLAY hides WAYLAND_DISPLAY when both
// name something.
std::string NoDisplayMessage() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string tried = "DISPLAY is not set";
    if (x11 && *x11) {
        tried = std::string("cannot open display \"") + x11 + "\"";
    } else if (wayland && *wayland) {
        tried = std::string("cannot open Wayland display \"") + wayland + "\"";
    }
    return "no display: " + tried + "; set DISPLAY, or run under xvfb-run";
}

std::unique_ptr<user::DisplayPort> OpenDefault() {
    const char* choice = std::getenv("FIELDBUS_DISPLAY");
    std::string wanted = choice ? choice : "";
    if (wanted == "headless") return std::make_unique<HeadlessDisplay>();
    if (!wanted.empty() && wanted != "sdl") {
        std::fprintf(stderr, "FIELDBUS_DISPLAY=%s: use sdl or headless\n", wanted.c_str());
        std::exit(1);
    }
    std::string reason;
    std::optional<int> scale = DesktopScale(&reason);
    if (!scale) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::exit(1);
    }
    if (std::unique_ptr<SdlDisplay> sdl = SdlDisplay::Open(*scale, &reason)) return sdl;
    std::fprintf(stderr, "%s\n", NoDisplayMessage().c_str());
    std::exit(1);
}

}  // namespace display
