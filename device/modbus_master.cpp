#include "device/modbus_master.h"

#include <cstring>

#include "device/crc16.h"
#include "device/line_trace.h"
#include "device/trace_text.h"

namespace {

constexpr BYTE FUNCTION_READ = 0x03;
constexpr BYTE FUNCTION_WRITE = 0x10;
constexpr BYTE EXCEPTION_FLAG = 0x80;
constexpr int EXCEPTION_REPLY_LENGTH = 5;  // address, function | 0x80, code, CRC

// 3.5 characters at 57600 baud are 0.61 ms; Modbus fixes 1.75 ms above
// 19200 baud, and the time-outs count whole milliseconds.
constexpr DWORD FRAME_SILENCE_MS = 2;

}  // namespace

CModbusMaster::CModbusMaster()
    : m_pTxBuffer(new BYTE[FRAME_BUFFER_SIZE]), m_pRxBuffer(new BYTE[FRAME_BUFFER_SIZE]), m_nRetries(3),
      m_lastCause(LinkCause::None),
      m_byLastException(0),
      m_bReplyMayFollow(false),
      m_byReplyMayFollowFrom(0),
      m_bSilenceOwed(false) {}

CModbusMaster::~CModbusMaster() {
    delete[] m_pTxBuffer;
    delete[] m_pRxBuffer;
}

int CModbusMaster::Open() {
    m_bReplyMayFollow = false;
    m_bSilenceOwed = false;
    return CSerialPort::Open();
}

int CModbusMaster::ReadHoldingRegisters(BYTE bySlave, WORD nCount, WORD wFirst, BYTE* pDest) {
    m_byLastException = 0;
    m_lastCause = LinkCause::TooLong;
    if (nCount > MAX_READ_REGISTERS) return LINK_NO_PORT;
    m_pTxBuffer[0] = bySlave;
    m_pTxBuffer[1] = FUNCTION_READ;
    m_pTxBuffer[2] = HIBYTE(wFirst);
    m_pTxBuffer[3] = LOBYTE(wFirst);
    m_pTxBuffer[4] = HIBYTE(nCount);
    m_pTxBuffer[5] = LOBYTE(nCount);
    WORD wCrc = Crc16(6, m_pTxBuffer);
    m_pTxBuffer[6] = LOBYTE(wCrc);
    m_pTxBuffer[7] = HIBYTE(wCrc);

    const WORD nData = static_cast<WORD>(2 * nCount);
    int nResult = Transact(8, static_cast<WORD>(nData + 5));
    if (nResult == LINK_OK) std::memcpy(pDest, m_pRxBuffer + 3, nData);
    return nResult;
}

int CModbusMaster::WriteMultipleRegisters(BYTE bySlave, WORD nCount, WORD wFirst, const BYTE* pSource) {
    m_byLastException = 0;
    m_lastCause = LinkCause::TooLong;
    if (nCount > MAX_WRITE_REGISTERS) return LINK_NO_PORT;
    const WORD nData = static_cast<WORD>(2 * nCount);
    m_pTxBuffer[0] = bySlave;
    m_pTxBuffer[1] = FUNCTION_WRITE;
    m_pTxBuffer[2] = HIBYTE(wFirst);
    m_pTxBuffer[3] = LOBYTE(wFirst);
    m_pTxBuffer[4] = HIBYTE(nCount);
    m_pTxBuffer[5] = LOBYTE(nCount);
    m_pTxBuffer[6] = LOBYTE(nData);
    std::memcpy(m_pTxBuffer + 7, pSource, nData);
    WORD wCrc = Crc16(static_cast<WORD>(nData + 7), m_pTxBuffer);
    m_pTxBuffer[nData + 7] = LOBYTE(wCrc);
    m_pTxBuffer[nData + 8] = HIBYTE(wCrc);
    return Transact(static_cast<WORD>(nData + 9), 8);
}

int CModbusMaster::Transact(WORD nRequestLength, WORD nReplyLength) {
    const BYTE bySlave = m_pTxBuffer[0];
    AwaitQuietLine(bySlave);
    int nResult = LINK_NO_PORT;
    m_lastCause = LinkCause::NoPort;
    for (int nAttempt = 0; nAttempt < m_nRetries && nResult != LINK_OK; ++nAttempt) {
        if (m_bSilenceOwed) AwaitSilence();
        nResult = SendRequest(nRequestLength);
        if (nResult != LINK_OK) continue;
        const int nBytesBefore = m_nBytesRead;
        nResult = ReceiveReply(nReplyLength);
        // A read that timed out after nothing has had its silence already.
        m_bSilenceOwed = nResult != LINK_OK && m_nBytesRead != nBytesBefore;
        // After a time-out, a short reply or another request's reply, this
        // one's may still be on its way; a CRC or address failure came as a
        // whole reply, and nothing follows it.
        if (nResult == LINK_TRANSFER_FAILED) {
            m_bReplyMayFollow = true;
            m_byReplyMayFollowFrom = bySlave;
        }
    }
    return nResult;
}

