/*
 * Small helpers shared by the controls: they recognise key and mouse messages, send the parent a
 * WM_COMMAND and wait until it is handled, and read a window's text into a string.
 */
#include "platform/user/stdctl/standard_controls.h"

#include "platform/user/user.h"

namespace stdctl {

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

void NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(control));
}

std::string WindowText(HWND hwnd) {
    // One byte more for the terminating null, which the resize drops.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace stdctl
