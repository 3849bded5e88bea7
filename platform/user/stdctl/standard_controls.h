// The standard control classes: their window procedures and the one call
// that registers them with the window system.
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

namespace stdctl {

// The class of the combo box's drop-down list popup.
constexpr const char* kComboListClass = "ComboLBox";

// Registers "Button", "Static", "Edit", "ComboBox", "SysTabControl32",
// "msctls_updown32" and "tooltips_class32" (and the combo box's list
// popup, "ComboLBox"). Safe to call more than once.
void RegisterStandardControls();

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Helpers every control shares (control_support.cpp).
// Input reaches a disabled control only by mistake; it ignores it.
bool IsInputMessage(UINT message);
// WM_COMMAND with the control's id and the notification code, to its parent.
void NotifyParent(HWND control, UINT code);
std::string WindowText(HWND hwnd);

}  // namespace stdctl
