// The seam on the stand-in: each step becomes a step of the headless
// display's own driver.
#include "platform/display/driver.h"
#include "tests/support/ui_driver.h"

namespace testui {

struct Driver::System {
    display::Driver native;
    Driver* outer = nullptr;
};

namespace {

display::Keys Native(Keys keys) { return {keys.shift, keys.ctrl, keys.alt}; }

}  // namespace

Driver::Driver() : system_(std::make_unique<System>()) { system_->outer = this; }
Driver::~Driver() = default;

Outcome Driver::Run(const Script& script, const std::function<INT_PTR()>& body) {
    display::Script native;
    for (const Script::Step& step : script.Steps()) {
        switch (step.kind) {
        case Script::Kind::Click: native.Click(step.id); break;
        case Script::Kind::Key: native.Key(static_cast<UINT>(step.id), Native(step.keys)); break;
        case Script::Kind::Type: native.Type(step.text); break;
        case Script::Kind::WaitFor: {
            Condition condition = step.condition;
            native.WaitFor(step.what, [this, condition](display::Driver&) { return condition(*this); }, step.timeoutMs);
            break;
        }
        case Script::Kind::Answer: native.AnswerMessageBox(step.id); break;
        case Script::Kind::Expect:
            // Waited for already: the native check and answer alone.
            native.ExpectMessageBox(step.text, step.style, step.id);
            break;
        case Script::Kind::Do: {
            Action action = step.action;
            native.Do(step.what, [this, action](display::Driver&) { action(*this); });
            break;
        }
        }
    }
    display::Outcome outcome = system_->native.Run(native, body);
    return {outcome.result, outcome.ok, outcome.failure};
}

HWND Driver::Active() const { return system_->native.Active(); }
HWND Driver::Control(int id) const { return system_->native.Control(id); }
std::string Driver::Text(int id) const { return system_->native.Text(id); }
std::string Driver::Text(HWND window) const { return system_->native.Text(window); }
bool Driver::Enabled(int id) const { return system_->native.Enabled(id); }
bool Driver::Visible(int id) const { return system_->native.Visible(id); }
LRESULT Driver::Send(int id, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return system_->native.Send(id, msg, wParam, lParam);
}

std::optional<Box> Driver::CurrentMessageBox() const {
    auto box = system_->native.CurrentMessageBox();
    if (!box) return std::nullopt;
    return Box{box->text, box->style};
}

std::vector<Box> Driver::MessageBoxes() const {
    std::vector<Box> boxes;
    for (const auto& box : system_->native.MessageBoxes()) boxes.push_back({box.text, box.style});
    return boxes;
}

void Driver::Click(HWND window, POINT clientPoint) { system_->native.Click(window, clientPoint); }
void Driver::Key(UINT vk, Keys keys) { system_->native.Key(vk, Native(keys)); }

display::Driver& NativeDriver(Driver& driver) { return driver.system().native; }
void Driver::Type(const std::string& text) { system_->native.Type(text); }
void Driver::Fail(const std::string& reason) { system_->native.Fail(reason); }

}  // namespace testui
