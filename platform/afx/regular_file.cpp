/*
 * Opens a path and keeps the descriptor only if fstat on it reports a regular file, so the check
 * concerns the very object the caller will use.
 */
#include "platform/afx/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace afx {

int OpenRegularFile(const char* path, int flags, mode_t mode, struct stat* info) {
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat status {};
    const bool checked = ::fstat(fd, &status) == 0;
    if (!checked || !S_ISREG(status.st_mode)) {
        // Saved because close may overwrite errno.
        const int error = !checked ? errno : S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (info) *info = status;
    return fd;
}

}  // namespace afx
