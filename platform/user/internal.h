// Calls between the parts of the window system. Not for the program.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"
#include "platform/user/types.h"
#include "platform/user/window_object.h"

namespace user {

// Classes (window_class.cpp). Registers the dialog class and the standard
// controls at the first lookup.
const WindowClass* FindClass(LPCSTR name);

// Clock (display.cpp): the display's, or the monotonic wall clock.
std::uint64_t NowMs();
// Waits for input or until timeoutMs (-1: no limit) has passed.
void WaitForWork(int timeoutMs);
void RunIdleHook();

// Paint cycle (paint.cpp).
enum class ChildScope { Default, All, None };
void Invalidate(Window* w, const RECT* clientRect, bool erase, ChildScope scope, bool frame);
void InvalidateWhole(Window* w);  // window and every descendant, with erase and frame
void Validate(Window* w, const RECT* clientRect, bool erase);
// The window that should get WM_PAINT next (within filter, if given).
HWND NextPaintWindow(HWND filter);
void PaintNow(Window* w, bool children);
// Presents what was drawn since the last present, for every top-level window.
void FlushPresents();
void PresentWhole(Window* top);
// A top-level window's client size changed: new back buffer, all invalid.
void ResizeSurface(Window* top);
void DropSurface(Window* top);
// The area a child covered in its parent is to be repainted.
void ExposeParentArea(Window* child, const RECT& rectInParent);
bool AnyPaintPending();

// Focus, activation, capture, mouse tracking (focus.cpp, input.cpp).
void ForgetFocusState(Window* dying);
void ForgetInputState(Window* dying);

// Queue (message_queue.cpp).
void PurgeMessages(HWND hwnd);
void PostInput(const MSG& msg);
bool QueueHasMessages();

// Timers (timers.cpp).
void KillWindowTimers(HWND hwnd);
bool TakeDueTimer(HWND filter, MSG* msg, bool remove);
int MsUntilNextTimer();  // -1 when no timer runs

// Hooks (hooks.cpp): answers of WH_CBT hooks; non-zero refuses.
LRESULT RunCbtHook(int code, WPARAM wParam, LPARAM lParam);

// Dialog manager (dialog_proc.cpp, dialog_create.cpp).
// The focus moved to newFocus.
void DialogFocusChanged(HWND newFocus);
// The nearest dialog window at or above w, or null.
Window* DialogOf(Window* w);
// The dialog whose keyboard navigation dlg's controls take part in: child
// windows with WS_EX_CONTROLPARENT (pages, the tab control that holds them)
// lend their controls to the dialog around them.
Window* NavigationRoot(Window* dlg);
// Default handling of a dialog's messages, after its dialog procedure.
LRESULT DialogDefault(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Frees what the dialog manager keeps for a dialog being destroyed.
void ReleaseDialogState(Window* w);

// Window procedures of the built-in classes.
LRESULT DesktopWindowProc(HWND, UINT, WPARAM, LPARAM);

// Screen size from the display.
RECT ScreenRect();

}  // namespace user

namespace user {

// Activation, modes and hit testing (focus.cpp, input.cpp), shared by input
// handling, menus, dialogs and the tab control.
// how: WA_ACTIVE or WA_CLICKACTIVE; fromDisplay: the desktop already did it.
HWND ActivateWindow(HWND hwnd, UINT how, bool fromDisplay);
// The system menu's Move: a loop of its own until Enter, Esc or a click.
void TrackKeyboardMove(HWND hwnd);
// WM_CANCELMODE to the capture window, then capture released.
void CancelModes();
// The window under a screen point within top (hit testing with
// WM_NCHITTEST, skipping hidden, disabled and transparent windows).
Window* HitTest(Window* top, POINT screen, LRESULT* code);
}  // namespace user
