#include "platform/afx/cfile.h"

#include "platform/afx/file_host.h"

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != hFileNull || !lpszFileName) {
        return CFileException::OpenFailed(pError, CFileException::genericException, 0, lpszFileName);
    }
    afx::file::Failure failure;
    const int fd = afx::file::Open(lpszFileName, nOpenFlags, failure);
    if (fd < 0) return CFileException::OpenFailed(pError, failure.cause, failure.osError, lpszFileName);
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
        const long got = afx::file::Read(m_hFile, bytes + total, nCount - total);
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
        const long put = afx::file::Write(m_hFile, bytes + total, nCount - total);
        if (put <= 0) return FALSE;
        total += static_cast<UINT>(put);
    }
    return TRUE;
}

LONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    return m_hFile == hFileNull ? -1 : afx::file::Seek(m_hFile, lOff, nFrom);
}

void CFile::SeekToBegin() { Seek(0, begin); }
LONGLONG CFile::SeekToEnd() { return Seek(0, end); }

ULONGLONG CFile::GetLength() const {
    const LONGLONG length = m_hFile == hFileNull ? -1 : afx::file::Length(m_hFile);
    return length < 0 ? 0 : static_cast<ULONGLONG>(length);
}

ULONGLONG CFile::GetPosition() const {
    const LONGLONG position = m_hFile == hFileNull ? -1 : afx::file::Seek(m_hFile, 0, current);
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

BOOL CFile::SetLength(ULONGLONG dwNewLen) { return m_hFile != hFileNull && afx::file::Truncate(m_hFile, dwNewLen); }

BOOL CFile::Flush() { return m_hFile != hFileNull && afx::file::Sync(m_hFile); }

void CFile::Close() { Abort(); }

void CFile::Abort() {
    if (m_hFile != hFileNull) afx::file::Close(m_hFile);
    m_hFile = hFileNull;
}
