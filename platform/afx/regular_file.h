// Opening a name that must be a regular file without ever blocking on the
// way: O_NONBLOCK for the open (a FIFO or a device would otherwise wait for
// a peer), fstat for the check. O_NONBLOCK changes nothing for the reads and
// writes of a regular file, so it stays set.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace afx {

// The descriptor, or -1 with errno set: EISDIR for a directory, ENXIO for
// anything else that is not a regular file. flags get O_CLOEXEC and
// O_NOCTTY too; info, when given, receives the file's status.
int OpenRegularFile(const char* path, int flags, mode_t mode, struct stat* info = nullptr);

}  // namespace afx
