// Per-window records of a control class. A control keeps its state outside
// the window's extra bytes so that subclassing (which replaces the window
// procedure, never the window) cannot disturb it.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/base/wintypes.h"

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

private:
    std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace stdctl
