// Translation between the device-control block and a terminal's termios
// settings (modem lines and RS-485 mode: line_control.h).
#pragma once

#include "platform/comm/comm.h"

namespace comm {

// Raw, non-blocking byte transfer with VMIN 1: read() then reports an empty
// queue as EAGAIN and a hung-up line as 0, never both as 0.
bool MakeRaw(int fd);

// What the terminal holds now, as a block (the speed of the input side).
DCB ReadLineSettings(int fd);

// False when the speed or character format cannot be expressed or the driver
// refuses them.
bool ApplyLineSettings(int fd, const DCB& dcb);

}  // namespace comm
