#include "platform/base/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace stdstreams {

void HoldClosedStreams() {
    // open() takes the lowest free number: each closed stream's in turn.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Read-only: a write to it fails with EBADF instead of vanishing.
        const int held = open("/dev/null", O_RDONLY);
        if (held != fd && held >= 0) close(held);
    }
}

}  // namespace stdstreams
