// What tests (and the test driver) can see of the standard message box.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace user {

struct MessageBoxRecord {
    HWND window = nullptr;  // the box's dialog while it is open
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT style = 0;  // the MB_ flags it was shown with
    int result = 0;  // the button that closed it, 0 while open
};

// Boxes on screen now, outermost first (a box can open over another).
std::vector<MessageBoxRecord> OpenMessageBoxes();

// Every box shown since the last clear, in the order shown, with its
// result once closed.
std::vector<MessageBoxRecord> MessageBoxHistory();
void ClearMessageBoxHistory();

}  // namespace user
