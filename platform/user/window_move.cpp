// Moving a window from its system menu's "Move", as on Windows: the
// arrow keys move it, Enter or a click leaves it there, Esc puts it back.
#include "platform/user/input.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

constexpr int kMoveStep = 8;

}  // namespace

void TrackKeyboardMove(HWND hwnd) {
    RECT start{};
    if (!GetWindowRect(hwnd, &start)) return;
    POINT at{start.left, start.top};
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    bool done = false;
    MSG msg;
    while (!done && IsWindow(hwnd)) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            POINT was = at;
            switch (msg.wParam) {
            case VK_LEFT: at.x -= kMoveStep; break;
            case VK_RIGHT: at.x += kMoveStep; break;
            case VK_UP: at.y -= kMoveStep; break;
            case VK_DOWN: at.y += kMoveStep; break;
            case VK_RETURN: done = true; break;
            case VK_ESCAPE:
                at = POINT{start.left, start.top};
                done = true;
                break;
            default: break;
            }
            if (at.x != was.x || at.y != was.y)
                SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        // The keys belong to the move while it lasts; none reaches a control.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR: break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: done = true; break;
        default:
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            break;
        }
    }
    if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace user
