// Menus as data: creation, items and their states.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/user/menu_model.h"
#include "platform/user/user.h"

namespace user::menus {
namespace {

// Stands behind a menu handle: only the address of a tag matters, and its contents are not read.
// FreeMenu must delete it through this same type.
struct MenuTag {
    int unused;
};

// Owns every live menu. The table is built on first use, so calls made during static
// initialisation find it ready. Each Menu sits in its own allocation, so a pointer from Find stays
// valid while other menus come and go, until its own menu is freed.
std::map<HMENU, std::unique_ptr<Menu>>& Table() {
    static std::map<HMENU, std::unique_ptr<Menu>> table;
    return table;
}

HMENU NewMenu() {
    // Each menu gets a distinct address to serve as its handle.
    auto tag = new MenuTag{};
    auto handle = reinterpret_cast<HMENU>(tag);
    Table().emplace(handle, std::make_unique<Menu>());
    return handle;
}

// Frees a menu and all the submenus below it. The entry leaves the table before the recursion
// starts, so a submenu reached a second time, through another item or a cycle, is no longer found
// and the call returns without deleting its tag twice. The local unique_ptr keeps the items alive
// while they are walked.
void FreeMenu(HMENU handle) {
    auto found = Table().find(handle);
    if (found == Table().end()) return;
    std::unique_ptr<Menu> menu = std::move(found->second);
    Table().erase(found);
    delete reinterpret_cast<MenuTag*>(handle);
    for (const Item& item : menu->items)
        if (item.submenu) FreeMenu(item.submenu);
}

// Fills a fresh item for append and insert. Only the state bits are kept; lookup bits such as
// MF_BYPOSITION, which arrive in the same argument, are masked off.
bool MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCSTR text, Item* item) {
    item->flags = flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    // Tested first, so a separator keeps id 0, no submenu and empty text whatever else was passed.
    if (flags & MF_SEPARATOR) return true;
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) return false;  // only text items are drawn here
    if (flags & MF_POPUP) {
        item->submenu = reinterpret_cast<HMENU>(idOrSubmenu);
        // A popup must name a live menu. Its own id stays 0.
        if (!Find(item->submenu)) return false;
    } else {
        item->id = static_cast<UINT>(idOrSubmenu);
    }
    item->text = text ? text : "";
    return true;
}

}  // namespace

