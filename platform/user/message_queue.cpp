// The thread's message queue: sending, posting, retrieval and dispatch.
#include <array>
#include <deque>

#include "platform/user/display_port.h"
#include "platform/user/input.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// One queue object holds posted messages, display input, the quit request and the key table, and
// every function here works on it. Posting and PostInput append to the two lists; Take picks the
// next message from them or makes up a quit, paint or timer message when they have no match.
// PeekMessageA and GetMessageA wrap Take with flushing and waiting, and DispatchMessageA hands the
// result to a timer callback or a window. Key state follows input as it is removed, so it matches
// what the program has already seen.
struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quitCode = 0;
    DWORD lastTime = 0;
    POINT lastPos{};
    std::array<BYTE, 256> keys{};
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

// Both bounds are inclusive; 0 and 0 together mean no filter.
bool InRange(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

// A window filter also lets through messages for the windows inside it.
bool ForWindow(HWND target, HWND filter) {
    if (!filter) return true;
    return target == filter || IsChild(filter, target);
}

// Time and cursor position are those of this call: the moment of posting for posted messages, of
// retrieval for quit and paint.
MSG Stamp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(NowMs());
    GetCursorPos(&m.pt);
    return m;
}

void SetKey(UINT vk, bool down) {
    auto& keys = TheQueue().keys;
    if (vk >= keys.size()) return;
    if (down) {
        // Flips the toggle bit only when the key was up, so auto-repeat leaves it alone. From 0x00
        // a press gives 0x81, a repeat 0x81, release 0x01 and the next press 0x80.
        if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= static_cast<BYTE>(~0x80);
    }
}

