// Terminals given back as they were found when SIGINT, SIGTERM or SIGHUP
// ends the program while a port is open: the handler restores each open
// terminal's settings, modem lines and RS-485 mode, then the signal takes
// its ordinary course (the program ends with it, status 128 + N). With no
// port open a handler that was there before ours (a window system's) runs
// as before; a signal that was ignored stays ignored.
#pragma once

#include <linux/serial.h>
#include <termios.h>

#include <optional>

namespace comm {

// What a terminal held before this program touched it.
struct FoundTerminal {
    std::optional<termios> settings;
    std::optional<int> modemLines;
    std::optional<serial_rs485> rs485;
};

// From open to close of the descriptor; the handlers are installed with the
// first. At most kMaxRestoredTerminals at once are kept (more are not
// restored on a signal, only on close).
inline constexpr int kMaxRestoredTerminals = 16;
void RestoreOnSignal(int fd, const FoundTerminal& found);
void ForgetOnSignal(int fd);

}  // namespace comm