// Within one transaction a late reply answers the identical request, so it
// is a right answer; across transactions it is not. Two read time-outs
// (about 200 ms) without a byte count as quiet; whatever arrives meanwhile
// is dropped. A line that never goes quiet is given up on after four read
// time-outs, and the request's own purge and checks decide.
void CModbusMaster::AwaitQuietLine(BYTE bySlave) {
    if (!m_bReplyMayFollow || bySlave != m_byReplyMayFollowFrom) return;
    m_bReplyMayFollow = false;
    DropUntilSilent(2 * m_dwReadTotalTimeout, 4 * m_dwReadTotalTimeout);
}

// A flood is given up on after one read time-out.
void CModbusMaster::AwaitSilence() {
    m_bSilenceOwed = false;
    DropUntilSilent(FRAME_SILENCE_MS, m_dwReadTotalTimeout);
}

int CModbusMaster::SendRequest(WORD nLength) {
    if (nLength > FRAME_BUFFER_SIZE) return LINK_NO_PORT;
    const int nWrittenBefore = m_nBytesWritten;
    int nResult = Write(nLength, m_pTxBuffer);
    if (nResult == LINK_OK) return nResult;
    m_byLastException = 0;
    m_lastCause = nResult == LINK_NO_PORT ? LinkCause::NoPort : m_bLineLost ? LinkCause::LineLost : LinkCause::WriteFailed;
    if (CLineTrace* pTrace = Trace())
        pTrace->Outcome(DescribeFailedSend(m_lastCause, m_nBytesWritten - nWrittenBefore, nLength));
    return nResult;
}

int CModbusMaster::ReceiveReply(WORD nLength) {
    if (nLength < MIN_REPLY_LENGTH || nLength > FRAME_BUFFER_SIZE) return LINK_NO_PORT;
    const int nReadBefore = m_nBytesRead;
    int nResult = Read(nLength, m_pRxBuffer);
    const int nReceived = m_nBytesRead - nReadBefore;
    if (nResult == LINK_OK) nResult = CheckReply(nLength);
    m_lastCause = CauseOf(nResult, nReceived, nLength);
    m_byLastException = m_lastCause == LinkCause::Exception ? m_pRxBuffer[2] : 0;
    if (CLineTrace* pTrace = Trace())
        pTrace->Outcome(DescribeAttempt(m_lastCause, m_byLastException, m_pTxBuffer, m_pRxBuffer, nReceived, nLength));
    return nResult;
}

LinkCause CModbusMaster::CauseOf(int nResult, int nReceived, int nExpected) const {
    switch (nResult) {
        case LINK_OK: return LinkCause::None;
        case LINK_NO_PORT: return LinkCause::NoPort;
        case LINK_CRC_MISMATCH: return LinkCause::CrcError;
        case LINK_OTHER_SLAVE: return LinkCause::OtherSlave;
        default: break;
    }
    if (m_bLineLost) return LinkCause::LineLost;
    if (nReceived == 0) return LinkCause::TimeOut;
    if (IsExceptionReply(nReceived)) return LinkCause::Exception;
    // Every byte came, so the checks refused the reply.
    return nReceived == nExpected ? LinkCause::WrongReply : LinkCause::ShortReply;
}

bool CModbusMaster::IsExceptionReply(int nReceived) const {
    if (nReceived != EXCEPTION_REPLY_LENGTH || m_pRxBuffer[0] != m_pTxBuffer[0] ||
        m_pRxBuffer[1] != (m_pTxBuffer[1] | EXCEPTION_FLAG))
        return false;
    const WORD wCrc = Crc16(EXCEPTION_REPLY_LENGTH - 2, m_pRxBuffer);
    return m_pRxBuffer[3] == LOBYTE(wCrc) && m_pRxBuffer[4] == HIBYTE(wCrc);
}

int CModbusMaster::CheckReply(WORD nLength) {
    if (nLength < MIN_REPLY_LENGTH || nLength > FRAME_BUFFER_SIZE) return LINK_NO_PORT;
    WORD wCrc = Crc16(static_cast<WORD>(nLength - 2), m_pRxBuffer);
    if (HIBYTE(wCrc) != m_pRxBuffer[nLength - 1] || LOBYTE(wCrc) != m_pRxBuffer[nLength - 2]) return LINK_CRC_MISMATCH;
    if (m_pRxBuffer[0] != m_pTxBuffer[0]) return LINK_OTHER_SLAVE;
    if (m_pRxBuffer[1] != m_pTxBuffer[1]) return LINK_TRANSFER_FAILED;
    if (m_pTxBuffer[1] == FUNCTION_READ) {
        // The count asked for stands in the request, high byte first.
        const int nData = 2 * ((m_pTxBuffer[4] << 8) | m_pTxBuffer[5]);
        if (m_pRxBuffer[2] != nData || nLength != nData + 5) return LINK_TRANSFER_FAILED;
    } else if (nLength != 8 || std::memcmp(m_pRxBuffer + 2, m_pTxBuffer + 2, 4) != 0) {
        return LINK_TRANSFER_FAILED;
    }
    return LINK_OK;
}

WORD CModbusMaster::Crc16(WORD nCount, const BYTE* pBytes) { return ::Crc16(nCount, pBytes); }
