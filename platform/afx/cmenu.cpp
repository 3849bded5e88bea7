/*
 * Ties menu handles to CMenu objects through one process-wide map, and passes the menu operations
 * on to the system with the stored handle. Attach enters an object as the permanent owner of a
 * handle and Detach takes it out again; the create and destroy calls go through these two.
 * FromHandle answers the permanent owner if there is one and otherwise a temporary wrapper. The
 * destructor destroys a menu only when the map names this very object as its owner.
 */
#include "platform/afx/cmenu.h"

#include "platform/afx/cwnd.h"
#include "platform/afx/handle_map.h"

namespace {

// Never destroyed, as the window map.
afx::HandleMap<HMENU, CMenu>& MenuMap() {
    // A CMenu with static lifetime still looks itself up here when it is destructed at exit, so
    // the map has to outlive it.
    static auto* map = new afx::HandleMap<HMENU, CMenu>;
    return *map;
}

}  // namespace

CMenu::~CMenu() {
    // A temporary wrapper has a handle but no permanent entry, so its end leaves the menu alone.
    // Detach runs before the menu goes, so no entry is left under a handle value the system may
    // hand out again.
    if (m_hMenu && MenuMap().LookupPermanent(m_hMenu) == this) ::DestroyMenu(Detach());
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (!hMenu) return nullptr;
    if (CMenu* menu = MenuMap().LookupPermanent(hMenu)) return menu;
    return MenuMap().Temporary(hMenu, [hMenu] {
        auto menu = std::make_unique<CMenu>();
        // Set directly, because Attach would register the wrapper as owner and its destructor
        // would then destroy someone else's menu.
        menu->m_hMenu = hMenu;
        return menu;
    });
}

void CMenu::DeleteTempMap() {
    MenuMap().Sweep([](HMENU hMenu) { return !::IsMenu(hMenu); });
}

BOOL CMenu::Attach(HMENU hMenu) {
    // Two permanent owners would both destroy the menu, so a handle gets one at most. The null
    // test also turns a failed system call in CreateMenu or CreatePopupMenu into FALSE.
    if (!hMenu || m_hMenu || MenuMap().LookupPermanent(hMenu)) return FALSE;
    m_hMenu = hMenu;
    MenuMap().SetPermanent(hMenu, this);
    return TRUE;
}

// Ownership passes to the caller, who must destroy the menu or attach it elsewhere.
HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (menu) MenuMap().RemovePermanent(menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Unlike the destructor, this does not ask who owns the handle: called on a wrapper from
    // FromHandle, it destroys the menu too.
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // The system answers -1 for an item that does not exist, which arrives here as 0xFFFFFFFF.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // Text beyond 255 characters is cut. The zeroed buffer makes rString empty when the call
    // fails.
    char buffer[256] = {};
    const int length = ::GetMenuStringA(m_hMenu, nIDItem, buffer, sizeof buffer, nFlags);
    rString = buffer;
    return length;
}
// Null when the item opens no submenu. A submenu without an owner of its own comes back as a
// wrapper and still belongs to its parent menu.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT nFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
    return ::TrackPopupMenuEx(m_hMenu, nFlags, x, y, pWnd ? pWnd->m_hWnd : nullptr, lptpm);
}
