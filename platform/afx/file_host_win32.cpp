// The file calls on Windows: CreateFile with the system's share modes, which
// every other opener meets too (shareExclusive admits nobody, shareDenyWrite
// only readers, shareDenyRead only writers), then the C runtime's descriptor
// over the handle, so that m_hFile is an int as on Linux. The mirror of a
// file is made with CREATE_NEW beside its real location (links and
// junctions resolved by the handle's final path), and ReplaceFile puts it in
// place, which keeps the old file's attributes, security and owner.
#include "platform/afx/file_host.h"

#include <fcntl.h>
#include <io.h>

#include "platform/afx/cfile.h"
#include "platform/user/user.h"

namespace afx::file {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int CauseOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return CFileException::fileNotFound;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: return CFileException::badPath;
        case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return CFileException::accessDenied;
        case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
        case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return CFileException::diskFull;
        default: return CFileException::genericException;
    }
}

int Fail(Failure& failure, DWORD error) {
    failure = {CauseOf(error), static_cast<LONG>(error)};
    return -1;
}

// The handle names a regular file: a disk file that is no directory.
bool IsRegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A regular file opened as CreateFile is asked, or INVALID_HANDLE_VALUE
// with the failure recorded; anything else is closed again untouched.
HANDLE OpenRegularFile(const char* path, DWORD access, DWORD share, DWORD disposition, Failure& failure,
                       BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail(failure, GetLastError());
        return file;
    }
    if (!IsRegularFile(file, info)) {
        CloseHandle(file);
        Fail(failure, ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// The C runtime's descriptor that owns file from now on; -1, with the
// handle closed, when the runtime has no room.
int DescriptorOf(HANDLE file, int flags, Failure& failure) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (fd >= 0) return fd;
    CloseHandle(file);
    return Fail(failure, ERROR_TOO_MANY_OPEN_FILES);
}

// The path the open handle really names, without the "\\?\" prefix; the
// name given when the system cannot say.
std::string FinalPathOf(HANDLE file, const char* name) {
    char path[MAX_PATH + 8];
    const DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= sizeof path) return name;
    std::string finalPath(path, length);
    if (finalPath.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + finalPath.substr(8);
    if (finalPath.rfind("\\\\?\\", 0) == 0) return finalPath.substr(4);
    return finalPath;
}

}  // namespace

int Open(const char* path, UINT openFlags, Failure& failure) {
    DWORD access = 0;
    int flags = _O_BINARY;
    switch (openFlags & 0x3) {
        case CFile::modeRead: access = GENERIC_READ; flags |= _O_RDONLY; break;
        case CFile::modeWrite: access = GENERIC_WRITE; flags |= _O_WRONLY; break;
        case CFile::modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; flags |= _O_RDWR; break;
        default: return Fail(failure, ERROR_INVALID_PARAMETER);
    }
    DWORD share = kShareAll;
    switch (openFlags & 0x70) {
        case CFile::shareExclusive: share = 0; break;
        case CFile::shareDenyWrite: share = FILE_SHARE_READ; break;
        case CFile::shareDenyRead: share = FILE_SHARE_WRITE; break;
        default: break;
    }
    const bool truncate = (openFlags & CFile::modeCreate) && !(openFlags & CFile::modeNoTruncate);
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE file = OpenRegularFile(path, access, share, (openFlags & CFile::modeCreate) ? OPEN_ALWAYS : OPEN_EXISTING,
                                  failure, info);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (truncate && !SetEndOfFile(file)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return Fail(failure, error);
    }
    return DescriptorOf(file, flags, failure);
}

long Read(int fd, void* buffer, UINT count) { return _read(fd, buffer, count); }
long Write(int fd, const void* buffer, UINT count) { return _write(fd, buffer, count); }

LONGLONG Seek(int fd, LONGLONG offset, UINT from) {
    const int whence = from == CFile::current ? SEEK_CUR : from == CFile::end ? SEEK_END : SEEK_SET;
    return _lseeki64(fd, offset, whence);
}

LONGLONG Length(int fd) { return _filelengthi64(fd); }
bool Truncate(int fd, ULONGLONG length) { return _chsize_s(fd, static_cast<__int64>(length)) == 0; }
bool Sync(int fd) { return _commit(fd) == 0; }
bool Close(int fd) { return _close(fd) == 0; }

Target OpenTarget(const char* name, Failure& failure) {
    Target target;
    target.path = name;
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE old = OpenRegularFile(name, GENERIC_WRITE, kShareAll, OPEN_EXISTING, failure, info);
    if (old == INVALID_HANDLE_VALUE) return target;
    target.path = FinalPathOf(old, name);
    target.sharedByLinks = info.nNumberOfLinks != 1;
    target.fd = DescriptorOf(old, _O_BINARY | _O_WRONLY, failure);
    return target;
}

int CreateNew(const Target&, const std::string& name, bool& taken, Failure& failure) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    taken = file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
    if (file == INVALID_HANDLE_VALUE) return Fail(failure, GetLastError());
    const int fd = DescriptorOf(file, _O_BINARY | _O_WRONLY, failure);
    if (fd < 0) DeleteFileA(name.c_str());
    return fd;
}

bool PutInPlace(const std::string& name, const std::string& target) {
    // ReplaceFile wants a file to replace; with none the new one is moved.
    return ReplaceFileA(target.c_str(), name.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) ||
           (GetLastError() == ERROR_FILE_NOT_FOUND && MoveFileExA(name.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH));
}

void Remove(const std::string& name) { DeleteFileA(name.c_str()); }

}  // namespace afx::file
