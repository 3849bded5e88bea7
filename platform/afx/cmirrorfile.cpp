#include "platform/afx/cmirrorfile.h"

#include <random>

#include "platform/afx/file_host.h"

namespace {

// Names already taken are skipped; this many taken in a row means a
// directory that someone fills on purpose.
constexpr int kMirrorNameAttempts = 64;

// Letters and digits only: the same on a file system that folds case.
std::string UniqueSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix = ".";
    for (int i = 0; i < 8; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

// A new file beside target with a name of its own, or -1 with nothing left.
int CreateMirror(const afx::file::Target& target, std::string& name, afx::file::Failure& failure) {
    for (int attempt = 0; attempt < kMirrorNameAttempts; ++attempt) {
        name = target.path + UniqueSuffix();
        bool taken = false;
        const int fd = afx::file::CreateNew(target, name, taken, failure);
        if (fd >= 0 || !taken) return fd;
    }
    return -1;
}

}  // namespace

CMirrorFile::~CMirrorFile() { Abort(); }

BOOL CMirrorFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (!(nOpenFlags & modeCreate) || !lpszFileName || m_hFile != hFileNull) {
        return CFile::Open(lpszFileName, nOpenFlags, pError);
    }
    afx::file::Failure failure;
    auto fail = [&]() {
        const int cause =
            failure.cause == CFileException::fileNotFound ? CFileException::fileNotFound : CFileException::accessDenied;
        return CFileException::OpenFailed(pError, cause, failure.osError, lpszFileName);
    };
    const afx::file::Target target = afx::file::OpenTarget(lpszFileName, failure);
    // Anything but a missing file or one this process may write stays as it is.
    if (target.fd < 0 && failure.cause != CFileException::fileNotFound) return fail();

    int fd = -1;
    if (!target.sharedByLinks) {
        fd = CreateMirror(target, mirrorName_, failure);
        if (fd < 0) mirrorName_.clear();
        if (fd < 0 && target.fd < 0) return fail();
    }
    if (fd >= 0) {
        if (target.fd >= 0) afx::file::Close(target.fd);
        inPlace_ = false;
    } else {
        fd = target.fd;
        inPlace_ = true;
    }
    m_hFile = fd;
    targetName_ = target.path;
    m_strFileName = lpszFileName;
    if (pError) pError->m_cause = CFileException::none;
    return TRUE;
}

void CMirrorFile::Close() {
    if (m_hFile == hFileNull) return;
    if (inPlace_) {
        const LONGLONG written = afx::file::Seek(m_hFile, 0, current);
        if (written >= 0 && afx::file::Truncate(m_hFile, static_cast<ULONGLONG>(written))) afx::file::Sync(m_hFile);
        CFile::Abort();
        return;
    }
    if (mirrorName_.empty()) {
        CFile::Abort();
        return;
    }
    bool placed = afx::file::Sync(m_hFile);
    placed = afx::file::Close(m_hFile) && placed;
    m_hFile = hFileNull;
    placed = placed && afx::file::PutInPlace(mirrorName_, targetName_);
    if (placed) mirrorName_.clear();
    Abort();
}

void CMirrorFile::Abort() {
    CFile::Abort();
    if (!mirrorName_.empty()) afx::file::Remove(mirrorName_);
    mirrorName_.clear();
    inPlace_ = false;
}
