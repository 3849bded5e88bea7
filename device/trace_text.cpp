/*
 * Puts the results of Modbus attempts, raw bytes and line settings into words for the trace,
 * without keeping any state. DescribeAttempt takes its main words from AttemptWords and, for a
 * failed attempt, adds a remark if the reply starts with the request. The result code decides
 * first; only a code without words of its own leads on to the lost line, then the exception reply,
 * then the time-out with its byte counts.
 */
#include "device/trace_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/link_result.h"
#include "device/modbus_master.h"

namespace {

std::string Counted(LPCSTR pszWhat, int nDone, int nOf) {
    return std::string(pszWhat) + " after " + std::to_string(nDone) + " of " + std::to_string(nOf) + " bytes";
}

// An exception reply is slave, function with the top bit set, code and two CRC bytes: a request
// with function 0x03 is answered with 0x83. The length is tested first, so the indexes below stay
// within the received bytes. The CRC covers the first three bytes and arrives low byte first.
bool IsExceptionReply(const BYTE* pRequest, const BYTE* pReply, int nReceived) {
    constexpr int EXCEPTION_REPLY_SIZE = 5;
    if (nReceived != EXCEPTION_REPLY_SIZE || pReply[1] != (pRequest[1] | 0x80)) return false;
    WORD wCrc = CModbusMaster::Crc16(EXCEPTION_REPLY_SIZE - 2, pReply);
    return pReply[3] == LOBYTE(wCrc) && pReply[4] == HIBYTE(wCrc);
}

// An adapter that hears its own transmitter, late (a USB latency timer), puts
// the request in front of the reply; the master then sees a CRC error or a
// time-out, which would point at the wrong cause. Compared: the whole
// request, or as much of it as the reply's length holds, six bytes at least,
// which a true reply's header does not repeat.
bool BeginsWithRequest(const BYTE* pRequest, const BYTE* pReply, int nReceived) {
    constexpr int LEAST_TO_COMPARE = 6;
    // Function 0x10 carries its data length in byte 6, after which come the data and the CRC: 7 +
    // 4 + 2 = 13 bytes for two registers. Other requests are taken as 8 bytes long.
    const int nRequest = pRequest[1] == 0x10 ? 9 + pRequest[6] : 8;
    // A reply to a one-register read is 7 bytes, so only the first 7 of the 8 request bytes can be
    // compared.
    const int nCompared = std::min(nRequest, nReceived);
    return nCompared >= LEAST_TO_COMPARE && std::memcmp(pReply, pRequest, static_cast<size_t>(nCompared)) == 0;
}

std::string AttemptWords(int nResult, const BYTE* pRequest, const BYTE* pReply, int nReceived, int nExpected,
                         bool bLineLost) {
    switch (nResult) {
        case LINK_OK: return "ok";
        case LINK_NO_PORT: return "no port open";
        case LINK_CRC_MISMATCH: return "CRC error";
        case LINK_OTHER_SLAVE:
            return "reply from slave " + std::to_string(pReply[0]) + ", sent to " + std::to_string(pRequest[0]);
        default: break;
    }
    if (bLineLost) return Counted("line lost", nReceived, nExpected);
    if (IsExceptionReply(pRequest, pReply, nReceived)) {
        char szCode[8];
        std::snprintf(szCode, sizeof szCode, "%u", pReply[2]);
        return std::string("exception ") + szCode + " (" + ExceptionName(pReply[2]) + ")";
    }
    return Counted("time-out", nReceived, nExpected);
}

}  // namespace

std::string HexBytes(const BYTE* pBytes, int nCount) {
    std::string strText;
    // Two digits and a space per byte; the first byte has no space, so the text is one shorter.
    strText.reserve(static_cast<size_t>(nCount) * 3);
    char szByte[4];
    for (int i = 0; i < nCount; ++i) {
        std::snprintf(szByte, sizeof szByte, i == 0 ? "%02X" : " %02X", pBytes[i]);
        strText += szByte;
    }
    return strText;
}

std::string LineSettingsText(const DCB& dcb) {
    static constexpr char PARITY_LETTERS[] = "NOEMS";
    // The letters stand in the order of the Windows parity constants, so EVENPARITY, 2, gives 'E'.
    // The bound leaves out the terminating null, and a value of 5 or more gives '?'.
    char cParity = dcb.Parity < sizeof PARITY_LETTERS - 1 ? PARITY_LETTERS[dcb.Parity] : '?';
    LPCSTR pszStop = dcb.StopBits == ONESTOPBIT ? "1" : dcb.StopBits == ONE5STOPBITS ? "1.5" : "2";
    return std::to_string(dcb.BaudRate) + " " + std::to_string(dcb.ByteSize) + cParity + pszStop;
}

LPCSTR ExceptionName(BYTE byCode) {
    switch (byCode) {
        case 0x01: return "illegal function";
        case 0x02: return "illegal data address";
        case 0x03: return "illegal data value";
        case 0x04: return "server device failure";
        case 0x05: return "acknowledge";
        case 0x06: return "server device busy";
        case 0x08: return "memory parity error";
        case 0x0A: return "gateway path unavailable";
        case 0x0B: return "gateway target device failed to respond";
        default: return "unknown";
    }
}

std::string DescribeAttempt(int nResult, const BYTE* pRequest, const BYTE* pReply, int nReceived, int nExpected,
                            bool bLineLost) {
    std::string strOutcome = AttemptWords(nResult, pRequest, pReply, nReceived, nExpected, bLineLost);
    if (nResult != LINK_OK && BeginsWithRequest(pRequest, pReply, nReceived)) strOutcome += " (begins with our own request)";
    return strOutcome;
}

std::string DescribeFailedSend(int nResult, int nWritten, int nCount, bool bLineLost) {
    if (nResult == LINK_NO_PORT) return "no port open";
    return Counted(bLineLost ? "line lost" : "write time-out", nWritten, nCount);
}
