// Opening documents and addresses with the desktop's opener. The target is
// handed to the opener as one argument of its own: it is never seen by a
// shell, so no character in it can change what is run.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

// Results of ShellExecuteA above 32 mean success.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_OOM = 8;
constexpr int SE_ERR_NOASSOC = 31;

constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// Callers fill cbSize with the size they were written for; it is not
// checked, as this record's own size differs from the one on Windows.
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFOA = SHELLEXECUTEINFOA*;

// Verb null or "open" opens file with the opener; other verbs, parameters
// and a target that could pass for an option of the opener are refused.
// directory, when given, becomes the opener's working directory. The
// opener runs on its own; the call does not wait for it. hwnd and show
// play no part (the opener decides how it shows the target).
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT show);
#define ShellExecute ShellExecuteA
// TRUE when the opener was started; hInstApp carries the ShellExecuteA code.
// No process handle is handed out.
BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info);
#define ShellExecuteEx ShellExecuteExA

namespace shell {

// The program started in place of xdg-open (empty: xdg-open again).
void SetOpenerForTesting(const std::string& program);
// Blocks until every opener started so far has ended.
void WaitForOpenersForTesting();

}  // namespace shell
