// CArchive: buffered binary reading or writing of values through a CFile.
// Values are little-endian, an int as four bytes. A read past the end of
// the data or a failed write sets a lasting error: the value read is left
// as it was, later operations do nothing, and IsError() tells the caller.
#pragma once

#include <vector>

#include "platform/afx/cfile.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };
    enum Error { errorNone = 0, errorEndOfFile, errorWriteFailed, errorWrongMode };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes what is stored, unless built with bNoFlushOnDelete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return loading_; }
    BOOL IsStoring() const { return !loading_; }
    CFile* GetFile() const { return m_pFile; }
    BOOL IsError() const { return error_ != errorNone; }
    Error GetError() const { return error_; }

    // Bytes actually read; fewer than asked sets errorEndOfFile.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Writes out the buffer (storing); the file stays open.
    void Flush();
    // Flushes and detaches from the file, which stays open.
    void Close();
    // Detaches without writing the buffer.
    void Abort();

    CArchive& operator<<(int value);
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(SHORT value);
    CArchive& operator<<(char value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(SHORT& value);
    CArchive& operator>>(char& value);

private:
    template <typename T>
    void Put(T value);
    template <typename T>
    void Get(T& value);
    void Fill();

    CFile* m_pFile;
    bool loading_;
    bool flushOnDelete_;
    Error error_ = errorNone;
    std::vector<BYTE> ownBuffer_;
    BYTE* buffer_;
    std::size_t size_;
    std::size_t pos_ = 0;  // next byte to hand out (loading) or to fill (storing)
    std::size_t end_ = 0;  // bytes valid in the buffer (loading)
};
