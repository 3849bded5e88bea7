#include "platform/base/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace logfile {

FILE* Open(const char* pszPath, std::string* pstrFailure) {
    // No O_TRUNC: only a regular file is emptied, once it is known to be one.
    const int fd = ::open(pszPath, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // What a FIFO with no reader answers to a write-only open that may not wait.
        *pstrFailure = errno == ENXIO ? "nothing reads it" : std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    std::string failure;
    if (fstat(fd, &info) != 0) {
        failure = std::strerror(errno);
    } else if (S_ISREG(info.st_mode)) {
        if (ftruncate(fd, 0) != 0) failure = std::strerror(errno);
    } else if (!S_ISCHR(info.st_mode)) {
        failure = "not a file or a character device";
    }
    // Written from now on as any file is: a full terminal waits, it does not lose lines.
    const int flags = fcntl(fd, F_GETFL);
    if (failure.empty() && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) failure = std::strerror(errno);
    FILE* pFile = failure.empty() ? fdopen(fd, "w") : nullptr;
    if (pFile == nullptr) {
        if (failure.empty()) failure = std::strerror(errno);
        ::close(fd);
        *pstrFailure = failure;
    }
    return pFile;
}

}  // namespace logfile
