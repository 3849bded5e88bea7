// The display in use, the clock timers run by, and the idle hook.
#include <chrono>
#include <thread>

#include "platform/user/display_port.h"
#include "platform/user/internal.h"

namespace user {
namespace {

struct DisplayState {
    DisplayPort* display = nullptr;
    std::function<void()> idle;
};

DisplayState& TheState() {
    static DisplayState s;
    return s;
}

}  // namespace

void SetDisplay(DisplayPort* display) { TheState().display = display; }

DisplayPort* Display() { return TheState().display; }

std::function<void()> SetIdleHook(std::function<void()> hook) {
    auto previous = std::move(TheState().idle);
    TheState().idle = std::move(hook);
    return previous;
}

void RunIdleHook() {
    // A copy: the hook may replace itself, or run a nested loop (a scripted
    // click that opens a modal dialog) that comes back here.
    auto hook = TheState().idle;
    if (hook) hook();
}

std::uint64_t NowMs() {
    if (DisplayPort* d = Display()) return d->NowMs();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WaitForWork(int timeoutMs) {
    if (DisplayPort* d = Display()) {
        d->WaitForInput(timeoutMs);
        return;
    }
    if (timeoutMs != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RECT ScreenRect() {
    if (DisplayPort* d = Display()) return d->ScreenRect();
    return RECT{0, 0, 1280, 1024};
}

}  // namespace user
