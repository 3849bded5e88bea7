#include "platform/afx/carchive.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr int kMinBufferSize = 16;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile),
      m_loading((nMode & load) != 0),
      m_flushOnDelete((nMode & bNoFlushOnDelete) == 0),
      m_size(static_cast<std::size_t>(std::max(nBufSize, kMinBufferSize))) {
    if (lpBuf && nBufSize >= kMinBufferSize) {
        m_buffer = static_cast<BYTE*>(lpBuf);
    } else {
        m_ownBuffer.resize(m_size);
        m_buffer = m_ownBuffer.data();
    }
}

CArchive::~CArchive() {
    if (m_pFile && m_flushOnDelete) Close();
}

void CArchive::fill() {
    // Keep the unread tail, then top the buffer up from the file.
    const std::size_t left = m_end - m_pos;
    std::memmove(m_buffer, m_buffer + m_pos, left);
    m_pos = 0;
    m_end = left;
    if (m_pFile) m_end += m_pFile->Read(m_buffer + left, static_cast<UINT>(m_size - left));
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (!m_loading) {
        m_error = errorWrongMode;
        return 0;
    }
    if (m_error != errorNone) return 0;
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        if (m_pos == m_end) {
            fill();
            if (m_end == 0) break;
        }
        const std::size_t take = std::min<std::size_t>(nMax - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer + m_pos, take);
        m_pos += take;
        done += static_cast<UINT>(take);
    }
    if (done < nMax) m_error = errorEndOfFile;
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (m_loading) {
        m_error = errorWrongMode;
        return;
    }
    if (m_error != errorNone) return;
    const auto* in = static_cast<const BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax && m_error == errorNone) {
        if (m_pos == m_size) Flush();
        const std::size_t put = std::min<std::size_t>(nMax - done, m_size - m_pos);
        std::memcpy(m_buffer + m_pos, in + done, put);
        m_pos += put;
        done += static_cast<UINT>(put);
    }
}

void CArchive::Flush() {
    if (m_loading || m_pos == 0) return;
    if (!m_pFile || !m_pFile->Write(m_buffer, static_cast<UINT>(m_pos))) m_error = errorWriteFailed;
    m_pos = 0;
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() {
    m_pos = m_end = 0;
    m_pFile = nullptr;
}

template <typename T>
void CArchive::put(T value) {
    using U = std::make_unsigned_t<T>;
    BYTE bytes[sizeof(T)];
    U bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<BYTE>(bits >> (8 * i));
    Write(bytes, sizeof bytes);
}

template <typename T>
void CArchive::get(T& value) {
    using U = std::make_unsigned_t<T>;
    BYTE bytes[sizeof(T)] = {};
    if (Read(bytes, sizeof bytes) != sizeof bytes) return;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    value = static_cast<T>(bits);
}

CArchive& CArchive::operator<<(int value) { put(static_cast<std::int32_t>(value)); return *this; }
CArchive& CArchive::operator<<(BYTE value) { put(value); return *this; }
CArchive& CArchive::operator<<(WORD value) { put(value); return *this; }
CArchive& CArchive::operator<<(DWORD value) { put(value); return *this; }
CArchive& CArchive::operator<<(SHORT value) { put(value); return *this; }
CArchive& CArchive::operator<<(char value) { put(static_cast<BYTE>(value)); return *this; }

CArchive& CArchive::operator>>(int& value) {
    std::int32_t v = value;
    get(v);
    value = v;
    return *this;
}
CArchive& CArchive::operator>>(BYTE& value) { get(value); return *this; }
CArchive& CArchive::operator>>(WORD& value) { get(value); return *this; }
CArchive& CArchive::operator>>(DWORD& value) { get(value); return *this; }
CArchive& CArchive::operator>>(SHORT& value) { get(value); return *this; }
CArchive& CArchive::operator>>(char& value) {
    BYTE v = static_cast<BYTE>(value);
    get(v);
    value = static_cast<char>(v);
    return *this;
}