bool Item::Separator() const { return (flags & MF_SEPARATOR) != 0; }
bool Item::Selectable() const { return !(flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

Menu* Find(HMENU menu) {
    auto found = Table().find(menu);
    return found == Table().end() ? nullptr : found->second.get();
}

// Walks depth first in item order, so the first match wins. With items [popup holding id 5, item
// id 5], a search for 5 gives position 0 with the submenu as owner. The owner is written only when
// something is found.
int Locate(HMENU handle, UINT item, UINT flags, HMENU* owner) {
    Menu* menu = Find(handle);
    if (!menu) return -1;
    if (flags & MF_BYPOSITION) {
        // Positions refer to this menu alone and do not reach into submenus. The argument is
        // unsigned, so a caller's -1 becomes a huge number and fails here.
        if (item >= menu->items.size()) return -1;
        *owner = handle;
        return static_cast<int>(item);
    }
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const Item& entry = menu->items[i];
        // Popups and separators carry id 0 and are left out, so a search for command 0 can't land
        // on them by accident.
        if (!entry.submenu && !entry.Separator() && entry.id == item) {
            *owner = handle;
            return static_cast<int>(i);
        }
        if (entry.submenu) {
            int inner = Locate(entry.submenu, item, flags, owner);
            if (inner >= 0) return inner;
        }
    }
    return -1;
}

// "Save && &Exit" gives 'e': the doubled '&' is stepped over as a pair, then the single one yields
// 'E', lower-cased. A trailing '&' has nothing after it and is ignored by the loop bound.
char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') { ++i; continue; }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace user::menus

using user::menus::Find;
using user::menus::Item;
using user::menus::Locate;
using user::menus::Menu;

HMENU CreateMenu() { return user::menus::NewMenu(); }
HMENU CreatePopupMenu() { return user::menus::NewMenu(); }

// Submenus go with their parent; RemoveMenu is the way to detach one that should outlive it.
BOOL DestroyMenu(HMENU menu) {
    if (!Find(menu)) return FALSE;
    user::menus::FreeMenu(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    Menu* target = Find(menu);
    Item item;
    // The item is complete before the menu is touched, so a failure leaves the menu as it was.
    if (!target || !user::menus::MakeItem(flags, idOrSubmenu, text, &item)) return FALSE;
    target->items.push_back(std::move(item));
    return TRUE;
}

// Inserts before the item that position names, or appends to the given menu when there is no such
// item, as with MF_BYPOSITION and -1.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCSTR text) {
    Menu* target = Find(menu);
    Item item;
    if (!target || !user::menus::MakeItem(flags, idOrSubmenu, text, &item)) return FALSE;
    HMENU holder = menu;
    int at = Locate(menu, position, flags, &holder);
    // A command id may be found inside a submenu; the new item then goes there, not into the menu
    // passed in.
    Menu* into = at >= 0 ? Find(holder) : target;
    std::size_t index = at >= 0 ? static_cast<std::size_t>(at) : into->items.size();
    into->items.insert(into->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return TRUE;
}

namespace {

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
    HMENU holder = nullptr;
    int at = Locate(menu, position, flags, &holder);
    if (at < 0) return FALSE;
    Menu* from = Find(holder);
    // Read before the erase, which destroys the item and its record of the submenu.
    HMENU submenu = from->items[static_cast<std::size_t>(at)].submenu;
    from->items.erase(from->items.begin() + at);
    if (destroySubmenu && submenu) DestroyMenu(submenu);
    return TRUE;
}

// The pointer goes straight into the holder's item vector, so it lasts only until an item is next
// inserted into or removed from that menu.
Item* ItemAt(HMENU menu, UINT item, UINT flags) {
    HMENU holder = nullptr;
    int at = Locate(menu, item, flags, &holder);
    return at < 0 ? nullptr : &Find(holder)->items[static_cast<std::size_t>(at)];
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

// Returns the previous state (MF_GRAYED / MF_DISABLED bits), -1 for no item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Item* entry = ItemAt(menu, item, flags);
    if (!entry) return -1;
    UINT previous = entry->flags & (MF_GRAYED | MF_DISABLED);
    // One flags argument serves twice: MF_BYPOSITION steers the lookup, the grey and disabled bits
    // become the new state. MF_ENABLED is zero, so passing it clears both.
    entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Item* entry = ItemAt(menu, item, flags);
    if (!entry) return static_cast<DWORD>(-1);
    DWORD previous = entry->flags & MF_CHECKED;
    // MF_UNCHECKED is zero, so only the MF_CHECKED bit of the argument decides.
    entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    Menu* target = Find(menu);
    return target ? static_cast<int>(target->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* target = Find(menu);
    if (!target || position < 0 || static_cast<std::size_t>(position) >= target->items.size())
        return static_cast<UINT>(-1);
    const Item& item = target->items[static_cast<std::size_t>(position)];
    // A popup has no command id and answers -1, like a bad position; a separator answers 0.
    return item.submenu ? static_cast<UINT>(-1) : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Item* entry = ItemAt(menu, item, flags);
    if (!entry) return static_cast<UINT>(-1);
    UINT state = entry->flags & ~MF_POPUP;
    // A popup reports its item count above the low byte: three items and no other state give 0x300
    // | 0x10 = 0x310.
    if (entry->submenu) state |= static_cast<UINT>(GetMenuItemCount(entry->submenu)) << 8 | MF_POPUP;
    return state;
}

// Without a buffer it returns the full length, terminator not counted. Otherwise it copies what
// fits and always terminates: "Close" into 4 bytes gives "Clo" and returns 3.
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    Item* entry = ItemAt(menu, item, flags);
    if (!entry) return 0;
    int length = static_cast<int>(entry->text.size());
    if (!buffer) return length;
    if (size <= 0) return 0;
    int copied = std::min(length, size - 1);
    std::memcpy(buffer, entry->text.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* target = Find(menu);
    if (!target || position < 0 || static_cast<std::size_t>(position) >= target->items.size()) return nullptr;
    // Null as well for an item that opens no submenu.
    return target->items[static_cast<std::size_t>(position)].submenu;
}
