// The menus behind HMENU handles, shared by the menu calls, the system menu
// and the tracking loop.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace user::menus {

struct Item {
    UINT flags = 0;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT
    UINT id = 0;     // command id; 0 for separators and submenus
    HMENU submenu = nullptr;
    std::string text;

    bool Separator() const;
    bool Selectable() const;  // neither greyed nor disabled nor a separator
};

struct Menu {
    std::vector<Item> items;
};

// Null for a handle that is not a live menu.
Menu* Find(HMENU menu);

// The position of an item given by command id (searching submenus too, as
// Windows does) or by position; the menu that holds it comes back in
// owner. -1 when there is none.
int Locate(HMENU menu, UINT item, UINT flags, HMENU* owner);

// The mnemonic of an item's text: the character after a single '&',
// lower-cased; 0 when it has none.
char Mnemonic(const std::string& text);

// Whether menu is hwnd's own copy of the system menu.
bool IsSystemMenuOf(HMENU menu, HWND hwnd);

}  // namespace user::menus
