/*
 * Gives window tests procedures that write each message to a shared log before answering it, and
 * queries that read the log back. A message to a logging class goes from the log to the handler
 * set for it, or else to DefWindowProcA; dialog messages go to one separate handler. The log and
 * handlers are function-local statics shared by all windows, so UserTest clears them in SetUp
 * before a test makes any window. Time is simulated: a wait moves the display's clock instead of
 * sleeping, and Script feeds steps in when a loop goes idle.
 */
#include "tests/user/support.h"

#include <map>

namespace usertest {
namespace {

std::map<UINT, Handler>& handlers() {
    static std::map<UINT, Handler> h;
    return h;
}

// Logging comes before the answer, so messages sent from inside a handler or DefWindowProcA stand
// after the one that caused them.
LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, msg, wParam, lParam});
    auto it = handlers().find(msg);
    if (it != handlers().end()) return it->second(hwnd, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The hit test is answered ahead of the handler table, so a handler set with On for WM_NCHITTEST
// has no effect on this class.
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
    // The structure is reused, so LogStatic below also inherits this cleared style and the brush.
    wc.style = 0;
    wc.lpszClassName = "LogPlain";
    RegisterClassA(&wc);
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = "LogStatic";
    RegisterClassA(&wc);
}

DialogHandler& dialogHandler() {
    static DialogHandler h;
    return h;
}

LRESULT CALLBACK FakeButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, msg, wParam, lParam});
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    switch (msg) {
    case WM_GETDLGCODE:
        if (type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        // Only the type bits change; the window style bits around them must survive, or the
        // control would lose WS_CHILD or WS_VISIBLE.
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK));
        return 0;
    case BM_CLICK:
        // The check state lives in the window's user data, which starts at zero, the value of
        // BST_UNCHECKED. A click neither clears other radios nor sends the parent a WM_COMMAND
        // from here.
        if (type == BS_AUTORADIOBUTTON) SetWindowLongPtrA(hwnd, GWLP_USERDATA, BST_CHECKED);
        return 0;
    case BM_GETCHECK: return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    case BM_SETCHECK: SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK FakeEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_GETDLGCODE) return DLGC_HASSETSEL | DLGC_WANTCHARS;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterFakeControls() {
    RegisterClasses();
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FakeButtonProc;
    wc.lpszClassName = "FakeButton";
    RegisterClassA(&wc);
    wc.lpfnWndProc = FakeEditProc;
    wc.lpszClassName = "FakeEdit";
    RegisterClassA(&wc);
}

void OnDialog(DialogHandler handler) { dialogHandler() = std::move(handler); }

INT_PTR CALLBACK LogDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, msg, wParam, lParam});
    // The handler's result also replaces the TRUE for WM_INITDIALOG, so a handler that wants the
    // default focus must return TRUE itself.
    if (dialogHandler()) return dialogHandler()(hwnd, msg, wParam, lParam);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<int> Commands(HWND dialog) {
    std::vector<int> ids;
    for (const Logged& l : Log()) {
        // The low word is the control id; the notification code in the high word is dropped.
        if (l.hwnd == dialog && l.msg == WM_COMMAND) ids.push_back(LOWORD(l.wParam));
    }
    return ids;
}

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
            // The outer loop runs over the log, so the result follows arrival order, whatever the
            // order of the wanted list.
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
    // For a child window the menu argument carries the control id, which GetDlgItem later looks
    // up.
    return CreateWindowExA(0, cls, "child", WS_CHILD | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
}

void MemoryDisplay::Present(HWND hwnd, HBITMAP, const std::vector<RECT>& dirty) { presents.emplace_back(hwnd, dirty); }

void MemoryDisplay::WaitForInput(int timeoutMs) {
    if (timeoutMs < 0) {
        ++stalls;
        ADD_FAILURE() << "a message loop waited for input that will never come";
        // The quit message makes GetMessageA return zero, so a stuck loop ends with a failed test
        // instead of hanging.
        PostQuitMessage(99);
        return;
    }
    now += static_cast<std::uint64_t>(timeoutMs);
}

void UserTest::SetUp() {
    Log().clear();
    handlers().clear();
    dialogHandler() = nullptr;
    RegisterFakeControls();
    user::SetDisplay(&display);
}

void UserTest::TearDown() {
    // The hook set by Script captures this fixture, so it must go before the fixture does.
    user::SetIdleHook(nullptr);
    for (HWND top : user::TopLevelWindows()) DestroyWindow(top);
    handlers().clear();
    dialogHandler() = nullptr;
    MSG msg;
    // The queue outlives the fixture; leftovers, a quit message included, are removed undispatched
    // so that the next test starts with none.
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
            // The step is copied and the index moved on before the call, because a step may run
            // its own message loop, which goes idle and enters this hook again.
            auto step = steps_[next_++];
            step();
        }
    });
}

}  // namespace usertest
