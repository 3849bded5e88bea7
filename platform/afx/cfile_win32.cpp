// CFile on the Windows C runtime: its descriptors keep m_hFile an int as on
// Linux, and its open takes the share mode, so the system refuses a second
// exclusive opener before anything is truncated.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/afx/cfile.h"

namespace {

// Codes without a case, among them the EINVAL that Open raises for its own argument checks, become
// genericException. Open passes the raw code along as well, so m_lOsError still tells them apart.
int CauseOf(int error) {
    switch (error) {
        case ENOENT: return CFileException::fileNotFound;
        case ENAMETOOLONG: return CFileException::badPath;
        case EMFILE: return CFileException::tooManyOpenFiles;
        case EACCES: return CFileException::accessDenied;
        case ENOSPC: return CFileException::diskFull;
        default: return CFileException::genericException;
    }
}

// The share mode is one number in bits 4 to 6, not separate flags: shareDenyRead (0x30) contains
// the bits of both shareExclusive and shareDenyWrite, so the whole field is compared. For 0x1021
// the mask leaves 0x20, which gives _SH_DENYWR.
int ShareFlag(UINT nOpenFlags) {
    switch (nOpenFlags & 0x70) {
        case CFile::shareExclusive: return _SH_DENYRW;
        case CFile::shareDenyWrite: return _SH_DENYWR;
        case CFile::shareDenyRead: return _SH_DENYRD;
        default: return _SH_DENYNO;
    }
}

}  // namespace

// A virtual call from a destructor stops at this class, so an override of Abort runs only if the
// derived class calls it from its own destructor.
CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    auto fail = [&](int error) { return CFileException::OpenFailed(pError, CauseOf(error), error, lpszFileName); };
    // An object that is already open refuses and keeps its descriptor; overwriting m_hFile would
    // leak it.
    if (m_hFile != hFileNull || !lpszFileName) return fail(EINVAL);

    // Binary whatever typeText says: without newline translation, byte counts and positions match
    // the bytes on disk.
    int flags = _O_BINARY | _O_NOINHERIT;
    // The access mode is a two-bit number: modeRead is 0 and cannot be tested as a bit, and 3
    // names no mode.
    switch (nOpenFlags & 0x3) {
        case modeRead: flags |= _O_RDONLY; break;
        case modeWrite: flags |= _O_WRONLY; break;
        case modeReadWrite: flags |= _O_RDWR; break;
        default: return fail(EINVAL);
    }
    if (nOpenFlags & modeCreate) {
        flags |= _O_CREAT;
        if (!(nOpenFlags & modeNoTruncate)) flags |= _O_TRUNC;
    }
    int fd = hFileNull;
    const errno_t error = _sopen_s(&fd, lpszFileName, flags, ShareFlag(nOpenFlags), _S_IREAD | _S_IWRITE);
    if (error != 0) return fail(error);
    m_hFile = fd;
    m_strFileName = lpszFileName;
    if (pError) pError->m_cause = CFileException::none;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile == hFileNull) return 0;
    UINT total = 0;
    auto* bytes = static_cast<char*>(lpBuf);
    // One _read may deliver less than asked, so the loop goes on until the count is met or a call
    // gives 0 (end) or -1 (error). With 60 bytes left and 100 asked, the result is 60.
    while (total < nCount) {
        const int got = _read(m_hFile, bytes + total, nCount - total);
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
        const int put = _write(m_hFile, bytes + total, nCount - total);
        // Stopping at 0 as well keeps the loop from spinning without progress. Bytes from earlier
        // passes stay in the file.
        if (put <= 0) return FALSE;
        total += static_cast<UINT>(put);
    }
    return TRUE;
}

LONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_hFile == hFileNull) return -1;
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    return _lseeki64(m_hFile, lOff, whence);
}

void CFile::SeekToBegin() { Seek(0, begin); }
LONGLONG CFile::SeekToEnd() { return Seek(0, end); }

ULONGLONG CFile::GetLength() const {
    if (m_hFile == hFileNull) return 0;
    // An error also answers 0, so callers cannot tell it from an empty file.
    const __int64 length = _filelengthi64(m_hFile);
    return length < 0 ? 0 : static_cast<ULONGLONG>(length);
}

ULONGLONG CFile::GetPosition() const {
    if (m_hFile == hFileNull) return 0;
    const __int64 position = _telli64(m_hFile);
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

BOOL CFile::SetLength(ULONGLONG dwNewLen) {
    return m_hFile != hFileNull && _chsize_s(m_hFile, static_cast<__int64>(dwNewLen)) == 0;
}

BOOL CFile::Flush() { return m_hFile != hFileNull && _commit(m_hFile) == 0; }

void CFile::Close() { Abort(); }

void CFile::Abort() {
    if (m_hFile != hFileNull) _close(m_hFile);
    // Resetting the handle makes a repeated Close or Abort do nothing; m_strFileName keeps the
    // last name.
    m_hFile = hFileNull;
}
