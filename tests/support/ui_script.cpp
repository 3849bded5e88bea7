// The script's steps, the same on both systems; each system's driver runs them.
#include "tests/support/ui_driver.h"

#include <utility>

#include "platform/user/user.h"

namespace testui {
namespace {

Script::Step MakeStep(Script::Kind kind, std::string what, int id = 0) {
    Script::Step step;
    step.kind = kind;
    step.what = std::move(what);
    step.id = id;
    return step;
}

}  // namespace

Script& Script::Click(int id) {
    steps_.push_back(MakeStep(Kind::Click, "click control " + std::to_string(id), id));
    return *this;
}

Script& Script::Key(UINT vk, Keys keys) {
    Step step = MakeStep(Kind::Key, "key " + std::to_string(vk), static_cast<int>(vk));
    step.keys = keys;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::Type(std::string text) {
    Step step = MakeStep(Kind::Type, "type '" + text + "'");
    step.text = std::move(text);
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::WaitFor(std::string what, Condition condition, int timeoutMs) {
    Step step = MakeStep(Kind::WaitFor, "wait for " + what);
    step.condition = std::move(condition);
    step.timeoutMs = timeoutMs;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::WaitForMessageBox(int timeoutMs) {
    return WaitFor("a message box", [](Driver& d) { return d.CurrentMessageBox().has_value(); }, timeoutMs);
}

Script& Script::AnswerMessageBox(int button) {
    WaitForMessageBox();
    steps_.push_back(MakeStep(Kind::Answer, "answer the message box with " + std::to_string(button), button));
    return *this;
}

Script& Script::ExpectMessageBox(std::string text, UINT style, int button) {
    WaitForMessageBox();
    Step step = MakeStep(Kind::Expect, "expect the message box '" + text + "'", button);
    step.text = std::move(text);
    step.style = style;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::Do(Action action) { return Do("a step of the test", std::move(action)); }

Script& Script::Do(std::string what, Action action) {
    Step step = MakeStep(Kind::Do, std::move(what));
    step.action = std::move(action);
    steps_.push_back(std::move(step));
    return *this;
}

int FocusedControl() {
    for (HWND w = ::GetFocus(); w; w = ::GetParent(w)) {
        HWND parent = ::GetParent(w);
        char cls[16] = {};
        if (parent) ::GetClassNameA(parent, cls, sizeof cls);
        if (std::string(cls) == "#32770") return ::GetDlgCtrlID(w);
    }
    return 0;
}

}  // namespace testui
