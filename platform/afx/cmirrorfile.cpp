#include "platform/afx/cmirrorfile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/afx/regular_file.h"

namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkHops = 40;
// Names already taken are skipped; this many taken in a row means a
// directory that someone fills on purpose.
constexpr int kMirrorNameAttempts = 64;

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

std::string UniqueSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

// A new, empty file beside target that no one else has opened, with the
// old file's owner and mode when there is one. Its descriptor, or -1 with
// nothing left behind.
int CreateMirror(const std::string& target, const struct stat* old, std::string& name) {
    for (int attempt = 0; attempt < kMirrorNameAttempts; ++attempt) {
        name = target + UniqueSuffix();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0 || !old) return fd;
        // The owner first: a change of owner clears the set-id bits.
        struct stat made {};
        const bool kept = ::fstat(fd, &made) == 0 &&
                          ((made.st_uid == old->st_uid && made.st_gid == old->st_gid) ||
                           ::fchown(fd, old->st_uid, old->st_gid) == 0) &&
                          ::fchmod(fd, old->st_mode & 07777) == 0;
        if (kept) return fd;
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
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

CMirrorFile::~CMirrorFile() { Abort(); }

BOOL CMirrorFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!(nOpenFlags & modeCreate) || !lpszFileName || m_hFile != hFileNull) {
        return CFile::Open(lpszFileName, nOpenFlags, pError);
    }
    auto fail = [&](int error) {
        const int cause = error == ENOENT ? CFileException::fileNotFound : CFileException::accessDenied;
        return CFileException::OpenFailed(pError, cause, error, lpszFileName);
    };
    std::string target;
    if (!FollowLinks(lpszFileName, target)) return fail(errno);

    // The old file, opened for an in-place write: this also proves that it
    // is a regular file this process may write. Anything else stays as it is.
    struct stat old {};
    const int existing = afx::OpenRegularFile(target.c_str(), O_WRONLY | O_NOFOLLOW, 0, &old);
    if (existing < 0 && errno != ENOENT) return fail(errno);

    int fd = -1;
    if (existing < 0 || old.st_nlink == 1) {
        fd = CreateMirror(target, existing < 0 ? nullptr : &old, mirrorName_);
        if (fd < 0) mirrorName_.clear();
        if (fd < 0 && existing < 0) return fail(errno);
    }
    if (fd >= 0) {
        if (existing >= 0) ::close(existing);
        inPlace_ = false;
    } else {
        fd = existing;
        inPlace_ = true;
    }
    m_hFile = fd;
    targetName_ = target;
    m_strFileName = lpszFileName;
    if (pError) pError->m_cause = CFileException::none;
    return TRUE;
}

void CMirrorFile::Close() {
    if (m_hFile == hFileNull) return;
    if (inPlace_) {
        const off_t written = ::lseek(m_hFile, 0, SEEK_CUR);
        if (written >= 0 && ::ftruncate(m_hFile, written) == 0) ::fsync(m_hFile);
        CFile::Abort();
        return;
    }
    if (mirrorName_.empty()) {
        CFile::Abort();
        return;
    }
    bool placed = ::fsync(m_hFile) == 0;
    placed = ::close(m_hFile) == 0 && placed;
    m_hFile = hFileNull;
    placed = placed && ::rename(mirrorName_.c_str(), targetName_.c_str()) == 0;
    if (placed) {
        mirrorName_.clear();
        SyncDirectoryOf(targetName_);
    }
    Abort();
}

void CMirrorFile::Abort() {
    CFile::Abort();
    if (!mirrorName_.empty()) ::unlink(mirrorName_.c_str());
    mirrorName_.clear();
    inPlace_ = false;
}
