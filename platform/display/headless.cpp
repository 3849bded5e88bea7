/*
 * Stands in for a desktop by keeping each native window as a record in a map and time as a plain
 * counter. Calls from the user layer change the records, and Find lets a test read them back.
 * Calls that name a window with no record leave the map as it is. Time moves only through
 * WaitForInput and AdvanceClock, so no run depends on real delays.
 */
#include "platform/display/headless.h"

#include <cstdio>
#include <cstdlib>

namespace display {
namespace {

// A loop with nothing pending and no timer still gets time to pass, so a
// bounded wait of the driver comes to its end.
constexpr std::uint64_t kStallStepMs = 10;

}  // namespace

HeadlessDisplay::HeadlessDisplay(RECT screen) : screen_(screen) { user::SetDisplay(this); }

HeadlessDisplay::~HeadlessDisplay() {
    // A display installed after this one stays in place; only its own registration is taken back.
    if (user::Display() == this) user::SetDisplay(nullptr);
}

const HeadlessDisplay::Native* HeadlessDisplay::Find(HWND hwnd) const {
    auto found = natives_.find(hwnd);
    return found == natives_.end() ? nullptr : &found->second;
}

void HeadlessDisplay::CreateNative(const user::NativeWindowInfo& info) { Native native;
    native.info = info;
    // A handle that is used again gets a fresh record: Hidden, no icons and a present count of 0.
    natives_[info.hwnd] = std::move(native); }

void HeadlessDisplay::DestroyNative(HWND hwnd) {
    natives_.erase(hwnd);
    // Cleared so that Activated and MouseCapture do not name a window that is gone.
    if (activated_ == hwnd) activated_ = nullptr;
    if (capture_ == hwnd) capture_ = nullptr;
}

void HeadlessDisplay::ShowNative(HWND hwnd, user::NativeShow state) {
    auto found = natives_.find(hwnd);
    if (found != natives_.end()) found->second.show = state;
}

void HeadlessDisplay::MoveNative(HWND hwnd, const RECT& screenRect) {
    auto found = natives_.find(hwnd);
    if (found != natives_.end()) found->second.info.screenRect = screenRect;
}

void HeadlessDisplay::SetNativeTitle(HWND hwnd, const std::string& title) {
    auto found = natives_.find(hwnd);
    if (found != natives_.end()) found->second.info.title = title;
}

void HeadlessDisplay::SetNativeIcon(HWND hwnd, HICON big, HICON small) {
    auto found = natives_.find(hwnd);
    if (found == natives_.end()) return;
    found->second.bigIcon = big;
    found->second.smallIcon = small;
}

void HeadlessDisplay::ActivateNative(HWND hwnd) {
    if (natives_.count(hwnd)) activated_ = hwnd;
}

void HeadlessDisplay::Present(HWND hwnd, HBITMAP, const std::vector<RECT>& dirty) {
    auto found = natives_.find(hwnd);
    if (found == natives_.end()) return;
    ++found->second.presents;
    found->second.lastDirty = dirty;
}

void HeadlessDisplay::WaitForInput(int timeoutMs) {
    if (timeoutMs >= 0) {
        now_ += static_cast<std::uint64_t>(timeoutMs);
        return;
    }
    now_ += kStallStepMs;
    // The handler is expected to act; the loop that called then looks for work again.
    if (stall_) {
        stall_();
        return;
    }
    std::fprintf(stderr,
                 "headless display: a message loop waits for input, but no timer is pending and no test "
                 "driver is acting; it would wait for ever\n");
    std::abort();
}

}  // namespace display
