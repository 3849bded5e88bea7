#include "device/modbus_master.h"

#include <chrono>
#include <cstring>

#include "device/crc_tables.h"

CModbusMaster::CModbusMaster()
    : m_pTxBuffer(new BYTE[FRAME_BUFFER_SIZE]), m_pRxBuffer(new BYTE[FRAME_BUFFER_SIZE]), m_nRetries(3),
      m_bReplyMayFollow(false),
      m_byReplyMayFollowFrom(0) {}

CModbusMaster::~CModbusMaster() {
    delete[] m_pTxBuffer;
    delete[] m_pRxBuffer;
}

int CModbusMaster::ReadHoldingRegisters(BYTE bySlave, WORD nCount, WORD wFirst, BYTE* pDest) {
    m_pTxBuffer[0] = bySlave;
    m_pTxBuffer[1] = 0x03;
    m_pTxBuffer[2] = HIBYTE(wFirst);
    m_pTxBuffer[3] = LOBYTE(wFirst);
    m_pTxBuffer[4] = HIBYTE(nCount);
    m_pTxBuffer[5] = LOBYTE(nCount);
    WORD wCrc = Crc16(6, m_pTxBuffer);
    m_pTxBuffer[6] = LOBYTE(wCrc);
    m_pTxBuffer[7] = HIBYTE(wCrc);

    const WORD nData = static_cast<WORD>(2 * nCount);
    AwaitQuietLine(bySlave);
    int nResult = LINK_NO_PORT;
    for (int nAttempt = 0; nAttempt < m_nRetries && nResult != LINK_OK; ++nAttempt) {
        nResult = SendRequest(8);
        if (nResult == LINK_OK) {
            nResult = ReceiveReply(static_cast<WORD>(nData + 5));
            if (nResult != LINK_OK) NoteFailedAttempt(bySlave);
        }
        if (nResult == LINK_OK) std::memcpy(pDest, m_pRxBuffer + 3, nData);
    }
    return nResult;
}

int CModbusMaster::WriteMultipleRegisters(BYTE bySlave, WORD nCount, WORD wFirst, const BYTE* pSource) {
    const WORD nData = static_cast<WORD>(2 * nCount);
    m_pTxBuffer[0] = bySlave;
    m_pTxBuffer[1] = 0x10;
    m_pTxBuffer[2] = HIBYTE(wFirst);
    m_pTxBuffer[3] = LOBYTE(wFirst);
    m_pTxBuffer[4] = HIBYTE(nCount);
    m_pTxBuffer[5] = LOBYTE(nCount);
    m_pTxBuffer[6] = LOBYTE(nData);
    std::memcpy(m_pTxBuffer + 7, pSource, nData);
    WORD wCrc = Crc16(static_cast<WORD>(nData + 7), m_pTxBuffer);
    m_pTxBuffer[nData + 7] = LOBYTE(wCrc);
    m_pTxBuffer[nData + 8] = HIBYTE(wCrc);

    AwaitQuietLine(bySlave);
    int nResult = LINK_NO_PORT;
    for (int nAttempt = 0; nAttempt < m_nRetries && nResult != LINK_OK; ++nAttempt) {
        nResult = SendRequest(static_cast<WORD>(nData + 9));
        if (nResult == LINK_OK) {
            nResult = ReceiveReply(8);
            if (nResult != LINK_OK) NoteFailedAttempt(bySlave);
        }
    }
    return nResult;
}

void CModbusMaster::NoteFailedAttempt(BYTE bySlave) {
    m_bReplyMayFollow = true;
    m_byReplyMayFollowFrom = bySlave;
}

// Within one transaction a late reply answers the identical request, so it
// is a right answer; across transactions it is not. Two reads that each get
// nothing for a whole read time-out (about 200 ms) count as quiet; whatever
// arrives meanwhile is dropped. A line that never goes quiet is given up on
// after four read time-outs, and the request's own purge and checks decide.
void CModbusMaster::AwaitQuietLine(BYTE bySlave) {
    if (!m_bReplyMayFollow || bySlave != m_byReplyMayFollowFrom) return;
    m_bReplyMayFollow = false;
    if (m_hComm == INVALID_HANDLE_VALUE) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(4 * m_dwReadTotalTimeout);
    int nQuietReads = 0;
    while (nQuietReads < 2 && Clock::now() < giveUp) {
        BYTE byStray = 0;
        DWORD dwRead = 0;
        if (!ReadFile(m_hComm, &byStray, 1, &dwRead, nullptr)) return;
        nQuietReads = dwRead == 0 ? nQuietReads + 1 : 0;
    }
}

int CModbusMaster::SendRequest(WORD nLength) {
    return Write(nLength, m_pTxBuffer);
}

int CModbusMaster::ReceiveReply(WORD nLength) {
    int nResult = Read(nLength, m_pRxBuffer);
    if (nResult != LINK_OK) return nResult;
    return CheckReply(nLength);
}

int CModbusMaster::CheckReply(WORD nLength) {
    WORD wCrc = Crc16(static_cast<WORD>(nLength - 2), m_pRxBuffer);
    if (HIBYTE(wCrc) != m_pRxBuffer[nLength - 1] || LOBYTE(wCrc) != m_pRxBuffer[nLength - 2]) return LINK_CRC_MISMATCH;
    if (m_pRxBuffer[0] != m_pTxBuffer[0]) return LINK_OTHER_SLAVE;
    return LINK_OK;
}

WORD CModbusMaster::Crc16(WORD nCount, const BYTE* pBytes) {
    BYTE byHigh = 0xFF;
    BYTE byLow = 0xFF;
    while (nCount--) {
        BYTE byIndex = byLow ^ *pBytes++;
        byLow = static_cast<BYTE>(byHigh ^ kCrcLowBytes[byIndex]);
        byHigh = kCrcHighBytes[byIndex];
    }
    return static_cast<WORD>(byLow | (byHigh << 8));
}
