// What the dialog manager keeps for each dialog window.
#pragma once

#include "platform/base/wintypes.h"

namespace user {

struct DialogState {
    HFONT font = nullptr;       // what WM_GETFONT answers
    HFONT ownedFont = nullptr;  // made from the template; deleted with the dialog
    SIZE baseUnits{};
    int defId = 0;
    HWND savedFocus = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    // The owner a modal dialog disabled, to enable again when it ends.
    HWND disabledOwner = nullptr;
};

}  // namespace user
