// What a test (or a display) can see of the popup menu being tracked.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

namespace user {

struct OpenMenuLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;  // the popup showing it
    int highlighted = -1;   // item position, -1 for none
};

// Outermost first; empty when no menu is being tracked.
std::vector<OpenMenuLevel> OpenMenus();

// The item's rectangle in screen coordinates; empty when the window shows
// no menu or the position is outside it.
RECT MenuItemScreenRect(HWND menuWindow, int position);

}  // namespace user
