// Ids of the application's dialogs, their controls and its one menu command.
#pragma once

#include "platform/base/wintypes.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_FIELDBUS_DIALOG = 102;
constexpr UINT IDD_GENERATION = 140;

// The main dialog; Apply and Exit are IDOK and IDCANCEL.
constexpr int IDC_SEARCH_DEVICE = 1002;
constexpr int IDC_PORT = 1003;
constexpr int IDC_PAGE_TABS = 1004;
constexpr int IDC_READ = 1012;
constexpr int IDC_INFO_TEXT = 1026;

// The generation dialog's radio group: first button GEN_LEGACY, second GEN_CURRENT.
constexpr int IDC_GEN_LEGACY = 1027;
constexpr int IDC_GEN_CURRENT = 1028;

// The system-menu entry that opens the about box; the low four bits are the
// system's own and are ignored when it arrives.
constexpr UINT IDM_ABOUTBOX = 0x0010;

// Controls no code addresses.
constexpr WORD IDC_STATIC = 0xFFFF;