void TrackKeyState(const MSG& m) {
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        UINT vk = static_cast<UINT>(m.wParam);
        SetKey(vk, down);
        // A left or right key also drives the general code, so a test of VK_SHIFT works for
        // either.
        if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(VK_SHIFT, down);
        if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(VK_CONTROL, down);
        if (vk == VK_LMENU || vk == VK_RMENU) SetKey(VK_MENU, down);
        break;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: SetKey(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: SetKey(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: SetKey(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKey(VK_MBUTTON, false); break;
    default: break;
    }
}

// Takes the oldest message that passes both filters; those it skips keep their place.
bool TakeFrom(std::deque<MSG>& q, LPMSG msg, HWND filter, UINT min, UINT max, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!InRange(it->message, min, max) || !ForWindow(it->hwnd, filter)) continue;
        *msg = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

bool Take(LPMSG msg, HWND filter, UINT min, UINT max, bool remove) {
    auto& q = TheQueue();
    bool found = TakeFrom(q.posted, msg, filter, min, max, remove);
    if (!found && TakeFrom(q.input, msg, filter, min, max, remove)) {
        found = true;
        // Only removed input changes the key table. A peek would otherwise count the same press
        // before it is handled, and posted key messages never count.
        if (remove) TrackKeyState(*msg);
    }
    // Quit ignores the filters and waits until neither list has a match, so messages posted before
    // it are still delivered. Removing it clears the flag, so it is seen once.
    if (!found && q.quit) {
        *msg = Stamp(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quit = false;
        found = true;
    }
    // Paint messages are never stored: one is made for as long as a window needs painting, so
    // removing it has no effect until the window is validated.
    if (!found && InRange(WM_PAINT, min, max)) {
        if (HWND target = NextPaintWindow(filter)) {
            *msg = Stamp(target, WM_PAINT, 0, 0);
            found = true;
        }
    }
    if (!found && InRange(WM_TIMER, min, max)) found = TakeDueTimer(filter, msg, remove);
    if (found && remove) {
        q.lastTime = msg->time;
        q.lastPos = msg->pt;
    }
    return found;
}

}  // namespace

void PurgeMessages(HWND hwnd) {
    auto& q = TheQueue();
    for (auto* list : {&q.posted, &q.input}) {
        for (auto it = list->begin(); it != list->end();) {
            // Erasing from a deque invalidates its iterators, so the loop goes on from the one
            // erase returns.
            it = it->hwnd == hwnd ? list->erase(it) : it + 1;
        }
    }
}

void PostInput(const MSG& msg) { TheQueue().input.push_back(msg); }

bool QueueHasMessages() {
    auto& q = TheQueue();
    return !q.posted.empty() || !q.input.empty() || q.quit;
}

// Wider than QueueHasMessages: a pending paint or a timer already due also counts, since a wait
// must not begin with either outstanding.
bool HasPendingWork() { return QueueHasMessages() || AnyPaintPending() || MsUntilNextTimer() == 0; }

}  // namespace user

using user::FromHandle;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Handles are gathered first because a window procedure may create or destroy windows
        // while the broadcast is under way. The individual answers are dropped.
        std::vector<HWND> tops;
        for (user::Window* w : user::TopLevels()) tops.push_back(w->handle);
        for (HWND h : tops) user::Deliver(h, msg, wParam, lParam);
        return 0;
    }
    return user::Deliver(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& q = user::TheQueue();
    if (hwnd == HWND_BROADCAST) {
        for (user::Window* w : user::TopLevels()) q.posted.push_back(user::Stamp(w->handle, msg, wParam, lParam));
        return TRUE;
    }
    // A null window is allowed and queues a message that belongs to no window; an unknown handle
    // is refused.
    if (hwnd && !FromHandle(hwnd)) return FALSE;
    q.posted.push_back(user::Stamp(hwnd, msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // A flag and not a queued message, so a second call before retrieval just replaces the exit
    // code.
    user::TheQueue().quit = true;
    user::TheQueue().quitCode = exitCode;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    user::Collect();
    bool take = (remove & PM_REMOVE) != 0;
    if (user::Take(msg, hwnd, filterMin, filterMax, take)) return TRUE;
    // With nothing to take, finished drawing is flushed and the display is polled without waiting;
    // input it brings in is picked up by the second Take.
    user::FlushPresents();
    if (user::Display()) {
        user::Display()->WaitForInput(0);
        if (user::Take(msg, hwnd, filterMin, filterMax, take)) return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return FALSE;
    user::Collect();
    for (;;) {
        if (user::Take(msg, hwnd, filterMin, filterMax, true)) return msg->message != WM_QUIT;
        user::FlushPresents();
        user::RunIdleHook();
        // The idle hook may have posted messages or invalidated a window; sleeping now would leave
        // them until the next input.
        if (user::HasPendingWork()) continue;
        // The wait is limited by the next timer, so the loop comes round when that is due.
        user::WaitForWork(user::MsUntilNextTimer());
    }
}

BOOL WaitMessage() {
    if (!user::HasPendingWork()) user::WaitForWork(user::MsUntilNextTimer());
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    WPARAM ch = 0;
    switch (vk) {
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = '\t'; break;
    case VK_RETURN: ch = '\r'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
        // Ctrl with a letter gives a control character: C is 67 - 65 + 1 = 3. With Alt also down
        // it gives none. A negative key state means the key is down.
        if (vk >= 'A' && vk <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) ch = vk - 'A' + 1;
        break;
    }
    if (!ch) return FALSE;
    // Goes to the front so that the character follows its key press directly, ahead of messages
    // already posted.
    user::TheQueue().posted.push_front(user::Stamp(msg->hwnd, WM_CHAR, ch, msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback needs no window, so this comes before the handle lookup.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    user::Window* w = FromHandle(msg->hwnd);
    if (!w) return 0;
    if (msg->message != WM_PAINT) return user::Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // If this count is unchanged after delivery, the procedure never began painting. The window is
    // looked up again then, as the procedure may have destroyed it.
    int paints = w->beginPaintCount;
    LRESULT r = user::Deliver(msg->hwnd, WM_PAINT, 0, 0);
    // A procedure that ignores WM_PAINT would get it forever; validate for it.
    if ((w = FromHandle(msg->hwnd)) && w->hasUpdate && w->beginPaintCount == paints) user::Validate(w, nullptr, true);
    return r;
}

DWORD GetMessagePos() {
    POINT p = user::TheQueue().lastPos;
    // x in the low word and y in the high one, each cut to 16 bits; -5 becomes 0xFFFB and must be
    // read back as a signed word.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(user::TheQueue().lastTime); }

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

SHORT GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    BYTE k = user::TheQueue().keys[static_cast<std::size_t>(vk)];
    // 0xFF80 sets the sign bit, so callers can test for < 0: a key that is down and toggled gives
    // 0xFF81, or -127.
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }
