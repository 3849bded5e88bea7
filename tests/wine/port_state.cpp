#include "tests/wine/port_state.h"

namespace winetest {
namespace {

HANDLE OpenPort(const char* pszSystemName) {
    return CreateFileA(pszSystemName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

bool LeaveForeignState(const char* pszSystemName) {
    HANDLE h = OpenPort(pszSystemName);
    if (h == INVALID_HANDLE_VALUE) return false;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    bool bSet = GetCommState(h, &dcb);
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fOutxCtsFlow = TRUE;
    bSet = bSet && SetCommState(h, &dcb);
    CloseHandle(h);
    return bSet;
}

std::string PortStateText(const char* pszSystemName) {
    HANDLE h = OpenPort(pszSystemName);
    if (h == INVALID_HANDLE_VALUE) return {};
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    COMMTIMEOUTS timeouts{};
    const bool bRead = GetCommState(h, &dcb) && GetCommTimeouts(h, &timeouts);
    CloseHandle(h);
    return bRead ? StateText(dcb, timeouts) : std::string();
}

std::string StateText(const DCB& dcb, const COMMTIMEOUTS& t) {
    const char parity[] = "NOEMS?";
    return std::to_string(dcb.BaudRate) + " " + std::to_string(dcb.ByteSize) + parity[dcb.Parity < 5 ? dcb.Parity : 5] +
           (dcb.StopBits == TWOSTOPBITS ? "2" : dcb.StopBits == ONESTOPBIT ? "1" : "1.5") +
           ", parity check " + std::to_string(dcb.fParity) + ", RTS control " + std::to_string(dcb.fRtsControl) +
           ", DTR control " + std::to_string(dcb.fDtrControl) + ", CTS flow " + std::to_string(dcb.fOutxCtsFlow) +
           ", time-outs " + std::to_string(t.ReadIntervalTimeout) + "/" + std::to_string(t.ReadTotalTimeoutMultiplier) +
           "/" + std::to_string(t.ReadTotalTimeoutConstant) + "/" + std::to_string(t.WriteTotalTimeoutMultiplier) +
           "/" + std::to_string(t.WriteTotalTimeoutConstant);
}

}  // namespace winetest
