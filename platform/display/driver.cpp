/*
 * Plays a list of scripted steps against live windows from the message loop's idle moments. Run
 * sets up a RunState and the idle hook, then calls the body; when a loop inside it falls idle,
 * Idle has RunNextStep test waits or perform one action, whose input the loop then handles. These
 * methods share run_, which is null outside a run. The first Fail records the reason, posts a quit
 * and hands later idle turns to Unwind. Once the body returns, Run puts the previous hook and
 * state back and reports the Outcome.
 */
#include "platform/display/driver.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gdi/dc.h"
#include "platform/gdi/rect_ops.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace display {
namespace {

using Clock = std::chrono::steady_clock;

// A run longer than this in wall time is stuck somewhere the clock of the
// display does not see (a busy loop, a blocking call that never returns).
constexpr auto kRunWallLimit = std::chrono::seconds(60);
// After the last step the body gets this much display time to finish
// (closing animations, timers) before the run counts as stuck.
constexpr std::uint64_t kEndGraceMs = 1000;
// Idle turns of unwinding before the remaining windows are destroyed, and
// before the driver gives up on the process.
constexpr int kIdlesBeforeDestroy = 20;
constexpr int kIdlesBeforeAbort = 200;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string WindowText(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    // One character more than the length leaves room for the terminator; the resize below cuts the
    // string back to what was really copied, which also turns a failed call into an empty string.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    int copied = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::string ClassOf(HWND hwnd) {
    // Zeroed, so a failed call gives an empty name; a class name longer than 63 characters is cut.
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

bool IsMenuWindow(HWND hwnd) { return ClassOf(hwnd) == "#32768"; }

// A menu item's label as a person reads it: no '&', no accelerator.
std::string Label(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&') {
            // A doubled '&' stands for one real ampersand, a single one only marks the mnemonic:
            // "R&&D &Notes\tF5" becomes "R&D Notes".
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string Hex(UINT value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// The low bits hold a repeat count of 1. A release also sets bit 30 (the key was down) and bit 31
// (it is going up), so a plain release is 0xC0000001.
LPARAM KeyData(bool alt, bool up) {
    LPARAM data = 1;
    if (alt) data |= KF_ALTDOWN_LPARAM;
    if (up) data |= static_cast<LPARAM>(1) << 30 | static_cast<LPARAM>(static_cast<DWORD>(1u) << 31);
    return data;
}

void InjectKeyEvent(UINT vk, bool up, bool altHeld) {
    // Alt itself and F10 are system keys even with nothing held; any other key becomes one only
    // while Alt is down.
    bool system = altHeld || vk == VK_MENU || vk == VK_F10;
    UINT msg = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    user::InjectKey(msg, vk, KeyData(altHeld && vk != VK_MENU, up));
}

// Ctrl and Shift go down before Alt and come up after it, so their events are ordinary key
// messages and can be sent with altHeld false.
void Modifiers(Keys keys, bool up) {
    // Pressed in this order, released in reverse.
    if (!up) {
        if (keys.ctrl) InjectKeyEvent(VK_CONTROL, false, false);
        if (keys.shift) InjectKeyEvent(VK_SHIFT, false, false);
        if (keys.alt) InjectKeyEvent(VK_MENU, false, false);
    } else {
        if (keys.alt) InjectKeyEvent(VK_MENU, true, false);
        if (keys.shift) InjectKeyEvent(VK_SHIFT, true, false);
        if (keys.ctrl) InjectKeyEvent(VK_CONTROL, true, false);
    }
}

// Searches depth first: a child's own descendants are tried before its next sibling, and the first
// match wins when ids repeat. With visibleOnly, a hidden child is skipped together with everything
// inside it.
HWND FindById(HWND parent, int id, bool visibleOnly) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (visibleOnly && !IsWindowVisible(child)) continue;
        if (GetDlgCtrlID(child) == id) return child;
        if (HWND inner = FindById(child, id, visibleOnly)) return inner;
    }
    return nullptr;
}

// In client coordinates of the window, which Driver::Click expects: a client area of 75 by 23
// gives (37, 11).
POINT Centre(HWND window) {
    RECT rc{};
    GetClientRect(window, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

}  // namespace

// Progress of one run. It lives on the stack of Driver::Run and only points to the script, so the
// script must outlive the run and must not change during it.
struct Driver::RunState {
    const Script* script = nullptr;
    // Index of the first step not yet started. An action moves it on before acting, a wait only
    // once its condition holds.
    std::size_t next = 0;
    std::size_t current = 0;  // the step acting now, for messages
    bool waiting = false;
    std::uint64_t waitStarted = 0;
    std::optional<std::uint64_t> endedAt;  // display time the last step ran
    bool modeless = false;
    bool quitPosted = false;
    bool failed = false;
    std::string failure;
    bool unwinding = false;
    int unwindIdles = 0;
    Clock::time_point wallStart = Clock::now();
};

// ---- Script ----

Script& Script::Add(std::string what, Action act) {
    // The null condition is what marks a step as an action; RunNextStep tells the two kinds apart
    // by it.
    steps_.push_back({std::move(what), std::move(act), nullptr, 0});
    return *this;
}

Script& Script::Click(int id, Keys keys) {
    // The id is looked up when the step runs, not when the script is built, so it may belong to a
    // dialog that an earlier step opens.
    return Add("click control " + std::to_string(id), [id, keys](Driver& d) {
        HWND control = d.Control(id);
        if (!control) return d.Fail("no control with id " + std::to_string(id) + " in " + Quoted(d.Text(d.Active())));
        if (!IsWindowVisible(control)) return d.Fail("control " + std::to_string(id) + " is hidden");
        d.Click(control, Centre(control), keys);
    });
}

Script& Script::DoubleClick(int id) {
    return Add("double-click control " + std::to_string(id), [id](Driver& d) {
        HWND control = d.Control(id);
        if (!control) return d.Fail("no control with id " + std::to_string(id));
        // This first click moves the display clock past the double-click time, so it cannot pair
        // with an earlier one. The second is injected directly, because another Driver::Click
        // would move the clock again and make two single clicks.
        d.Click(control, Centre(control));
        // The second click comes at once, within the double-click time.
        HWND root = GetAncestor(control, GA_ROOT);
        POINT pt = Centre(control);
        MapWindowPoints(control, root, &pt, 1);
        user::InjectMouse(root, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        user::InjectMouse(root, WM_LBUTTONUP, pt, 0);
    });
}

Script& Script::RightClick(int id) {
    return Add("right-click control " + std::to_string(id), [id](Driver& d) {
        HWND control = d.Control(id);
        if (!control) return d.Fail("no control with id " + std::to_string(id));
        d.Click(control, Centre(control), kNoKeys, 2);
    });
}

Script& Script::ClickAt(HWND window, POINT clientPoint, Keys keys) {
    return Add("click at (" + std::to_string(clientPoint.x) + ", " + std::to_string(clientPoint.y) + ")",
               [window, clientPoint, keys](Driver& d) {
                   // The handle was captured when the script was built, and earlier steps may have
                   // destroyed the window since.
                   if (!IsWindow(window)) return d.Fail("the window to click is gone");
                   d.Click(window, clientPoint, keys);
               });
}

Script& Script::ClickScreen(POINT screenPoint) {
    return Add("click the screen at (" + std::to_string(screenPoint.x) + ", " + std::to_string(screenPoint.y) + ")",
               [screenPoint](Driver& d) {
                   for (HWND top : user::TopLevelWindows()) {  // front first
                       RECT rc{};
                       // The frontmost visible window over the point takes the click even when it
                       // is disabled; the click does not fall through to one behind.
                       if (!IsWindowVisible(top) || !GetWindowRect(top, &rc) || !PtInRect(&rc, screenPoint)) continue;
                       d.Click(top, POINT{screenPoint.x - rc.left, screenPoint.y - rc.top});
                       return;
                   }
                   d.Fail("no window of the program is at that point");
               });
}

Script& Script::Key(UINT vk, Keys keys) {
    return Add("press key " + Hex(vk), [vk, keys](Driver& d) { d.Key(vk, keys); });
}

Script& Script::Type(std::string text) {
    return Add("type " + Quoted(text), [text](Driver& d) { d.Type(text); });
}

Script& Script::WaitFor(std::string what, Condition condition, int timeoutMs) {
    steps_.push_back({"wait for " + std::move(what), nullptr, std::move(condition), timeoutMs});
    return *this;
}

Script& Script::WaitForMessageBox(int timeoutMs) {
    return WaitFor("a message box", [](Driver& d) { return d.CurrentMessageBox().has_value(); }, timeoutMs);
}

Script& Script::WaitForWindow(std::string title, int timeoutMs) {
    return WaitFor("a window titled " + Quoted(title), [title](Driver& d) { return d.Window(title) != nullptr; },
                   timeoutMs);
}

Script& Script::WaitForMenu(int timeoutMs) {
    return WaitFor("a popup menu", [](Driver& d) { return d.CurrentMenu().has_value(); }, timeoutMs);
}

Script& Script::Pause(int ms) {
    // The start time is set at the first check, not when the script is built. It is held through a
    // shared pointer so that the condition can keep it from one check to the next, even if the
    // function object is copied.
    auto since = std::make_shared<std::optional<std::uint64_t>>();
    return WaitFor(
        std::to_string(ms) + " ms to pass",
        [since, ms](Driver& d) {
            std::uint64_t now = d.Display().NowMs();
            if (!*since) *since = now;
            // The wait's own timeout is a second longer than the pause, leaving room for an idle
            // turn that comes late.
            return now - **since >= static_cast<std::uint64_t>(ms);
        },
        ms + 1000);
}

Script& Script::AnswerMessageBox(int button) {
    // This wait is a step of its own, so one call adds two steps to the numbering seen in failure
    // messages.
    WaitForMessageBox();
    return Add("answer the message box with button " + std::to_string(button), [button](Driver& d) {
        auto box = d.CurrentMessageBox();
        if (!box) return d.Fail("the message box has gone");
        HWND control = GetDlgItem(box->window, button);
        if (!control) return d.Fail("the message box " + Quoted(box->text) + " has no button " + std::to_string(button));
        d.Click(control, Centre(control));
    });
}

Script& Script::ExpectMessageBox(std::string text, UINT style, int button) {
    WaitForMessageBox();
    Add("check the message box is " + Quoted(text) + " with style " + Hex(style), [text, style](Driver& d) {
        auto box = d.CurrentMessageBox();
        if (!box) return d.Fail("the message box has gone");
        if (box->text != text || box->style != style)
            d.Fail("the message box shows " + Quoted(box->text) + " with style " + Hex(box->style) + ", expected " +
                   Quoted(text) + " with style " + Hex(style));
    });
    // Answering brings its own wait, so the whole check is four steps. That second wait passes at
    // once while the box is still open; after a failed check the run unwinds and the answer is not
    // given.
    return AnswerMessageBox(button);
}

Script& Script::ChooseMenuItem(std::string label) {
    WaitForMenu();
    return Add("choose menu item " + Quoted(label), [label](Driver& d) {
        auto level = d.CurrentMenu();
        if (!level) return d.Fail("the menu has gone");
        std::string seen;
        for (int i = 0; i < GetMenuItemCount(level->menu); ++i) {
            char text[256] = {};
            GetMenuStringA(level->menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            // The comparison is exact, case included, after Label has stripped the text:
            // "&Open\tCtrl+O" is chosen by "Open". Items without text, such as separators, are
            // left out of the list for the failure message.
            if (Label(text) != label) {
                if (text[0]) seen += (seen.empty() ? "" : ", ") + Quoted(Label(text));
                continue;
            }
            RECT rc = user::MenuItemScreenRect(level->window, i);
            POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            // The item's rectangle is in screen coordinates while Click takes client ones. With an
            // item from (100, 60) to (220, 80) and the popup's client origin at (98, 40), the
            // centre (160, 70) becomes (62, 30).
            ScreenToClient(level->window, &pt);
            d.Click(level->window, pt);
            return;
        }
        d.Fail("the menu has no item " + Quoted(label) + "; it has " + seen);
    });
}

Script& Script::Do(Action action) { return Add("run a check", std::move(action)); }
Script& Script::Do(std::string what, Action action) { return Add(std::move(what), std::move(action)); }

Script& Script::SavePng(std::string path) {
    return Add("save " + path, [path](Driver& d) {
        if (!d.SavePng(d.Active(), path)) d.Fail("could not save " + path);
    });
}

Script& Script::Close() {
    return Add("close the active window", [](Driver& d) {
        HWND active = d.Active();
        if (!active) return d.Fail("no window is open");
        user::InjectClose(active);
    });
}

// ---- Driver ----

Driver::Driver(RECT screen) : display_(screen) {}

Driver::~Driver() = default;

Outcome Driver::Run(const Script& script, const std::function<INT_PTR()>& body) {
    RunState state;
    state.script = &script;
    // Kept so that a Run started from inside another run's step can hand the driver back to the
    // outer run when it ends.
    RunState* outer = run_;
    run_ = &state;
    user::ClearMessageBoxHistory();
    std::function<void()> previousHook = user::SetIdleHook([this] { Idle(); });
    display_.SetStallHandler([] {});

    Outcome outcome;
    outcome.result = body();

    // The body may return while steps remain, for example when a click closed the dialog too
    // early. If only the first of three steps has run, next is 1 and the message names step 2.
    if (!state.failed && state.next < script.steps_.size()) {
        state.failed = true;
        state.failure = "the dialog closed (result " + std::to_string(outcome.result) + ") before step " +
                        std::to_string(state.next + 1) + " (" + script.steps_[state.next].what + ") ran";
    }
    user::SetIdleHook(previousHook);
    // Only the outermost run removes the handler, since an outer one still needs it after a nested
    // run.
    if (!outer) display_.SetStallHandler(nullptr);
    // The quit that unwound a failed run must not end the next one.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}

    outcome.ok = !state.failed;
    outcome.failure = state.failure;
    // A failed action is counted, as next moved on before it acted; a wait that ran out is not. A
    // failure in the third step gives 3 for an action and 2 for a wait.
    outcome.stepsRun = static_cast<int>(state.next);
    run_ = outer;
    return outcome;
}

Outcome Driver::Run(const Script& script) {
    RunState* state = nullptr;
    Outcome outcome = Run(script, [this, &state] {
        // By the time the body is called, run_ already points to the state of the Run that called
        // it, so the flag lands on this run. It makes Idle post the quit that ends the loop below.
        state = run_;
        state->modeless = true;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return INT_PTR{0};
    });
    return outcome;
}

void Driver::Pump() {
    // Bounded, so a window that invalidates itself in every paint cannot hang a test.
    MSG msg;
    for (int i = 0; i < 100000 && user::HasPendingWork() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            // The quit is meant for an enclosing loop, so it is posted again rather than swallowed
            // here.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Driver::Idle() {
    RunState* state = run_;
    if (!state) return;
    // This test must stay first. Once the wall limit has passed, the check below would return on
    // every turn, Fail would ignore the repeat, and Unwind would never be reached.
    if (state->unwinding) {
        Unwind();
        return;
    }
    if (Clock::now() - state->wallStart > kRunWallLimit) {
        Fail("the run has taken more than " + std::to_string(kRunWallLimit.count()) + " s of wall time; " + Describe());
        return;
    }
    if (state->next < state->script->steps_.size()) {
        // Goes on past waits that already hold and stops after one action, a wait still pending or
        // a failure. For a wait that holds, a click and another wait, the first two run in this
        // turn.
        while (RunNextStep()) {}
        return;
    }
    // Reached one idle turn after the last step at the earliest, so the loop has already handled
    // what that step caused.
    if (state->modeless) {
        if (!state->quitPosted) PostQuitMessage(0);
        state->quitPosted = true;
        return;
    }
    std::uint64_t now = display_.NowMs();
    // The grace period starts at the first idle turn with no steps left. If that is at 5000 ms,
    // the run fails at the first idle turn after 6000 ms.
    if (!state->endedAt) state->endedAt = now;
    if (now - *state->endedAt > kEndGraceMs) {
        state->current = state->script->steps_.size();  // no step is to blame
        Fail("all " + std::to_string(state->script->steps_.size()) + " steps have run but " + Describe() +
             " is still open");
    }
}

// True when the next step may run in the same idle turn.
bool Driver::RunNextStep() {
    RunState* state = run_;
    if (!state || state->failed || state->next >= state->script->steps_.size()) return false;
    const Script::Step& step = state->script->steps_[state->next];
    std::size_t index = state->next;
    if (step.condition) {
        std::uint64_t now = display_.NowMs();
        if (!state->waiting) {
            state->waiting = true;
            state->waitStarted = now;
        }
        state->current = index;
        // Tested before the timeout, so a condition that comes true on a late turn still passes. A
        // wait begun at 1200 ms with a limit of 5000 fails at the first unsuccessful check after
        // 6200 ms.
        if (step.condition(*this)) {
            state->waiting = false;
            ++state->next;
            return true;
        }
        if (now - state->waitStarted > static_cast<std::uint64_t>(step.timeoutMs))
            Fail("nothing after " + std::to_string(step.timeoutMs) + " ms; " + Describe());
        return false;
    }
    // Moved on first: the action may open a nested loop that runs the next steps.
    ++state->next;
    state->current = index;
    step.act(*this);
    return false;
}

// Only the first failure of a run is kept, since later ones tend to follow from it. Outside a run
// the reason is just printed. With current at 1 in a script of five, the message starts with "step
// 2 of 5".
void Driver::Fail(const std::string& reason) {
    RunState* state = run_;
    if (!state) {
        std::fprintf(stderr, "test driver: %s\n", reason.c_str());
        return;
    }
    if (state->failed) return;
    const auto& steps = state->script->steps_;
    state->failed = true;
    state->failure = steps.empty() || state->current >= steps.size()
                         ? reason
                         : "step " + std::to_string(state->current + 1) + " of " + std::to_string(steps.size()) +
                               " (" + steps[state->current].what + "): " + reason;
    // From here on Idle calls Unwind instead of running steps, while the quit makes the innermost
    // loop return.
    state->unwinding = true;
    PostQuitMessage(1);
}

void Driver::Unwind() {
    RunState* state = run_;
    ++state->unwindIdles;
    // Tested for equality, so the windows are destroyed once, on the 20th idle turn; the turns
    // after it give the loops time to end before the abort at 200.
    if (state->unwindIdles == kIdlesBeforeDestroy) {
        // Destroying one window can take the windows it owns with it, so each handle is checked
        // again before use.
        for (HWND top : user::TopLevelWindows())
            if (IsWindow(top)) DestroyWindow(top);
        PostQuitMessage(1);
    } else if (state->unwindIdles >= kIdlesBeforeAbort) {
        std::fprintf(stderr, "test driver: cannot unwind the loops after a failure: %s\n", state->failure.c_str());
        std::abort();
    }
}

std::string Driver::Describe() const {
    HWND active = Active();
    if (!active) return "no window is open";
    std::string text = "active window " + Quoted(Text(active)) + " (" + ClassOf(active) + ")";
    if (auto box = CurrentMessageBox()) text += ", message box " + Quoted(box->text);
    return text;
}

// The fallback covers moments when no window is active or the active one is hidden. It passes over
// popup menus, so the window behind an open menu is found instead.
HWND Driver::Active() const {
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active)) return active;
    for (HWND top : user::TopLevelWindows())  // front first
        if (IsWindowVisible(top) && IsWindowEnabled(top) && !IsMenuWindow(top)) return top;
    return nullptr;
}

HWND Driver::Control(int id) const {
    HWND active = Active();
    if (!active) return nullptr;
    if (HWND visible = FindById(active, id, true)) return visible;
    // The second pass also finds hidden controls, which lets Script::Click report "is hidden"
    // rather than a missing id, and lets Visible and Text work on them.
    return FindById(active, id, false);
}

std::string Driver::Text(int id) const {
    HWND control = Control(id);
    return control ? WindowText(control) : std::string();
}

std::string Driver::Text(HWND window) const { return window ? WindowText(window) : std::string(); }

bool Driver::Enabled(int id) const {
    HWND control = Control(id);
    return control && IsWindowEnabled(control);
}

bool Driver::Visible(int id) const {
    HWND control = Control(id);
    return control && IsWindowVisible(control);
}

// False as well for a missing control, for which Send returns 0, and for a three-state box in its
// indeterminate state.
bool Driver::Checked(int id) const { return Send(id, BM_GETCHECK) == static_cast<LRESULT>(BST_CHECKED); }

LRESULT Driver::Send(int id, UINT msg, WPARAM wParam, LPARAM lParam) const {
    HWND control = Control(id);
    return control ? SendMessageA(control, msg, wParam, lParam) : 0;
}

HWND Driver::Window(const std::string& title) const {
    for (HWND top : user::TopLevelWindows())
        if (IsWindowVisible(top) && WindowText(top) == title) return top;
    return nullptr;
}

HWND Driver::Popup(const std::string& className) const {
    for (HWND top : user::TopLevelWindows())  // front first
        if (IsWindowVisible(top) && ClassOf(top) == className) return top;
    return nullptr;
}

COLORREF Driver::Pixel(HWND window, POINT clientPoint) const {
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root) return CLR_INVALID;
    MapWindowPoints(window, root, &clientPoint, 1);
    gdi::PixelView view = gdi::Pixels(user::BackBuffer(root));
    if (!view.data || clientPoint.x < 0 || clientPoint.y < 0 || clientPoint.x >= view.width ||
        clientPoint.y >= view.height)
        return CLR_INVALID;
    // The stride counts pixels: point (3, 2) with a stride of 320 reads element 643. The top byte
    // is masked off, so a real pixel can never equal CLR_INVALID.
    return view.data[static_cast<std::ptrdiff_t>(clientPoint.y) * view.stride + clientPoint.x] & 0x00FFFFFFu;
}

bool Driver::SavePng(HWND window, const std::string& path) const {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    HBITMAP buffer = root ? user::BackBuffer(root) : nullptr;
    return buffer && gdi::SavePng(buffer, path);
}

std::optional<user::MessageBoxRecord> Driver::CurrentMessageBox() const {
    std::vector<user::MessageBoxRecord> open = user::OpenMessageBoxes();
    if (open.empty()) return std::nullopt;
    return open.back();
}

std::vector<user::MessageBoxRecord> Driver::MessageBoxes() const { return user::MessageBoxHistory(); }

std::optional<user::OpenMenuLevel> Driver::CurrentMenu() const {
    std::vector<user::OpenMenuLevel> open = user::OpenMenus();
    if (open.empty()) return std::nullopt;
    return open.back();
}

void Driver::Click(HWND window, POINT clientPoint, Keys keys, UINT button) {
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root) return;
    MapWindowPoints(window, root, &clientPoint, 1);
    // A person's clicks are further apart than the double-click time.
    display_.AdvanceClock(GetDoubleClickTime() + 1);
    // Shift and Ctrl go with all three mouse messages, the button flag only with the press: a
    // Shift click sends MK_SHIFT, then MK_SHIFT with MK_LBUTTON, then MK_SHIFT. Alt has no such
    // flag and shows only in the key events around the click.
    WPARAM held = (keys.shift ? MK_SHIFT : 0) | (keys.ctrl ? MK_CONTROL : 0);
    WPARAM pressed = button == 2 ? MK_RBUTTON : MK_LBUTTON;
    UINT down = button == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    UINT up = button == 2 ? WM_RBUTTONUP : WM_LBUTTONUP;
    Modifiers(keys, false);
    user::InjectMouse(root, WM_MOUSEMOVE, clientPoint, held);
    user::InjectMouse(root, down, clientPoint, held | pressed);
    user::InjectMouse(root, up, clientPoint, held);
    Modifiers(keys, true);
}

void Driver::Click(int id, Keys keys) {
    HWND control = Control(id);
    if (!control) return Fail("no control with id " + std::to_string(id));
    Click(control, Centre(control), keys);
}

// Injects key messages only, no character; Type adds the character itself between press and
// release.
void Driver::Key(UINT vk, Keys keys) {
    Modifiers(keys, false);
    InjectKeyEvent(vk, false, keys.alt);
    InjectKeyEvent(vk, true, keys.alt);
    Modifiers(keys, true);
}

// Letters share one key code for both cases and no Shift is pressed; the case travels in the
// injected character. Punctuation has no key code here, so "a!" sends key 0x41 down, the character
// 'a', the key up, and then just the character '!'.
void Driver::Type(const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '\r': Key(VK_RETURN); continue;
        case '\t': Key(VK_TAB); continue;
        case '\b': Key(VK_BACK); continue;
        case '\x1b': Key(VK_ESCAPE); continue;
        default: break;
        }
        // Unsigned, because the character tests below are undefined for negative values, which
        // bytes above 127 would give where char is signed.
        auto byte = static_cast<unsigned char>(c);
        UINT vk = 0;
        if (std::isalpha(byte)) vk = static_cast<UINT>(std::toupper(byte));
        else if (std::isdigit(byte)) vk = byte;
        else if (byte == ' ') vk = VK_SPACE;
        if (vk) InjectKeyEvent(vk, false, false);
        user::InjectChar(byte);
        if (vk) InjectKeyEvent(vk, true, false);
    }
}

}  // namespace display
