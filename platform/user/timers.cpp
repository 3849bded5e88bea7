// Timers: WM_TIMER is made when the queue is otherwise empty and a timer
// is due; a late timer fires once, not once per missed period.
#include <algorithm>
#include <vector>

#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// Keeps the timers of windows and of the thread in one shared list and turns a due entry into a
// WM_TIMER message on request. SetTimer adds or replaces an entry, and KillTimer and
// KillWindowTimers remove entries. TakeDueTimer hands out the message, and MsUntilNextTimer tells
// how long a wait may last. No callback is called here; its address travels in lParam.
constexpr UINT kMinimumElapse = 10;

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    // Absolute time on the NowMs clock, not a remaining delay.
    std::uint64_t due = 0;
};

struct Timers {
    std::vector<Timer> list;
    UINT_PTR nextThreadId = 0x7FF0;
};

Timers& TheTimers() {
    static Timers t;
    return t;
}

}  // namespace

void KillWindowTimers(HWND hwnd) {
    auto& list = TheTimers().list;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), list.end());
}

bool TakeDueTimer(HWND filter, MSG* msg, bool remove) {
    auto& list = TheTimers().list;
    std::uint64_t now = NowMs();
    Timer* best = nullptr;
    for (Timer& t : list) {
        if (t.due > now) continue;
        if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
        // The longest overdue timer wins; on a tie the one earlier in the list does.
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    *msg = MSG{};
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(now);
    GetCursorPos(&msg->pt);
    // Counts from now, not from the old due time: due at 100 with a period of 50 but taken at 270,
    // it is next due at 320. A peek leaves the timer due, so the next call can report it again.
    if (remove) best->due = now + best->elapse;
    return true;
}

int MsUntilNextTimer() {
    auto& list = TheTimers().list;
    // -1 means there is no timer to wait for, while 0 means one is already due.
    if (list.empty()) return -1;
    std::uint64_t now = NowMs();
    std::uint64_t next = list.front().due;
    for (const Timer& t : list) next = std::min(next, t.due);
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 0x7FFFFFFF));
}

}  // namespace user

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !user::FromHandle(hwnd)) return 0;
    auto& t = user::TheTimers();
    // Without a window the caller's id is ignored and a fresh one is issued; KillTimer needs that
    // returned id.
    if (!hwnd) id = t.nextThreadId++;
    UINT elapse = std::max(elapseMs, user::kMinimumElapse);
    std::uint64_t due = user::NowMs() + elapse;
    for (user::Timer& timer : t.list) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.elapse = elapse;
            timer.proc = proc;
            timer.due = due;
            return hwnd ? 1 : id;
        }
    }
    t.list.push_back({hwnd, id, elapse, proc, due});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& list = user::TheTimers().list;
    auto it = std::find_if(list.begin(), list.end(), [&](const user::Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end()) return FALSE;
    list.erase(it);
    return TRUE;
}
