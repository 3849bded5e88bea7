// Per-window records of a control class. A control keeps its state outside
// the window's extra bytes so that subclassing (which replaces the window
// procedure, never the window) cannot disturb it.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/base/wintypes.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/user.h"

namespace stdctl {

template <class State>
class WindowStates {
public:
    State& Create(HWND hwnd) {
        auto& slot = states_[hwnd];
        slot = std::make_unique<State>();
        return *slot;
    }
    // Null for a window whose creation has not reached WM_NCCREATE yet.
    State* Find(HWND hwnd) const {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void Destroy(HWND hwnd) { states_.erase(hwnd); }

    // The window procedure every control shares around its own handler: the
    // record lives from WM_NCCREATE to WM_NCDESTROY (where `release` frees
    // what it holds), and input to a disabled control is dropped unless the
    // control is never disabled in practice (popups, tooltips).
    enum class Input { DropWhenDisabled, AlwaysHandle };
    template <class Handler, class Release>
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Handler handle, Release release,
                     Input input = Input::DropWhenDisabled) {
        if (message == WM_NCCREATE) Create(hwnd);
        State* state = Find(hwnd);
        if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            release(hwnd, *state);
            Destroy(hwnd);
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        if (input == Input::DropWhenDisabled && IsInputMessage(message) && !IsWindowEnabled(hwnd)) return 0;
        return handle(hwnd, *state, message, wParam, lParam);
    }
    template <class Handler>
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, Handler handle,
                     Input input = Input::DropWhenDisabled) {
        return Dispatch(hwnd, message, wParam, lParam, handle, [](HWND, State&) {}, input);
    }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace stdctl
