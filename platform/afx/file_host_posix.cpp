// The file calls on Linux. Sharing flags take an advisory flock(2): another
// opener that asks for one is refused, any other opener is not. The mirror
// of a file is made with O_EXCL beside the end of its links, given the old
// file's owner and mode, and renamed over it.
#include "platform/afx/file_host.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/afx/cfile.h"
#include "platform/afx/regular_file.h"

namespace afx::file {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;

int CauseOf(int error) {
    switch (error) {
        case ENOENT: return CFileException::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG: return CFileException::badPath;
        case EMFILE:
        case ENFILE: return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ENXIO: return CFileException::accessDenied;  // no regular file
        case EWOULDBLOCK: return CFileException::sharingViolation;
        case ENOSPC: return CFileException::diskFull;
        default: return CFileException::genericException;
    }
}

int Fail(Failure& failure, int error) {
    failure = {CauseOf(error), error};
    return -1;
}

// Where a chain of symbolic links named by path ends; path itself when it
// is no link. A link to nothing ends at the name it gives.
bool FollowLinks(std::string path, std::string& target) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0) {
            if (errno != EINVAL && errno != ENOENT) return false;
            target = path;
            return true;
        }
        if (static_cast<std::size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(link, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        // A relative link is relative to the directory that holds it.
        path = next[0] == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
    errno = ELOOP;
    return false;
}

// The rename itself reaches the disk only with its directory.
void SyncDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

int Open(const char* path, UINT openFlags, Failure& failure) {
    int flags = 0;
    switch (openFlags & 0x3) {
        case CFile::modeRead: flags |= O_RDONLY; break;
        case CFile::modeWrite: flags |= O_WRONLY; break;
        case CFile::modeReadWrite: flags |= O_RDWR; break;
        default: return Fail(failure, EINVAL);
    }
    if (openFlags & CFile::modeCreate) flags |= O_CREAT;
    const bool truncate = (openFlags & CFile::modeCreate) && !(openFlags & CFile::modeNoTruncate);
    const UINT share = openFlags & 0x70;
    const bool exclusive =
        share == CFile::shareExclusive || share == CFile::shareDenyWrite || share == CFile::shareDenyRead;
    const int fd = afx::OpenRegularFile(path, flags, 0666);
    if (fd < 0) return Fail(failure, errno);
    if ((exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) || (truncate && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        return Fail(failure, error);
    }
    return fd;
}

long Read(int fd, void* buffer, UINT count) {
    ssize_t got;
    do got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

long Write(int fd, const void* buffer, UINT count) {
    ssize_t put;
    do put = ::write(fd, buffer, count);
    while (put < 0 && errno == EINTR);
    return static_cast<long>(put);
}

LONGLONG Seek(int fd, LONGLONG offset, UINT from) {
    const int whence = from == CFile::current ? SEEK_CUR : from == CFile::end ? SEEK_END : SEEK_SET;
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

LONGLONG Length(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<LONGLONG>(info.st_size) : -1;
}

bool Truncate(int fd, ULONGLONG length) { return ::ftruncate(fd, static_cast<off_t>(length)) == 0; }
bool Sync(int fd) { return ::fsync(fd) == 0; }
bool Close(int fd) { return ::close(fd) == 0; }

Target OpenTarget(const char* name, Failure& failure) {
    Target target;
    if (!FollowLinks(name, target.path)) {
        Fail(failure, errno);
        return target;
    }
    // Opening for the in-place write also proves that the old file is a
    // regular file this process may write. Anything else stays as it is.
    struct stat old {};
    target.fd = afx::OpenRegularFile(target.path.c_str(), O_WRONLY | O_NOFOLLOW, 0, &old);
    if (target.fd < 0) Fail(failure, errno);
    else target.sharedByLinks = old.st_nlink != 1;
    return target;
}

int CreateNew(const Target& target, const std::string& name, bool& taken, Failure& failure) {
    struct stat old {};
    const bool hasOld = target.fd >= 0 && ::fstat(target.fd, &old) == 0;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, hasOld ? 0600 : 0666);
    taken = fd < 0 && errno == EEXIST;
    if (fd < 0) return Fail(failure, errno);
    if (!hasOld) return fd;
    // The owner first: a change of owner clears the set-id bits.
    struct stat made {};
    const bool kept = ::fstat(fd, &made) == 0 &&
                      ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) ||
                       ::fchown(fd, old.st_uid, old.st_gid) == 0) &&
                      ::fchmod(fd, old.st_mode & 07777) == 0;
    if (kept) return fd;
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return Fail(failure, error);
}

bool PutInPlace(const std::string& name, const std::string& target) {
    if (::rename(name.c_str(), target.c_str()) != 0) return false;
    SyncDirectoryOf(target);
    return true;
}

void Remove(const std::string& name) { ::unlink(name.c_str()); }

}  // namespace afx::file
