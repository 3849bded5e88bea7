// The program's own resources: the ids the dialogs load them by, and the one
// call that puts them into the platform's resource registry.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDS_ABOUTBOX = 101;       // "&About FieldBus..." (system menu)
constexpr WORD IDR_MAINFRAME = 128;      // application icon, 32 x 32 and 16 x 16
constexpr WORD IDB_VORN_LOGO = 131;      // the maker's logo, 89 x 31
constexpr WORD IDI_APPLY = 134;          // button icons, 32 x 32 each
constexpr WORD IDI_SEARCH_DEVICE = 135;
constexpr WORD IDI_READ = 136;
constexpr WORD IDI_EXIT = 138;

// Called once at start, before the first window loads an icon; the resources
// live in static libraries, where self-registering initialisers would be
// dropped by the linker. A second call registers the same data again.
void RegisterProgramResources();
