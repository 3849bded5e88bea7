// The test driver: runs a dialog modally on the headless display and acts
// on it from a script, as a person would, whenever the dialog's loop has
// nothing left to do.
//
//   display::Driver driver;                       // installs a headless display
//   display::Script script;
//   script.Click(IDC_SEARCH)                      // button 1002 of the active dialog
//         .ExpectMessageBox("No device found", MB_OK)   // waits, checks, answers OK
//         .Type("42").Key(VK_TAB, display::kShift)
//         .Do([](display::Driver& d) { EXPECT_EQ(d.Text(1003), "COM1"); })
//         .Key(VK_ESCAPE);                         // the dialog closes
//   display::Outcome run = driver.Run(script, [&] { return dlg.DoModal(); });
//   ASSERT_TRUE(run.ok) << run.failure;
//   EXPECT_EQ(run.result, IDCANCEL);
//
// Rules of a run:
// - One step per idle turn: after an action the loop handles what it caused
//   (posted messages, paints, nested dialogs) before the next step runs. A
//   wait whose condition already holds passes on at once.
// - Steps may open nested loops (a click that shows a message box): the
//   following steps then run inside that loop, as they would for a person.
// - Waits are bounded in display time (the headless clock advances while the
//   loop waits); a whole run is also bounded in wall time.
// - A run fails, with the step and the reason, when a step cannot act (no
//   such control, no message box), a wait runs out, the body returns before
//   every step ran, or the body still runs a second (of display time) after
//   the last step. A
//   failed run unwinds every loop (WM_QUIT, then destroying the windows left)
//   so the test gets its answer instead of hanging.
// All coordinates are client coordinates of the window named, screen
// coordinates where a name says so.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/display/headless.h"
#include "platform/gdi/dc.h"
#include "platform/user/dialog_api.h"
#include "platform/user/menu_tracking.h"
#include "platform/user/message_box_log.h"

namespace display {

// Modifier keys held around a key press or click.
struct Keys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
inline constexpr Keys kNoKeys{};
inline constexpr Keys kShift{true, false, false};
inline constexpr Keys kCtrl{false, true, false};
inline constexpr Keys kAlt{false, false, true};

class Driver;
using Action = std::function<void(Driver&)>;
using Condition = std::function<bool(Driver&)>;

inline constexpr int kDefaultWaitMs = 5000;

// Steps to run in order; every call returns the script for chaining.
class Script {
public:
    // A left click at the centre of the control (searched by id in the
    // active window and its child dialogs).
    Script& Click(int id, Keys keys = kNoKeys);
    Script& DoubleClick(int id);
    Script& RightClick(int id);
    // A click at a point of any window (a control, a dialog, a popup).
    Script& ClickAt(HWND window, POINT clientPoint, Keys keys = kNoKeys);
    Script& ClickScreen(POINT screenPoint);
    // Key down and up, with the modifiers pressed around it.
    Script& Key(UINT vk, Keys keys = kNoKeys);
    // Characters as a keyboard would send them; '\r', '\t', '\b' and '\x1b'
    // press Enter, Tab, Backspace and Esc.
    Script& Type(std::string text);

    // Waits until the condition holds; fails after timeoutMs of display time.
    Script& WaitFor(std::string what, Condition condition, int timeoutMs = kDefaultWaitMs);
    Script& WaitForMessageBox(int timeoutMs = kDefaultWaitMs);
    Script& WaitForWindow(std::string title, int timeoutMs = kDefaultWaitMs);
    Script& WaitForMenu(int timeoutMs = kDefaultWaitMs);
    // Lets ms of display time pass with the loop running (timers fire).
    Script& Pause(int ms);
    // Waits for a message box and clicks its button (IDOK, IDYES...).
    Script& AnswerMessageBox(int button = IDOK);
    // Waits for a message box, checks its text and style (the MB_ flags it
    // was shown with, e.g. MB_ICONERROR), then answers it.
    Script& ExpectMessageBox(std::string text, UINT style, int button = IDOK);
    // Waits for a popup menu and clicks the item whose text, without '&'
    // and accelerator, is label (in the innermost open menu).
    Script& ChooseMenuItem(std::string label);

    // Any code: checks with EXPECT_*, reads, direct calls; what names the
    // step in failure messages.
    Script& Do(Action action);
    Script& Do(std::string what, Action action);
    // PNG of the active window's back buffer.
    Script& SavePng(std::string path);
    // The desktop's close button on the active window (WM_SYSCOMMAND SC_CLOSE).
    Script& Close();

private:
    friend class Driver;
    struct Step {
        std::string what;
        Action act;            // actions
        Condition condition;   // waits
        int timeoutMs = 0;
    };
    Script& Add(std::string what, Action act);
    std::vector<Step> steps_;
};

struct Outcome {
    INT_PTR result = 0;     // what the body returned
    bool ok = true;
    std::string failure;    // the first failing step and why
    int stepsRun = 0;
};

class Driver {
public:
    // Installs a headless display of the given screen size.
    explicit Driver(RECT screen = HeadlessDisplay::kDefaultScreen);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs body (which runs a modal loop: DoModal, DialogBox, MessageBox)
    // while the script acts on it. Message box history starts empty.
    Outcome Run(const Script& script, const std::function<INT_PTR()>& body);
    // Runs the script on the windows that exist (modeless ones), with a loop
    // of its own that ends when the script has run.
    Outcome Run(const Script& script);
    // Handles every pending message, paint and due timer, then returns.
    void Pump();

    // The window taking input now: the active one, else the frontmost
    // visible enabled top-level window.
    HWND Active() const;
    // A control of the active window or its child dialogs (visible ones
    // first); null when there is none.
    HWND Control(int id) const;
    std::string Text(int id) const;
    std::string Text(HWND window) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    bool Checked(int id) const;
    LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The first visible top-level window with that title; null when none.
    HWND Window(const std::string& title) const;
    // The frontmost visible top-level window of that class (a combo box's
    // list, "#32768" for a menu); null when none.
    HWND Popup(const std::string& className) const;

    // What is on screen: the pixel at a point of any window, read from its
    // top-level window's back buffer (CLR_INVALID outside it).
    COLORREF Pixel(HWND window, POINT clientPoint) const;
    bool SavePng(HWND window, const std::string& path) const;

    // The innermost open message box.
    std::optional<user::MessageBoxRecord> CurrentMessageBox() const;
    // Boxes shown during the current or last run, in order, with answers.
    std::vector<user::MessageBoxRecord> MessageBoxes() const;
    // The innermost open popup menu level.
    std::optional<user::OpenMenuLevel> CurrentMenu() const;

    // Input, at once (queued for the loop, as real input is).
    void Click(HWND window, POINT clientPoint, Keys keys = kNoKeys, UINT button = 1);
    void Click(int id, Keys keys = kNoKeys);
    void Key(UINT vk, Keys keys = kNoKeys);
    void Type(const std::string& text);

    HeadlessDisplay& Display() { return display_; }

    // Makes the running step fail with the reason; the run unwinds.
    void Fail(const std::string& reason);

private:
    struct RunState;
    void Idle();
    bool RunNextStep();
    void Unwind();
    std::string Describe() const;

    HeadlessDisplay display_;
    RunState* run_ = nullptr;
};

}  // namespace display
