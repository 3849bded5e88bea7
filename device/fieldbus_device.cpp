#include "device/fieldbus_device.h"

#include <cstring>

namespace {

constexpr WORD IDENTITY_MARKER = 0x3010;
constexpr int IDENTITY_BYTES = 24;
constexpr int FIRMWARE_OFFSET = 4;
static_assert(IDENTITY_BYTES - FIRMWARE_OFFSET == FIRMWARE_BUFFER_SIZE);

// A confirmation takes at most this many reads and this many waits for a
// quiet line; a healthy line needs two reads and no wait.
constexpr int CONFIRMING_READS = 6;
constexpr int QUIET_WAITS = 2;
// Replies and writes remembered: a copy or a late reply comes well within this.
constexpr auto RECENT_SPAN = std::chrono::milliseconds(250);
// Longer than any line repeats a reply after: 20 ms, and a margin.
constexpr DWORD QUIET_SILENCE_MS = 30;

WORD WordAt(const BYTE* pBlock, int nWord) {
    // Low byte first: the bytes 10 30 (hex) give 0x3010.
    return static_cast<WORD>(pBlock[2 * nWord] | (pBlock[2 * nWord + 1] << 8));
}

}  // namespace

CFieldbusDevice::CFieldbusDevice() : m_probeData{}, m_bySlave(0xFF), m_nWrites(0) {}

CFieldbusDevice::~CFieldbusDevice() = default;

int CFieldbusDevice::OpenPort(int nPort) {
    m_master.SetPortNumber(LOWORD(static_cast<DWORD>(nPort)));
    return m_master.Open();
}

int CFieldbusDevice::Search() {
    m_recent.clear();
    for (BYTE bySlave : SEARCH_ADDRESSES) {
        if (m_master.ReadHoldingRegisters(bySlave, 10, REG_PROBE, m_probeData) == LINK_OK) {
            m_bySlave = bySlave;
            return 1;
        }
    }
    return 0;
}

bool CFieldbusDevice::ReadIdentity(BYTE* pBlock) {
    if (m_master.ReadHoldingRegisters(m_bySlave, IDENTITY_BYTES / 2, REG_IDENTITY, pBlock) != LINK_OK) return false;
    return WordAt(pBlock, 0) == IDENTITY_MARKER;
}

WORD CFieldbusDevice::ReadFieldbusKind() {
    BYTE abyBlock[IDENTITY_BYTES];
    if (!ReadIdentity(abyBlock)) return 0;
    return WordAt(abyBlock, 1);
}

int CFieldbusDevice::ReadFirmware(char* pszDest) {
    BYTE abyBlock[IDENTITY_BYTES];
    if (!ReadIdentity(abyBlock)) return 0;
    // Bounds the strlen below: bytes 4 to 22 leave at most 19 characters, which with the zero make
    // 20.
    abyBlock[IDENTITY_BYTES - 1] = 0;
    const char* pszText = reinterpret_cast<const char*>(abyBlock + FIRMWARE_OFFSET);
    std::memcpy(pszDest, pszText, std::strlen(pszText) + 1);
    return 1;
}

bool CFieldbusDevice::ReadOnce(WORD wRegister, WORD* pwValue) {
    BYTE abyData[2];
    if (m_master.ReadHoldingRegisters(m_bySlave, 1, wRegister, abyData) != LINK_OK) return false;
    *pwValue = static_cast<WORD>(abyData[0] | (abyData[1] << 8));
    return true;
}

bool CFieldbusDevice::CouldBeAnotherReply(WORD wRegister, WORD wValue) {
    const Clock::time_point now = Clock::now();
    while (!m_recent.empty() && now - m_recent.front().when > RECENT_SPAN) m_recent.pop_front();
    bool bAmbiguous = false;
    for (const RECENT_REPLY& reply : m_recent) {
        const bool bSameQuestion = reply.wRegister == wRegister && reply.nWrites == m_nWrites;
        bAmbiguous = bAmbiguous || (reply.wValue == wValue && !bSameQuestion);
    }
    m_recent.push_back({wRegister, m_nWrites, wValue, now});
    return bAmbiguous;
}

bool CFieldbusDevice::DropUntilQuiet() {
    m_recent.clear();
    m_lastWrites.clear();
    return m_master.DropUntilQuiet(QUIET_SILENCE_MS);
}

// A function 3 reply says nothing of the register it holds, so on a line
// that repeats replies, or answers each request with the one before's, a
// reply may be another request's. A value counts once two reads in a row
// give it and neither could be such a reply: a value that came lately for
// another register (or before a write) might be a copy, and then, as after
// two reads that disagree, the line is left to go quiet, which lets every
// reply still owed arrive and be dropped, and the reads begin again. On a
// healthy line that costs one extra read; where two registers hold the same
// value, one wait for a quiet line.
int CFieldbusDevice::ReadParameter(WORD wRegister, WORD* pwValue) {
    bool bCandidate = false;
    WORD wCandidate = 0;
    int nQuietWaits = 0;
    for (int nRead = 0; nRead < CONFIRMING_READS; ++nRead) {
        WORD wValue = 0;
        if (!ReadOnce(wRegister, &wValue)) return 0;
        const bool bAmbiguous = CouldBeAnotherReply(wRegister, wValue);
        if (!bAmbiguous && bCandidate && wCandidate == wValue) {
            *pwValue = wValue;
            return 1;
        }
        if (bAmbiguous || bCandidate) {
            if (nQuietWaits++ == QUIET_WAITS || !DropUntilQuiet()) return 0;
            bCandidate = false;
            continue;
        }
        bCandidate = true;
        wCandidate = wValue;
    }
    return 0;
}

bool CFieldbusDevice::WrittenLately(WORD wRegister) const {
    const auto written = m_lastWrites.find(wRegister);
    return written != m_lastWrites.end() && Clock::now() - written->second <= RECENT_SPAN;
}

// Every write of a register is acknowledged by the same echo, so on a line
// that repeats replies a copy of the last write's echo would pass for this
// one's, and the next request would follow before the card has taken this
// one in: the two would reach it as one damaged frame, and the write would
// be lost. After a write of the same register lately, the line is left to
// go quiet first, so the echo that comes is this write's own.
int CFieldbusDevice::WriteParameter(WORD wRegister, int nValue) {
    if (WrittenLately(wRegister)) DropUntilQuiet();
    const BYTE abyData[2] = {LOBYTE(static_cast<DWORD>(nValue)), HIBYTE(static_cast<DWORD>(nValue))};
    ++m_nWrites;
    const int nResult = m_master.WriteMultipleRegisters(m_bySlave, 1, wRegister, abyData) == LINK_OK ? 1 : 0;
    m_lastWrites[wRegister] = Clock::now();
    return nResult;
}
