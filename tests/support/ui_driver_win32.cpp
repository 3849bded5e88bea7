// The seam on Win32: steps run from a thread timer, which the system hands
// to whichever loop runs (the dialog's, a message box's) only once its queue
// is empty, so each step comes after what the one before caused. Keys and
// clicks go through SendInput to the window that has the keyboard; message
// boxes are the #32770 windows with the text static (id 0xFFFF) that
// MessageBox makes (its icon static is control 1088), each seen as it opens.
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/ui_driver.h"

namespace testui {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMessageBoxText = 0xFFFF;
constexpr int kMessageBoxIcon = 1088;
constexpr UINT kTickMs = 10;
// The body may go on this long after the last step (it closes its dialog).
constexpr auto kEndGrace = std::chrono::seconds(10);
constexpr auto kNoDialog = std::chrono::seconds(30);

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    char text[1024] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// A dialog with the box's text static and its icon static (hidden when the
// box has no icon); the program's own dialogs have 0xFFFF statics too, but
// no control 1088.
bool IsMessageBox(HWND hwnd) {
    return hwnd && ClassOf(hwnd) == "#32770" && GetDlgItem(hwnd, kMessageBoxText) && GetDlgItem(hwnd, kMessageBoxIcon) &&
           GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

// The flags the box was shown with, from what it shows.
Box Describe(HWND box) {
    Box seen{TextOf(GetDlgItem(box, kMessageBoxText)), 0};
    HWND iconStatic = GetDlgItem(box, kMessageBoxIcon);
    const auto icon = iconStatic ? reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_GETICON, 0, 0)) : nullptr;
    if (icon && IsWindowVisible(iconStatic)) {
        if (icon == LoadIconA(nullptr, IDI_HAND)) seen.style |= MB_ICONERROR;
        else if (icon == LoadIconA(nullptr, IDI_EXCLAMATION)) seen.style |= MB_ICONWARNING;
        else if (icon == LoadIconA(nullptr, IDI_ASTERISK)) seen.style |= MB_ICONINFORMATION;
        else if (icon == LoadIconA(nullptr, IDI_QUESTION)) seen.style |= MB_ICONQUESTION;
    }
    const bool ok = GetDlgItem(box, IDOK) && IsWindowVisible(GetDlgItem(box, IDOK));
    const bool cancel = GetDlgItem(box, IDCANCEL) && IsWindowVisible(GetDlgItem(box, IDCANCEL));
    const bool yes = GetDlgItem(box, IDYES) && IsWindowVisible(GetDlgItem(box, IDYES));
    if (yes) seen.style |= cancel ? MB_YESNOCANCEL : MB_YESNO;
    else if (ok && cancel) seen.style |= MB_OKCANCEL;
    return seen;
}

// The thread's dialogs, shown or not, frontmost first.
std::vector<HWND> ThreadDialogs() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (ClassOf(hwnd) == "#32770") reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void SendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Press(WORD vk, Keys keys) {
    if (keys.ctrl) SendKey(VK_CONTROL, false);
    if (keys.alt) SendKey(VK_MENU, false);
    if (keys.shift) SendKey(VK_SHIFT, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (keys.shift) SendKey(VK_SHIFT, true);
    if (keys.alt) SendKey(VK_MENU, true);
    if (keys.ctrl) SendKey(VK_CONTROL, true);
}

}  // namespace

struct Driver::System {
    Driver* outer = nullptr;
    const Script* script = nullptr;
    std::size_t next = 0;
    bool waiting = false;
    Clock::time_point waitStarted;
    std::optional<Clock::time_point> endedAt;
    Clock::time_point started;
    bool failed = false;
    std::string failure;
    std::vector<Box> history;
    std::vector<HWND> seenBoxes;

    static System* running;
    static LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunStep(const Script::Step& step);
    void Unwind();
    // The top-level window of the active one, for input.
    void Foreground() const;
};

Driver::System* Driver::System::running = nullptr;

LRESULT CALLBACK Driver::System::WatchBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && running && call->message == WM_INITDIALOG && IsMessageBox(call->hwnd))
        running->history.push_back(Describe(call->hwnd));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK Driver::System::Tick(HWND, UINT, UINT_PTR, DWORD) {
    System* s = running;
    if (!s) return;
    if (s->failed) return s->Unwind();
    // Not idle yet: what the last step caused comes first.
    if (HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT)) != 0) return;
    // Nothing to act on until the body's dialog shows.
    if (!s->outer->Active()) {
        if (Clock::now() - s->started > kNoDialog) s->outer->Fail("no dialog showed");
        return;
    }
    const auto& steps = s->script->Steps();
    if (s->next >= steps.size()) {
        if (!s->endedAt) s->endedAt = Clock::now();
        if (Clock::now() - *s->endedAt > kEndGrace) s->outer->Fail("the dialog still runs after the last step");
        return;
    }
    const Script::Step& step = steps[s->next];
    if (step.kind == Script::Kind::WaitFor) {
        if (!s->waiting) {
            s->waiting = true;
            s->waitStarted = Clock::now();
        }
        if (step.condition(*s->outer)) {
            s->waiting = false;
            ++s->next;
        } else if (Clock::now() - s->waitStarted > std::chrono::milliseconds(step.timeoutMs)) {
            s->outer->Fail("timed out: " + step.what);
        }
        return;
    }
    // Taken before it runs: a step that opens a modal loop has the next
    // ones run inside it.
    ++s->next;
    s->RunStep(step);
}

void Driver::System::Foreground() const {
    HWND active = outer->Active();
    if (active && GetForegroundWindow() != active) SetForegroundWindow(active);
}

