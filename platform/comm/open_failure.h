// Why a serial device would not open, in words a technician can act on.
#pragma once

#include <sys/types.h>

#include <string>

namespace comm {

// The reason for errno value `error` from opening `path`.
std::string OpenFailureReason(const std::string& path, int error);

// "in use by process N" when another process can be found holding the
// device (its advisory lock first, else an open descriptor), otherwise
// "in use by another program".
std::string InUseReason(const std::string& path);

// Another process than this one that locks `path`, or has it open; 0 when
// none can be found (other users' processes are not visible to everyone).
pid_t PortHolder(const std::string& path);

}  // namespace comm
