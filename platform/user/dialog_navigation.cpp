// Keyboard navigation in dialogs: IsDialogMessage and the tab and group
// orders.
#include <vector>

#include "platform/user/control_codes.h"
#include "platform/user/dialog_api.h"
#include "platform/user/input.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// The controls of a dialog in tab order; children with
// WS_EX_CONTROLPARENT lend theirs in their place.
void TabItems(Window* w, std::vector<Window*>& out) {
    for (Window* c : w->children) {
        // A container that is shown and enabled is replaced by its own controls, to any depth. A
        // hidden or disabled one stays in the list as a single item, which CanFocus then rejects,
        // so its controls cannot be reached.
        if ((c->exStyle & WS_EX_CONTROLPARENT) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
            TabItems(c, out);
        } else {
            out.push_back(c);
        }
    }
}

std::vector<Window*> TabItems(Window* dlg) {
    std::vector<Window*> items;
    TabItems(dlg, items);
    return items;
}

// Its own state only: a dialog still hidden in WM_INITDIALOG has tab stops.
bool CanFocus(const Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

// The item that is w or holds it (a combo box for its edit field); -1 when
// w is none of the dialog's.
int IndexOf(const std::vector<Window*>& items, Window* w) {
    // Climbs from w through its parents, so the innermost listed window wins.
    for (; w; w = w->parent) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] == w) return static_cast<int>(i);
        }
    }
    return -1;
}

Window* ItemOf(Window* dlg, Window* w) {
    std::vector<Window*> items = TabItems(dlg);
    int at = IndexOf(items, w);
    return at < 0 ? nullptr : items[static_cast<std::size_t>(at)];
}

// With a message, the control can answer for that one key; with null it describes itself in
// general.
LRESULT Code(HWND hwnd, const MSG* msg) {
    return SendMessageA(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Finds the button Enter stands for: the focused control if it is a default push button, otherwise
// the one DM_GETDEFID names, otherwise IDOK. The dialog gets the command even when no control has
// that id.
void PressDefault(HWND dialog) {
    Window* focus = ItemOf(FromHandle(dialog), FromHandle(GetFocus()));
    HWND button = nullptr;
    int id = IDOK;
    if (focus && (Code(focus->handle, nullptr) & DLGC_DEFPUSHBUTTON)) {
        button = focus->handle;
        id = GetDlgCtrlID(button);
    } else {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID) id = LOWORD(static_cast<DWORD_PTR>(def));
        button = GetDlgItem(dialog, id);
    }
    // A disabled default button blocks Enter instead of letting the command through.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Handles a navigation key; false when it is the control's own.
bool NavigationKey(HWND dialog, const MSG* msg) {
    UINT vk = static_cast<UINT>(msg->wParam);
    if (vk != VK_TAB && vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP &&
        vk != VK_DOWN)
        return false;
    LRESULT code = Code(msg->hwnd, msg);
    // The key is left to the control; IsDialogMessageA then dispatches the message as usual.
    if (code & DLGC_WANTMESSAGE) return false;
    switch (vk) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        // A zero lParam makes WM_NEXTDLGCTL read wParam as a direction, where 1 means backwards.
        // GetKeyState is negative while Shift is down.
        SendMessageA(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return false;
        Window* ctl = ItemOf(FromHandle(dialog), FromHandle(msg->hwnd));
        if (!ctl) return true;
        HWND next = GetNextDlgGroupItem(dialog, ctl->handle, (vk == VK_LEFT || vk == VK_UP) ? TRUE : FALSE);
        // GetNextDlgGroupItem hands back the same control when the group has no other to go to;
        // the key is then used up without effect.
        if (next && next != ctl->handle) {
            SetFocus(next);
            // Clicking makes the choice follow the focus in a radio group. The focus change may
            // have destroyed the button, hence the check.
            if (IsWindow(next) && (Code(next, nullptr) & DLGC_RADIOBUTTON)) SendMessageA(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    case VK_RETURN: PressDefault(dialog); return true;
    case VK_ESCAPE:
        // Sent whether or not the dialog has a Cancel button, so its procedure can treat Escape as
        // cancelling.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    default: return false;
    }
}

}  // namespace
}  // namespace user

using user::FromHandle;
using user::Window;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* dlg = FromHandle(dialog);
    if (!dlg) return nullptr;
    std::vector<Window*> items = user::TabItems(dlg);
    int n = static_cast<int>(items.size());
    if (n == 0) return nullptr;
    int start = control ? user::IndexOf(items, FromHandle(control)) : -1;
    int step = previous ? -1 : 1;
    // Without a starting control, i is set so that the first step lands on an end of the list.
    // With five items, going forwards starts at 4 and steps to 0; going backwards starts at 0 and
    // steps to 4.
    int i = start >= 0 ? start : (previous ? 0 : n - 1);
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        Window* c = items[static_cast<std::size_t>(i)];
        // Back at the starting control after a full round; it is considered last, below.
        if (i == start) break;
        if ((c->style & WS_TABSTOP) && user::CanFocus(c)) return c->handle;
    }
    // The starting control is returned only when it is itself a usable tab stop, so a dialog with
    // none gives null.
    if (start >= 0) {
        Window* self = items[static_cast<std::size_t>(start)];
        if ((self->style & WS_TABSTOP) && user::CanFocus(self)) return self->handle;
    }
    return nullptr;
}

// A group runs from an item with WS_GROUP to the next one, and never past
// the controls of one parent.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* dlg = FromHandle(dialog);
    if (!dlg) return nullptr;
    std::vector<Window*> items = user::TabItems(dlg);
    int n = static_cast<int>(items.size());
    int at = user::IndexOf(items, FromHandle(control));
    // A control outside the dialog has no group, so the first item that can take the focus is
    // used.
    if (at < 0) {
        for (Window* c : items) {
            if (user::CanFocus(c)) return c->handle;
        }
        return nullptr;
    }
    auto item = [&](int i) { return items[static_cast<std::size_t>(i)]; };
    Window* parent = item(at)->parent;
    // Walks back to the item that opens the group, then forwards to the one that opens the next.
    // Items first to end - 1 form the group.
    int first = at;
    while (first > 0 && !(item(first)->style & WS_GROUP) && item(first - 1)->parent == parent) --first;
    int end = at + 1;
    while (end < n && !(item(end)->style & WS_GROUP) && item(end)->parent == parent) ++end;
    int size = end - first;
    int step = previous ? -1 : 1;
    int i = at - first;
    // Visits the other members once, wrapping at the ends. In a group of three, going forwards
    // from index 2 tries 0 and then 1.
    for (int k = 1; k < size; ++k) {
        i = (i + step + size) % size;
        Window* c = item(first + i);
        if (user::CanFocus(c)) return c->handle;
    }
    return control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    Window* d = FromHandle(dialog);
    Window* target = msg ? FromHandle(msg->hwnd) : nullptr;
    if (!d || !target || !user::IsDescendant(d, target)) return FALSE;
    // The dialog named handles the keys, as on Win32: a page asked itself
    // keeps Tab among its own controls, and Enter and Esc go to its own
    // commands. The program asks the dialog around the page instead.
    if (msg->message == WM_KEYDOWN && user::NavigationKey(dialog, msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
