// WH_CBT hooks: what the MFC-style layer uses to attach its objects to
// windows before their first message.
#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/user/internal.h"
#include "platform/user/message_api.h"

namespace user {
namespace {

// Keeps the installed WH_CBT hooks in a list with the newest at the front, and RunCbtHook calls
// only that one. Older hooks run only if a hook passes the call on with CallNextHookEx, which
// finds the caller's handle and calls the entry after it. Each handle is a heap object of its own,
// so its address stays the same when entries shift in the vector.
struct Hook {
    std::unique_ptr<HHOOK__> handle = std::make_unique<HHOOK__>();
    HOOKPROC proc = nullptr;
};

// Newest first.
std::vector<Hook>& TheHooks() {
    static std::vector<Hook> list;
    return list;
}

}  // namespace

LRESULT RunCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    auto& list = TheHooks();
    if (list.empty()) return 0;
    return list.front().proc(code, wParam, lParam);
}

}  // namespace user

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (kind != WH_CBT || !proc) return nullptr;
    auto& list = user::TheHooks();
    user::Hook hook;
    hook.proc = proc;
    HHOOK handle = hook.handle.get();
    list.insert(list.begin(), std::move(hook));
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& list = user::TheHooks();
    auto it = std::find_if(list.begin(), list.end(), [&](const user::Hook& h) { return h.handle.get() == hook; });
    if (it == list.end()) return FALSE;
    list.erase(it);
    return TRUE;
}

// Returns 0, which refuses nothing, when the hook is the oldest or is no longer installed.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& list = user::TheHooks();
    auto it = std::find_if(list.begin(), list.end(), [&](const user::Hook& h) { return h.handle.get() == hook; });
    if (it == list.end() || ++it == list.end()) return 0;
    return it->proc(code, wParam, lParam);
}

// A hash of the thread id cut to 32 bits, good for comparing threads but not the system's own
// number.
DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}
