// What SDL's video start-up leaves out for this tool, set around
// SDL_InitSubSystem and put back right after, so programs started later
// (ShellExecute) see the user's environment.
//
// - The compose table (dead keys, Compose sequences): libX11 compiles the
//   locale's table of several thousand sequences at every start, the largest
//   part of the display's start-up. The tool's fields take digits and port
//   names, so none is loaded (XCOMPOSEFILE=/dev/null) unless the user names
//   a compose file of their own.
// - With no session bus (DBUS_SESSION_BUS_ADDRESS unset), libdbus would fork
//   dbus-launch to find or start one; the tool uses no bus, so none is
//   looked for.
#pragma once

#include <string>
#include <vector>

namespace display::sdl {

class StartupEnvironment {
public:
    StartupEnvironment();
    ~StartupEnvironment();
    StartupEnvironment(const StartupEnvironment&) = delete;
    StartupEnvironment& operator=(const StartupEnvironment&) = delete;

private:
    std::vector<std::string> set_;  // the variables set here, unset again
};

}  // namespace display::sdl
