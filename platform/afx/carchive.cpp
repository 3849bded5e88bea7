/*
 * Moves values between callers and a CFile through a single buffer that serves either loading or
 * storing. When loading, Read hands out the bytes between pos_ and end_ and calls Fill once they
 * run out; when storing, Write appends at pos_ and calls Flush when it meets a full buffer. The
 * stream operators go through Put and Get, which turn a value into bytes and back. The first
 * failure stays in error_, so a caller can check once after a whole run of values. Stored bytes
 * still in the buffer reach the file only through Flush, Close or a flushing destructor.
 */
#include "platform/afx/carchive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr int kMinBufferSize = 16;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile),
      loading_((nMode & load) != 0),
      flushOnDelete_((nMode & bNoFlushOnDelete) == 0),
      size_(static_cast<std::size_t>(std::max(nBufSize, kMinBufferSize))) {
    // A caller's buffer is used only if it holds at least 16 bytes, and it must then outlive the
    // archive. Otherwise the vector supplies size_ bytes, so an nBufSize of 4 gives 16.
    if (lpBuf && nBufSize >= kMinBufferSize) {
        buffer_ = static_cast<BYTE*>(lpBuf);
    } else {
        ownBuffer_.resize(size_);
        buffer_ = ownBuffer_.data();
    }
}

CArchive::~CArchive() {
    if (m_pFile && flushOnDelete_) Close();
}

void CArchive::Fill() {
    // Keep the unread tail, then top the buffer up from the file.
    const std::size_t left = end_ - pos_;
    std::memmove(buffer_, buffer_ + pos_, left);
    pos_ = 0;
    end_ = left;
    if (m_pFile) end_ += m_pFile->Read(buffer_ + left, static_cast<UINT>(size_ - left));
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!loading_) {
        error_ = errorWrongMode;
        return 0;
    }
    if (error_ != errorNone) return 0;
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // One read may span several refills: with 3 bytes buffered and 10 wanted, it copies 3, refills
    // and copies 7. A buffer still empty after Fill means the file gave nothing more.
    while (done < nMax) {
        if (pos_ == end_) {
            Fill();
            if (end_ == 0) break;
        }
        const std::size_t take = std::min<std::size_t>(nMax - done, end_ - pos_);
        std::memcpy(out + done, buffer_ + pos_, take);
        pos_ += take;
        done += static_cast<UINT>(take);
    }
    if (done < nMax) error_ = errorEndOfFile;
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (loading_) {
        error_ = errorWrongMode;
        return;
    }
    if (error_ != errorNone) return;
    const auto* in = static_cast<const BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax && error_ == errorNone) {
        // A full buffer is written only when another byte needs room, so an exactly full one stays
        // in memory until then.
        if (pos_ == size_) Flush();
        const std::size_t put = std::min<std::size_t>(nMax - done, size_ - pos_);
        std::memcpy(buffer_ + pos_, in + done, put);
        pos_ += put;
        done += static_cast<UINT>(put);
    }
}

void CArchive::Flush() {
    if (loading_ || pos_ == 0) return;
    if (!m_pFile || !m_pFile->Write(buffer_, static_cast<UINT>(pos_))) error_ = errorWriteFailed;
    pos_ = 0;
}

// When loading, nothing is written; bytes already buffered can still be read, and the file's own
// position is past them.
void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    pos_ = end_ = 0;
    m_pFile = nullptr;
}

template <typename T>
void CArchive::Put(T value) {
    using U = std::make_unsigned_t<T>;
    BYTE bytes[sizeof(T)];
    U bits = static_cast<U>(value);
    // Shifting fixes the byte order whatever the host uses: WORD 0x1234 is stored as 34 12.
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<BYTE>(bits >> (8 * i));
    Write(bytes, sizeof bytes);
}

template <typename T>
void CArchive::Get(T& value) {
    using U = std::make_unsigned_t<T>;
    BYTE bytes[sizeof(T)] = {};
    if (Read(bytes, sizeof bytes) != sizeof bytes) return;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    // The cast brings the sign back: bytes FE FF give 0xFFFE, which is -2 as a SHORT.
    value = static_cast<T>(bits);
}

CArchive& CArchive::operator<<(int value) { Put(static_cast<std::int32_t>(value)); return *this; }
CArchive& CArchive::operator<<(BYTE value) { Put(value); return *this; }
CArchive& CArchive::operator<<(WORD value) { Put(value); return *this; }
CArchive& CArchive::operator<<(DWORD value) { Put(value); return *this; }
CArchive& CArchive::operator<<(SHORT value) { Put(value); return *this; }
CArchive& CArchive::operator<<(char value) { Put(static_cast<BYTE>(value)); return *this; }

CArchive& CArchive::operator>>(int& value) {
    std::int32_t v = value;
    Get(v);
    value = v;
    return *this;
}
CArchive& CArchive::operator>>(BYTE& value) { Get(value); return *this; }
CArchive& CArchive::operator>>(WORD& value) { Get(value); return *this; }
CArchive& CArchive::operator>>(DWORD& value) { Get(value); return *this; }
CArchive& CArchive::operator>>(SHORT& value) { Get(value); return *this; }
CArchive& CArchive::operator>>(char& value) {
    BYTE v = static_cast<BYTE>(value);
    Get(v);
    value = static_cast<char>(v);
    return *this;
}
