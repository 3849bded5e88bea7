// CMirrorFile on Windows: the new file is made beside the file's real
// location (links and junctions resolved by the handle's final path) with
// CREATE_NEW, and ReplaceFile puts it in place, which keeps the old file's
// attributes, security and owner. CRT descriptors keep m_hFile an int, as
// CFile has it here.
#include <fcntl.h>
#include <io.h>

#include <random>
#include <string>

#include "platform/afx/cmirrorfile.h"
#include "platform/user/user.h"

namespace {

constexpr int kMirrorNameAttempts = 64;

std::string UniqueSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // The bounds are inclusive and sizeof counts the terminating null: 37 bytes give a last index
    // of 35, the digit 9. One more could put a null into the name.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

// The path the open handle really names, without the "\\?\" prefix; the
// name given when the system cannot say.
std::string FinalPathOf(HANDLE file, const char* name) {
    char path[MAX_PATH + 8];
    const DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    // When the buffer is too small the call returns the size it needs, so a length that does not
    // fit means path holds no usable result.
    if (length == 0 || length >= sizeof path) return name;
    std::string finalPath(path, length);
    // The longer prefix goes first because the shorter one matches it too. "\\?\UNC\srv\dir\a"
    // loses 8 characters and becomes "\\srv\dir\a"; "\\?\C:\a" loses 4 and becomes "C:\a".
    if (finalPath.rfind("\\\\?\\UNC\\", 0) == 0) return "\\\\" + finalPath.substr(8);
    if (finalPath.rfind("\\\\?\\", 0) == 0) return finalPath.substr(4);
    return finalPath;
}

// The descriptor takes the handle over, and on failure the handle is closed here, so the caller
// must not close it in either case.
int DescriptorOf(HANDLE file) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

}  // namespace

CMirrorFile::~CMirrorFile() { Abort(); }

BOOL CMirrorFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!(nOpenFlags & modeCreate) || !lpszFileName || m_hFile != hFileNull) {
        return CFile::Open(lpszFileName, nOpenFlags, pError);
    }
    auto fail = [&](DWORD error) {
        const int cause = error == ERROR_FILE_NOT_FOUND ? CFileException::fileNotFound : CFileException::accessDenied;
        return CFileException::OpenFailed(pError, cause, static_cast<LONG>(error), lpszFileName);
    };
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // OPEN_EXISTING neither creates nor truncates, so this only tests that the file is there and
    // may be written. The wide share mode keeps the test from failing over other openers that
    // allow writing.
    HANDLE existing = CreateFileA(lpszFileName, GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    // Saved at once, since later system calls may overwrite the last error.
    const DWORD openError = existing == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (existing == INVALID_HANDLE_VALUE && openError != ERROR_FILE_NOT_FOUND) return fail(openError);
    BY_HANDLE_FILE_INFORMATION info{};
    // Device names can open like files, hence the type test. The order matters: info is filled
    // before its attributes are read.
    if (existing != INVALID_HANDLE_VALUE &&
        (GetFileType(existing) != FILE_TYPE_DISK || !GetFileInformationByHandle(existing, &info) ||
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(existing);
        return fail(ERROR_ACCESS_DENIED);
    }
    const std::string target =
        existing != INVALID_HANDLE_VALUE ? FinalPathOf(existing, lpszFileName) : std::string(lpszFileName);

    HANDLE mirror = INVALID_HANDLE_VALUE;
    // Replacing a file with several hard links would leave the other names on the old contents.
    // With a link count of 2 no new file is tried, mirror stays invalid and the write goes in
    // place.
    if (existing == INVALID_HANDLE_VALUE || info.nNumberOfLinks == 1) {
        for (int attempt = 0; attempt < kMirrorNameAttempts && mirror == INVALID_HANDLE_VALUE; ++attempt) {
            mirrorName_ = target + UniqueSuffix();
            // CREATE_NEW fails if the name is taken, and only that error earns another try; any
            // other, such as a directory that refuses new files, leads to the in-place write.
            // Share mode 0 keeps others out until the file is closed.
            mirror = CreateFileA(mirrorName_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
            if (mirror == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
        }
        if (mirror == INVALID_HANDLE_VALUE) mirrorName_.clear();
    }
    if (mirror == INVALID_HANDLE_VALUE && existing == INVALID_HANDLE_VALUE) return fail(GetLastError());
    if (mirror != INVALID_HANDLE_VALUE) {
        if (existing != INVALID_HANDLE_VALUE) CloseHandle(existing);
        m_hFile = DescriptorOf(mirror);
        inPlace_ = false;
    } else {
        // The handle from the test above becomes the file itself, still untruncated and positioned
        // at 0.
        m_hFile = DescriptorOf(existing);
        inPlace_ = true;
    }
    if (m_hFile == hFileNull) {
        // DescriptorOf has already closed the handle; this removes the new file, if one was made.
        Abort();
        return fail(ERROR_TOO_MANY_OPEN_FILES);
    }
    targetName_ = target;
    m_strFileName = lpszFileName;
    if (pError) pError->m_cause = CFileException::none;
    return TRUE;
}

void CMirrorFile::Close() {
    if (m_hFile == hFileNull) return;
    if (inPlace_) {
        // The position counts as the length: 300 bytes written over a 1000-byte file cut it to
        // 300. It must therefore stand at the end of the data when Close is called.
        const __int64 written = _telli64(m_hFile);
        if (written >= 0 && _chsize_s(m_hFile, written) == 0) _commit(m_hFile);
        CFile::Abort();
        return;
    }
    // No new file means that CFile::Open did the opening, so there is nothing to put in place.
    if (mirrorName_.empty()) {
        CFile::Abort();
        return;
    }
    // The data must be on disk before the name points to it, or a crash could leave the name with
    // incomplete contents.
    bool placed = _commit(m_hFile) == 0;
    // _close stands first in the expression so that it runs even after a failed commit.
    placed = _close(m_hFile) == 0 && placed;
    // Keeps the Abort below from closing the descriptor a second time.
    m_hFile = hFileNull;
    // ReplaceFile wants a file to replace; with none the new one is moved.
    placed = placed && (ReplaceFileA(targetName_.c_str(), mirrorName_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                     nullptr, nullptr) ||
                        (GetLastError() == ERROR_FILE_NOT_FOUND &&
                         MoveFileExA(mirrorName_.c_str(), targetName_.c_str(), MOVEFILE_WRITE_THROUGH)));
    // The name is what Abort deletes by: cleared, the placed file stays; kept after a failure, the
    // new file is removed.
    if (placed) mirrorName_.clear();
    Abort();
}

void CMirrorFile::Abort() {
    // Closing comes first, because the new file was opened without delete sharing and cannot be
    // deleted while open.
    CFile::Abort();
    if (!mirrorName_.empty()) DeleteFileA(mirrorName_.c_str());
    mirrorName_.clear();
    inPlace_ = false;
}
