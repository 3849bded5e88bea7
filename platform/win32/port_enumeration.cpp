// The ports of this machine as Windows lists them: the serial device map
// for which COMn exist, SetupAPI for what each one is.
#include "platform/comm/port_info.h"

// After windows.h, which it needs and does not include.
#include <setupapi.h>

#include <map>

namespace portinfo {
namespace {

// The device-setup class "Ports (COM & LPT)".
constexpr GUID kPortsClass = {0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// n of "COMn"; 0 for any other name.
int PortNumber(const char* pszName) {
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, pszName, 3, "COM", 3) != CSTR_EQUAL) return 0;
    int nPort = 0;
    for (const char* p = pszName + 3; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9' || nPort > 0xFFFF / 10) return 0;
        nPort = nPort * 10 + (*p - '0');
    }
    return nPort <= 0xFFFF ? nPort : 0;
}

// Each port's friendly name ("USB Serial Port (COM7)"), by number.
std::map<int, std::string> FriendlyNames() {
    std::map<int, std::string> names;
    HDEVINFO hDevices = SetupDiGetClassDevsA(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (hDevices == INVALID_HANDLE_VALUE) return names;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(hDevices, i, &device); ++i) {
        HKEY hKey = SetupDiOpenDevRegKey(hDevices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
        if (hKey == INVALID_HANDLE_VALUE) continue;
        char szPortName[32] = {};
        DWORD dwSize = sizeof szPortName - 1;
        const bool bNamed = RegQueryValueExA(hKey, "PortName", nullptr, nullptr, reinterpret_cast<BYTE*>(szPortName),
                                             &dwSize) == ERROR_SUCCESS;
        RegCloseKey(hKey);
        const int nPort = bNamed ? PortNumber(szPortName) : 0;
        char szFriendly[256] = {};
        if (nPort > 0 && SetupDiGetDeviceRegistryPropertyA(hDevices, &device, SPDRP_FRIENDLYNAME, nullptr,
                                                           reinterpret_cast<BYTE*>(szFriendly), sizeof szFriendly - 1,
                                                           nullptr))
            names[nPort] = szFriendly;
    }
    SetupDiDestroyDeviceInfoList(hDevices);
    return names;
}

}  // namespace

// The map holds one value per port: the kernel device ("\Device\Serial0")
// as its name, "COMn" as its data.
std::vector<PresentPort> PresentPorts(PortDetail detail) {
    std::map<int, PresentPort> found;
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            char szDevice[256] = {};
            char szPort[32] = {};
            DWORD dwDeviceSize = sizeof szDevice;
            DWORD dwPortSize = sizeof szPort - 1;
            DWORD dwType = 0;
            const LONG lResult = RegEnumValueA(hKey, i, szDevice, &dwDeviceSize, nullptr, &dwType,
                                               reinterpret_cast<BYTE*>(szPort), &dwPortSize);
            if (lResult == ERROR_NO_MORE_ITEMS) break;
            if (lResult != ERROR_SUCCESS || dwType != REG_SZ) continue;
            const int nPort = PortNumber(szPort);
            if (nPort > 0) found[nPort] = PresentPort{nPort, szDevice, {}, {}, {}};
        }
        RegCloseKey(hKey);
    }
    const std::map<int, std::string> friendly =
        detail == PortDetail::WhatEachIs ? FriendlyNames() : std::map<int, std::string>{};
    std::vector<PresentPort> ports;
    for (auto& [nPort, port] : found) {
        if (auto it = friendly.find(nPort); it != friendly.end()) port.strFriendlyName = it->second;
        ports.push_back(std::move(port));
    }
    return ports;
}

}  // namespace portinfo