void Driver::System::RunStep(const Script::Step& step) {
    // FIELDBUS_TESTUI_TRACE set: each step on stderr as it runs, to see
    // where a run that hangs stopped.
    if (std::getenv("FIELDBUS_TESTUI_TRACE")) std::fprintf(stderr, "testui: %s\n", step.what.c_str());
    switch (step.kind) {
    case Script::Kind::Click: {
        HWND control = outer->Control(step.id);
        if (!control || !IsWindowVisible(control)) return outer->Fail(step.what + ": no such control shown");
        Foreground();
        RECT rc{};
        GetClientRect(control, &rc);
        return outer->Click(control, POINT{rc.right / 2, rc.bottom / 2});
    }
    case Script::Kind::Key:
        Foreground();
        return outer->Key(static_cast<UINT>(step.id), step.keys);
    case Script::Kind::Type:
        Foreground();
        return outer->Type(step.text);
    case Script::Kind::Answer:
    case Script::Kind::Expect: {
        HWND box = GetActiveWindow();
        if (!IsMessageBox(box)) return outer->Fail(step.what + ": the message box has gone");
        if (step.kind == Script::Kind::Expect) {
            const Box seen = Describe(box);
            if (seen.text != step.text || seen.style != step.style)
                return outer->Fail("the message box shows '" + seen.text + "' with style " +
                                   std::to_string(seen.style) + ", expected '" + step.text + "' with style " +
                                   std::to_string(step.style));
        }
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(step.id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, step.id)));
        return;
    }
    case Script::Kind::Do: return step.action(*outer);
    case Script::Kind::WaitFor: return;
    }
}

// Every dialog left open is told to go, message boxes first, until the
// body returns.
void Driver::System::Unwind() {
    for (HWND hwnd : ThreadDialogs()) {
        if (!IsWindowEnabled(hwnd)) continue;
        const int id = IsMessageBox(hwnd) ? IDOK : IDCANCEL;
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
}

Driver::Driver() : system_(std::make_unique<System>()) {
    system_->outer = this;
    // What the tests print reaches the log even when a run is cut short.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}
Driver::~Driver() = default;

Outcome Driver::Run(const Script& script, const std::function<INT_PTR()>& body) {
    System& s = *system_;
    s.script = &script;
    s.next = 0;
    s.waiting = false;
    s.endedAt.reset();
    s.started = Clock::now();
    s.failed = false;
    s.failure.clear();
    s.history.clear();
    System::running = &s;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, &System::WatchBoxes, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &System::Tick);
    Outcome outcome;
    outcome.result = body();
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    System::running = nullptr;
    if (!s.failed && s.next < script.Steps().size())
        Fail("the dialog ended before step " + std::to_string(s.next + 1) + " (" + script.Steps()[s.next].what +
             ")");
    outcome.ok = !s.failed;
    outcome.failure = s.failure;
    return outcome;
}

// The active window when it is one of this thread's dialogs; else the
// frontmost shown dialog that takes input.
HWND Driver::Active() const {
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active) && ClassOf(active) == "#32770") return active;
    for (HWND hwnd : ThreadDialogs())
        if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) return hwnd;
    return nullptr;
}

HWND Driver::Control(int id) const {
    HWND active = Active();
    if (!active) return nullptr;
    struct Search {
        int id;
        HWND visible = nullptr;
        HWND hidden = nullptr;
    } search{id};
    EnumChildWindows(
        active,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(hwnd) != s->id) return TRUE;
            // The dialog's own controls and those of the pages in it.
            HWND parent = GetParent(hwnd);
            if (ClassOf(parent) != "#32770") return TRUE;
            if (IsWindowVisible(hwnd)) {
                s->visible = hwnd;
                return FALSE;
            }
            if (!s->hidden) s->hidden = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.visible ? search.visible : search.hidden;
}

std::string Driver::Text(int id) const { return TextOf(Control(id)); }
std::string Driver::Text(HWND window) const { return TextOf(window); }
bool Driver::Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
bool Driver::Visible(int id) const { return IsWindowVisible(Control(id)) != FALSE; }
LRESULT Driver::Send(int id, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(Control(id), msg, wParam, lParam);
}

std::optional<Box> Driver::CurrentMessageBox() const {
    HWND active = GetActiveWindow();
    if (!IsMessageBox(active) || !IsWindowVisible(active)) return std::nullopt;
    return Describe(active);
}

std::vector<Box> Driver::MessageBoxes() const { return system_->history; }

void Driver::Click(HWND window, POINT clientPoint) {
    ClientToScreen(window, &clientPoint);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) input.type = INPUT_MOUSE;
    inputs[0].mi.dx = static_cast<LONG>(clientPoint.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    inputs[0].mi.dy = static_cast<LONG>(clientPoint.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

void Driver::Key(UINT vk, Keys keys) { Press(static_cast<WORD>(vk), keys); }

void Driver::Type(const std::string& text) {
    for (char ch : text) {
        switch (ch) {
        case '\r': Press(VK_RETURN, kNoKeys); continue;
        case '\t': Press(VK_TAB, kNoKeys); continue;
        case '\b': Press(VK_BACK, kNoKeys); continue;
        case '\x1b': Press(VK_ESCAPE, kNoKeys); continue;
        default: break;
        }
        const SHORT scan = VkKeyScanA(ch);
        if (scan == -1) continue;
        Press(static_cast<WORD>(LOBYTE(scan)), {(HIBYTE(scan) & 1) != 0, (HIBYTE(scan) & 2) != 0, (HIBYTE(scan) & 4) != 0});
    }
}

void Driver::Fail(const std::string& reason) {
    System& s = *system_;
    if (s.failed) return;
    s.failed = true;
    const std::size_t step = s.next == 0 ? 0 : s.next - 1;
    s.failure = "step " + std::to_string(step + 1) + ": " + reason;
    s.Unwind();
}

}  // namespace testui
