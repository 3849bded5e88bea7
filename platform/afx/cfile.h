// CFile: a file on disk, opened by name with the framework's mode flags.
// Only regular files open, on both systems: a directory, a FIFO or a device
// fails at once and is left as it is, so no open ever waits for a peer.
// Failures are reported by return values (and, when asked, in a
// CFileException filled by Open); nothing is thrown. The system's own calls
// are behind platform/afx/file_host.h.
#pragma once

#include "platform/afx/cobject.h"
#include "platform/base/cstring.h"

class CFileException : public CObject {
public:
    enum { none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
           removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull,
           endOfFile };
    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;

    // Records why an open of lpszFileName failed, where the caller asked
    // (pError may be null), and answers FALSE for the open to return.
    static BOOL OpenFailed(CFileException* pError, int cause, LONG osError, LPCSTR lpszFileName) {
        if (pError) {
            pError->m_cause = cause;
            pError->m_lOsError = osError;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    static constexpr int hFileNull = -1;

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // The descriptor (the C runtime's on Windows), hFileNull when closed.
    int m_hFile = hFileNull;

    // modeCreate truncates an existing file unless modeNoTruncate is given,
    // once the open has succeeded. Sharing flags keep out other openers,
    // whose open then fails with sharingViolation and changes nothing; on
    // both systems a holder of shareExclusive keeps out every opener that
    // gives shareExclusive, shareDenyWrite or shareDenyRead. Linux: these
    // three take the same exclusive advisory lock (flock), which keeps out
    // each other opener that gives one of them and none that gives none. Windows: they are the system's share modes, which every
    // opener meets: shareExclusive admits no other opener, shareDenyWrite
    // none that writes, shareDenyRead none that reads, and an opener's own
    // flags must admit what the holder does.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read; fewer than asked at the end of the file, 0 on an error.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // FALSE when not every byte was written.
    virtual BOOL Write(const void* lpBuf, UINT nCount);
    // The new position, -1 on failure.
    virtual LONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin();
    LONGLONG SeekToEnd();
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual BOOL SetLength(ULONGLONG dwNewLen);
    virtual BOOL Flush();
    virtual void Close();
    // Closes, ignoring errors.
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }

protected:
    CString m_strFileName;
};
