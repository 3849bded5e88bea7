#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/desktop_scale.h"
#include "platform/display/headless.h"
#include "platform/display/sdl_display.h"

namespace display {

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
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    std::exit(1);
}

}  // namespace display
