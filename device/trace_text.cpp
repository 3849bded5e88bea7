#include "device/trace_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string Counted(LPCSTR pszWhat, int nDone, int nOf) {
    return std::string(pszWhat) + " after " + std::to_string(nDone) + " of " + std::to_string(nOf) + " bytes";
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

std::string ExceptionText(BYTE byCode) {
    return "exception " + std::to_string(byCode) + " (" + ExceptionName(byCode) + ")";
}

// Which field of a whole, sound reply is not the request's.
std::string MismatchWords(const BYTE* pRequest, const BYTE* pReply, int nReceived) {
    if (pReply[1] != pRequest[1]) return "function " + HexBytes(pReply + 1, 1) + ", sent " + HexBytes(pRequest + 1, 1);
    if (pRequest[1] == 0x03)
        return "byte count " + std::to_string(pReply[2]) + ", expected " + std::to_string(nReceived - 5);
    return "echoes " + HexBytes(pReply + 2, 4) + ", sent " + HexBytes(pRequest + 2, 4);
}

std::string AttemptWords(LinkCause cause, BYTE byException, const BYTE* pRequest, const BYTE* pReply, int nReceived,
                         int nExpected) {
    switch (cause) {
        case LinkCause::None: return "ok";
        case LinkCause::CrcError: return "CRC error";
        case LinkCause::OtherSlave:
            return "reply from slave " + std::to_string(pReply[0]) + ", sent to " + std::to_string(pRequest[0]);
        case LinkCause::WrongReply:
            return "reply to another request (" + MismatchWords(pRequest, pReply, nReceived) + ")";
        case LinkCause::Exception: return ExceptionText(byException);
        case LinkCause::LineLost: return Counted("line lost", nReceived, nExpected);
        case LinkCause::TimeOut:
        case LinkCause::ShortReply: return Counted("time-out", nReceived, nExpected);
        default: return LinkCauseText(cause, byException);
    }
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

std::string LinkCauseText(LinkCause cause, BYTE byException) {
    switch (cause) {
        case LinkCause::None: return "ok";
        case LinkCause::NoPort: return "no port open";
        case LinkCause::TooLong: return "more registers than a frame holds";
        case LinkCause::WriteFailed: return "the request could not be sent whole";
        case LinkCause::LineLost: return "the port went away";
        case LinkCause::TimeOut: return "no reply (time-out)";
        case LinkCause::ShortReply: return "a reply cut short (time-out)";
        case LinkCause::Exception: return ExceptionText(byException);
        case LinkCause::CrcError: return "a reply with a CRC error";
        case LinkCause::OtherSlave: return "a reply from another slave";
        case LinkCause::WrongReply: return "a reply to another request";
    }
    return "unknown";
}

std::string DescribeAttempt(LinkCause cause, BYTE byException, const BYTE* pRequest, const BYTE* pReply,
                            int nReceived, int nExpected) {
    std::string strOutcome = AttemptWords(cause, byException, pRequest, pReply, nReceived, nExpected);
    if (cause != LinkCause::None && BeginsWithRequest(pRequest, pReply, nReceived))
        strOutcome += " (begins with our own request)";
    return strOutcome;
}

std::string DescribeFailedSend(LinkCause cause, int nWritten, int nCount) {
    if (cause == LinkCause::NoPort) return "no port open";
    return Counted(cause == LinkCause::LineLost ? "line lost" : "write time-out", nWritten, nCount);
}
