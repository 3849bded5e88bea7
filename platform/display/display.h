// Where the program's windows appear: on the desktop through SDL, or in
// memory (headless) when FIELDBUS_DISPLAY=headless asks for it. The
// program's entry point opens one before its first window.
#pragma once

#include <memory>
#include <string>

#include "platform/user/display_port.h"

namespace display {

// Opens and installs the display (user::SetDisplay); keep it alive until
// the program ends. FIELDBUS_DISPLAY: "headless" for windows in memory,
// "sdl" (or unset) for the desktop, at the scale the desktop asks for
// (desktop_scale.h; FIELDBUS_SCALE=N sets it). With no desktop to open, prints
// NoDisplayMessage() on stderr and exits with status 1.
std::unique_ptr<user::DisplayPort> OpenDefault();

// The line a failed OpenDefault prints, naming the display it tried:
// 'no display: cannot open display ":1"; set DISPLAY, or run under
// xvfb-run', or "no display: DISPLAY is not set; ..." when none is named.
std::string NoDisplayMessage();

}  // namespace display
