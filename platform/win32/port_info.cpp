// What kernel32 can tell about a port, for the line trace and the line a
// failed open writes.
#include "platform/comm/port_info.h"

namespace portinfo {

// "\Device\Serial0" for an on-board port, "\Device\VCP0" and the like for a
// USB adapter: which driver serves the name.
std::string DevicePath(LPCSTR pszPortName) {
    char szTarget[512];
    if (QueryDosDeviceA(pszPortName, szTarget, sizeof szTarget) == 0) return {};
    return szTarget;
}

// The serial driver itself switches RTS in the toggle mode the port is set to.
std::string DirectionControl(HANDLE hPort) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(hPort, &dcb) || dcb.fRtsControl != RTS_CONTROL_TOGGLE) return {};
    return "RTS toggled by the driver";
}

std::string LastOpenFailure() {
    const DWORD dwError = GetLastError();
    switch (dwError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return "no such device";
        // A port another program holds answers with access denied.
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return "in use by another program";
        default: return "system error " + std::to_string(dwError);
    }
}

std::string PortNaming() {
    return "COMn is Windows' serial port of that name (Device Manager, Ports (COM & LPT)).";
}

bool PortsByPath() { return false; }

bool LeadPortTo(WORD, const std::string& strPath, std::string* pstrWhy) {
    *pstrWhy = "Windows reaches a port by its name: give COMn, not " + strPath;
    return false;
}

}  // namespace portinfo
