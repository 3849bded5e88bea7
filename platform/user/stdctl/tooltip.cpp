// "tooltips_class32": the tooltip window buttons create for themselves. It
// takes the activation, width and relayed mouse messages of its owner; no
// tool can be registered, so it never has a tip to show and stays hidden.
#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

struct ToolTip {
    bool active = true;
    int maxWidth = -1;
};

WindowStates<ToolTip> g_tooltips;

LRESULT HandleMessage(HWND hwnd, ToolTip& t, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT rc;
            GetClientRect(hwnd, &rc);
            classic::Fill(dc, rc, COLOR_INFOBK);
            FrameRect(dc, &rc, GetSysColorBrush(COLOR_INFOTEXT));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case TTM_ACTIVATE:
            t.active = wParam != 0;
            if (!t.active) ShowWindow(hwnd, SW_HIDE);
            return 0;
        case TTM_SETMAXTIPWIDTH: {
            int previous = t.maxWidth;
            t.maxWidth = static_cast<int>(lParam);
            return previous;
        }
        case TTM_RELAYEVENT:
            // Mouse messages would start the tip timer of the tool under the
            // pointer; with no tool there is nothing to time or show.
            return 0;
        case TTM_GETTOOLCOUNT:
            return 0;
        case TTM_ADDTOOLA:
            return FALSE;
        case TTM_POP:
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_tooltips.Dispatch(hwnd, message, wParam, lParam, HandleMessage, WindowStates<ToolTip>::Input::AlwaysHandle);
}

}  // namespace stdctl
