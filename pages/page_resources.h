// The pages' dialog templates and control ids, and the call that puts the
// templates into the window system's registry.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDD_PROFIBUS_PAGE = 129;
constexpr UINT IDD_DEVICENET_PAGE = 130;
constexpr UINT IDD_INFO_PAGE = 132;

// PROFIBUS page.
constexpr int IDC_PROFIBUS_ADDRESS = 1007;  // the spin's buddy, not bound
constexpr int IDC_PROFIBUS_ADDRESS_SPIN = 1008;
constexpr int IDC_PROFIBUS_TITLE = 1016;
constexpr int IDC_PROFIBUS_FIRMWARE = 1018;
constexpr int IDC_PROFIBUS_EXCHANGE_TABLE = 1022;
constexpr int IDC_PROFIBUS_MODULES = 1025;

// DeviceNet page.
constexpr int IDC_DEVICENET_ADDRESS = 1009;  // the spin's buddy, not bound
constexpr int IDC_DEVICENET_ADDRESS_SPIN = 1010;
constexpr int IDC_DEVICENET_BAUD_RATE = 1011;
constexpr int IDC_DEVICENET_TITLE = 1017;
constexpr int IDC_DEVICENET_FIRMWARE = 1019;
constexpr int IDC_DEVICENET_EXCHANGE_TABLE = 1020;

// Information page.
constexpr int IDC_INFO_TITLE = 1015;

// Called once at start, before the first page window is created; the
// templates live in a static library, where self-registering initialisers
// would be dropped by the linker. Registering again replaces them with the
// same data. The information page's logo is bitmap 131 of the program's
// resources (RegisterProgramResources).
void RegisterPageTemplates();
