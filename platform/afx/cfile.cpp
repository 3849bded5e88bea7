/*
 * Implements file access on a POSIX descriptor kept in m_hFile, with hFileNull meaning closed.
 * Open turns the mode and share flags into open flags and a lock, and reports a failure as a
 * CFileException cause. The other methods check for a closed file first and then call the system
 * directly; no data is buffered here, so Close and Abort do the same work.
 */
#include "platform/afx/cfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/afx/regular_file.h"

namespace {

// Several errors share one cause. EWOULDBLOCK comes from the non-blocking lock in Open, which
// makes it a sharing violation.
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
        case EISDIR: return CFileException::accessDenied;
        case EWOULDBLOCK: return CFileException::sharingViolation;
        case ENOSPC: return CFileException::diskFull;
        default: return CFileException::genericException;
    }
}

}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto fail = [&](int error) { return CFileException::OpenFailed(pError, CauseOf(error), error, lpszFileName); };
    // An object that already has a file open refuses another; Close must come first.
    if (m_hFile != hFileNull || !lpszFileName) return fail(EINVAL);

    int flags = 0;
    switch (nOpenFlags & 0x3) {
        case modeRead: flags |= O_RDONLY; break;
        case modeWrite: flags |= O_WRONLY; break;
        case modeReadWrite: flags |= O_RDWR; break;
        default: return fail(EINVAL);
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    const UINT share = nOpenFlags & 0x70;
    // These three share modes all take the same exclusive lock, so two shareDenyWrite readers also
    // shut each other out. The lock is advisory: it stops only openers that ask for one too.
    const bool exclusive = share == shareExclusive || share == shareDenyWrite || share == shareDenyRead;
    // Truncation waits until the lock is ours and the file is known to be a
    // regular one, so a refused open destroys nothing.
    const int fd = afx::OpenRegularFile(lpszFileName, flags & ~O_TRUNC, 0666);
    if (fd < 0) return fail(errno);
    // LOCK_NB makes a busy file fail at once instead of waiting for it.
    if (exclusive && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // Set only after all steps have succeeded, so a failed Open leaves the object closed. The lock
    // lasts until this descriptor is closed.
    m_hFile = fd;
    m_strFileName = lpszFileName;
    if (pError) pError->m_cause = CFileException::none;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull) return 0;
    UINT total = 0;
    auto* bytes = static_cast<char*>(lpBuf);
    while (total < nCount) {
        const ssize_t got = ::read(m_hFile, bytes + total, nCount - total);
        // An interrupted call is repeated. End of file and a real error both end the loop, and the
        // bytes read so far are returned.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<UINT>(got);
    }
    return total;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull) return FALSE;
    UINT total = 0;
    const auto* bytes = static_cast<const char*>(lpBuf);
    while (total < nCount) {
        const ssize_t put = ::write(m_hFile, bytes + total, nCount - total);
        if (put < 0 && errno == EINTR) continue;
        // Part of the data may already be in the file when this returns FALSE.
        if (put <= 0) return FALSE;
        total += static_cast<UINT>(put);
    }
    return TRUE;
}

LONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_hFile == hFileNull) return -1;
    // A value other than current or end counts from the beginning.
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    return ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
}

void CFile::SeekToBegin() { Seek(0, begin); }
LONGLONG CFile::SeekToEnd() { return Seek(0, end); }

ULONGLONG CFile::GetLength() const {
    struct stat info {};
    // Zero stands for a closed file or a failed query as well as for an empty file.
    if (m_hFile == hFileNull || ::fstat(m_hFile, &info) != 0) return 0;
    return static_cast<ULONGLONG>(info.st_size);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull) return 0;
    const off_t position = ::lseek(m_hFile, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

BOOL CFile::SetLength(ULONGLONG dwNewLen) {
    // Growing a file adds zero bytes. The read and write position does not move, even if the file
    // is now shorter.
    return m_hFile != hFileNull && ::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) == 0;
}

// Asks the system to put data already written onto the storage device.
BOOL CFile::Flush() { return m_hFile != hFileNull && ::fsync(m_hFile) == 0; }

void CFile::Close() { Abort(); }

void CFile::Abort() {
    if (m_hFile != hFileNull) ::close(m_hFile);
    // Marks the file closed, so a second Close, or the destructor after it, does nothing.
    m_hFile = hFileNull;
}
