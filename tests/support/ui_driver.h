// The seam the behaviour suite drives windows through, so that one test
// source runs on both systems: on the stand-in over its headless display
// driver (ui_driver_standin.cpp), on Win32 with the system's own input and
// windows (ui_driver_win32.cpp: SendInput, message boxes found as the
// #32770 windows they are).
//
//   testui::Driver driver;
//   testui::Script script;
//   script.Click(IDC_SEARCH_DEVICE)
//         .ExpectMessageBox("Upload Complete", MB_OK)
//         .Key(VK_TAB)
//         .Do([](testui::Driver& d) { EXPECT_EQ(d.Text(IDC_PORT), "COM1"); })
//         .Key(VK_ESCAPE);
//   testui::Outcome run = driver.Run(script, [&] { return dlg.DoModal(); });
//   ASSERT_TRUE(run.ok) << run.failure;
//
// As on the stand-in's driver: steps run one at a time when the dialog's
// loop has nothing left to do, a step that opens a modal loop (a click that
// shows a message box) has the following steps run inside it, waits are
// bounded, and a failed run closes every dialog it left so the test gets
// its answer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/user.h"

namespace testui {

struct Keys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};
inline constexpr Keys kNoKeys{};
inline constexpr Keys kShift{true, false, false};

class Driver;
using Action = std::function<void(Driver&)>;
using Condition = std::function<bool(Driver&)>;

inline constexpr int kDefaultWaitMs = 5000;

// What a message box showed: its text and the MB_ flags of its icon and
// buttons.
struct Box {
    std::string text;
    UINT style = 0;
};

class Script {
public:
    // A click of the mouse at the centre of the control (the active window's
    // or one of its child dialogs').
    Script& Click(int id);
    // Key down and up, with the modifiers held around it.
    Script& Key(UINT vk, Keys keys = kNoKeys);
    // Characters as the keyboard types them; '\r', '\t', '\b' and '\x1b'
    // press Enter, Tab, Backspace and Esc.
    Script& Type(std::string text);
    Script& WaitFor(std::string what, Condition condition, int timeoutMs = kDefaultWaitMs);
    Script& WaitForMessageBox(int timeoutMs = kDefaultWaitMs);
    // Waits for a message box and presses one of its buttons.
    Script& AnswerMessageBox(int button = IDOK);
    // Waits for a message box, checks its text and style, then answers OK.
    Script& ExpectMessageBox(std::string text, UINT style, int button = IDOK);
    Script& Do(Action action);
    Script& Do(std::string what, Action action);

    enum class Kind { Click, Key, Type, WaitFor, Answer, Expect, Do };
    struct Step {
        Kind kind = Kind::Do;
        std::string what;
        int id = 0;  // control, button or key
        Keys keys;
        std::string text;
        UINT style = 0;
        int timeoutMs = 0;
        Condition condition;
        Action action;
    };
    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

struct Outcome {
    INT_PTR result = 0;
    bool ok = true;
    std::string failure;
};

class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs body (a modal loop: DoModal) while the script acts on it. The
    // message box history starts empty.
    Outcome Run(const Script& script, const std::function<INT_PTR()>& body);

    // The window taking input now.
    HWND Active() const;
    // A control of the active window or its child dialogs, visible ones
    // first; null when none.
    HWND Control(int id) const;
    std::string Text(int id) const;
    std::string Text(HWND window) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    LRESULT Send(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The innermost open message box.
    std::optional<Box> CurrentMessageBox() const;
    // Boxes shown during the current or last run, in order.
    std::vector<Box> MessageBoxes() const;

    // Input, at once, queued for the loop as real input is: a click of the
    // mouse at a point of a window's client area, keys, characters.
    void Click(HWND window, POINT clientPoint);
    void Key(UINT vk, Keys keys = kNoKeys);
    void Type(const std::string& text);
    // Makes the running step fail; the run unwinds.
    void Fail(const std::string& reason);

    struct System;
    System& system() { return *system_; }

private:
    std::unique_ptr<System> system_;
};

// The dialog control that holds the keyboard focus (the combo box for its
// edit field), in a dialog or a page lent to it; 0 when none.
int FocusedControl();

}  // namespace testui
