// Sending, posting and retrieving messages; window procedures; timers;
// keyboard state; creation hooks.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

// Calls the window procedure at once and returns its answer.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define SendMessage SendMessageA
// Queues the message; HWND_BROADCAST reaches every top-level window.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define PostMessage PostMessageA
void PostQuitMessage(int exitCode);

// Order of retrieval: posted messages, input, WM_QUIT, WM_PAINT, WM_TIMER.
// With nothing to return GetMessage runs the idle hook, then waits on the
// display until input arrives or the next timer is due. FALSE on WM_QUIT.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
// WM_KEYDOWN of Backspace, Tab, Enter and Escape also posts their WM_CHAR;
// printable characters arrive from the display as WM_CHAR of their own.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
#define DispatchMessage DispatchMessageA
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL WaitMessage();

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define CallWindowProc CallWindowProcA
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefWindowProc DefWindowProcA

// Timers tick on the display's clock (see display_port.h). A zero id on a
// null window makes a new id; WM_TIMER carries the callback in lParam and
// DispatchMessage calls it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Key state as of the last keyboard or mouse message retrieved: the high
// bit when down, bit 0 toggled at each press.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

// Only WH_CBT with HCBT_CREATEWND (before WM_NCCREATE) and HCBT_DESTROYWND,
// for the current thread.
constexpr int WH_CBT = 5;
constexpr int HCBT_CREATEWND = 3;
constexpr int HCBT_DESTROYWND = 4;
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
#define SetWindowsHookEx SetWindowsHookExA
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme);
