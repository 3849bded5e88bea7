#include "tests/user/support.h"

#include <map>

namespace usertest {
namespace {

std::map<UINT, Handler>& handlers() {
    static std::map<UINT, Handler> h;
    return h;
}

LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, msg, wParam, lParam});
    auto it = handlers().find(msg);
    if (it != handlers().end()) return it->second(hwnd, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NCHITTEST) return LogProc(hwnd, msg, wParam, lParam);
    Log().push_back({hwnd, msg, wParam, lParam});
    return HTTRANSPARENT;
}

void RegisterClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LogProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = "LogWindow";
    RegisterClassA(&wc);
    wc.style = 0;
    wc.lpszClassName = "LogPlain";
    RegisterClassA(&wc);
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = "LogStatic";
    RegisterClassA(&wc);
}

}  // namespace

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

int Count(UINT msg, HWND hwnd) {
    int n = 0;
    for (const Logged& l : Log()) {
        if (l.msg == msg && (!hwnd || l.hwnd == hwnd)) ++n;
    }
    return n;
}

std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> wanted) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Logged& l : Log()) {
        for (UINT w : wanted) {
            if (l.msg == w) out.emplace_back(l.hwnd, l.msg);
        }
    }
    return out;
}

void On(UINT msg, Handler handler) { handlers()[msg] = std::move(handler); }

HWND MakeTop(int x, int y, int width, int height, DWORD style, DWORD exStyle) {
    RegisterClasses();
    return CreateWindowExA(exStyle, "LogWindow", "top", style, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, int id, int x, int y, int width, int height, DWORD style, const char* cls) {
    RegisterClasses();
    return CreateWindowExA(0, cls, "child", WS_CHILD | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
}

void MemoryDisplay::Present(HWND hwnd, HBITMAP, const std::vector<RECT>& dirty) { presents.emplace_back(hwnd, dirty); }

void MemoryDisplay::WaitForInput(int timeoutMs) {
    if (timeoutMs < 0) {
        ++stalls;
        ADD_FAILURE() << "a message loop waited for input that will never come";
        PostQuitMessage(99);
        return;
    }
    now += static_cast<std::uint64_t>(timeoutMs);
}

void UserTest::SetUp() {
    Log().clear();
    handlers().clear();
    user::SetDisplay(&display);
}

void UserTest::TearDown() {
    user::SetIdleHook(nullptr);
    for (HWND top : user::TopLevelWindows()) DestroyWindow(top);
    handlers().clear();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    user::SetDisplay(nullptr);
}

void UserTest::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void UserTest::Script(std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    user::SetIdleHook([this] {
        if (next_ < steps_.size()) {
            auto step = steps_[next_++];
            step();
        }
    });
}

}  // namespace usertest
