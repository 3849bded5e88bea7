// The dialog window procedure: the dialog procedure first, then the
// dialog manager's defaults, the saved focus and the default push button.
#include "platform/gdi/colors.h"
#include "platform/gdi/draw.h"
#include "platform/user/control_codes.h"
#include "platform/user/dialog_api.h"
#include "platform/user/dialog_state.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/system_api.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_COMPAREITEM = 0x0039;

// Messages whose answer is the dialog procedure's own return value.
bool AnswersDirectly(UINT msg) {
    // For these messages the return value is itself the answer, such as a brush for the colour
    // messages. Others leave their answer in DWLP_MSGRESULT.
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
           msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

LRESULT Code(HWND hwnd) { return SendMessageA(hwnd, WM_GETDLGCODE, 0, 0); }

// Either flag will do: the button counts whether or not it shows as the default just now.
bool IsPushButton(HWND hwnd) { return hwnd && (Code(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)); }

HWND ShownDefault(Window* dlg) {
    // The handles are copied first because a control's answer to WM_GETDLGCODE can run code that
    // changes the list of children.
    std::vector<HWND> children;
    for (Window* c : dlg->children) children.push_back(c->handle);
    for (HWND c : children) {
        if (IsWindow(c) && (Code(c) & DLGC_DEFPUSHBUTTON)) return c;
    }
    return nullptr;
}

// Shows want as the default push button, taking the look from whichever
// button has it now.
void MoveDefault(HWND dialog, HWND want) {
    Window* dlg = FromHandle(dialog);
    if (!dlg) return;
    HWND current = ShownDefault(dlg);
    if (current == want) return;
    // Only the look changes hands; defId stays as it is. When want is null or no push button, the
    // dialog is left without a button shown as default.
    if (current) SendMessageA(current, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (want && IsWindow(want) && IsPushButton(want)) SendMessageA(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

HWND DefaultButton(HWND dialog) {
    Window* dlg = FromHandle(dialog);
    if (!dlg || !dlg->dialog || !dlg->dialog->defId) return nullptr;
    return GetDlgItem(dialog, dlg->dialog->defId);
}

// Gives the child of dlg that is hwnd or contains it, and null when hwnd lies elsewhere.
HWND DirectChild(Window* dlg, HWND hwnd) {
    Window* w = FromHandle(hwnd);
    while (w && w->parent != dlg) w = w->parent;
    return w ? w->handle : nullptr;
}

bool Focusable(Window* dlg, HWND hwnd) {
    Window* w = FromHandle(hwnd);
    // Unlike CanFocus, this asks IsWindowVisible, which also takes the parents into account, so a
    // control in a hidden dialog does not qualify.
    return w && w != dlg && IsDescendant(dlg, w) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// Prefers the saved control and falls back to the first tab stop. With orDialog the dialog takes
// the focus itself when it has no such control; WM_SETFOCUS passes false, since the dialog has the
// focus already.
void RestoreFocus(HWND dialog, bool orDialog) {
    Window* dlg = FromHandle(dialog);
    if (!dlg || !dlg->dialog) return;
    HWND target = dlg->dialog->savedFocus;
    if (!Focusable(dlg, target)) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) {
        SetFocus(target);
    } else if (orDialog) {
        SetFocus(dialog);
    }
}

void SaveFocus(HWND dialog) {
    Window* dlg = FromHandle(dialog);
    Window* focus = FromHandle(GetFocus());
    // Focus outside the dialog, or on the dialog itself, leaves the earlier saved control in
    // place.
    if (dlg && dlg->dialog && focus && focus != dlg && IsDescendant(dlg, focus)) dlg->dialog->savedFocus = focus->handle;
}

// Focus moved by the dialog manager: an edit control has its text selected.
void DialogSetFocus(HWND target, bool selectText) {
    // The range 0 to -1 selects the whole text.
    if (selectText && (Code(target) & DLGC_HASSETSEL)) SendMessageA(target, EM_SETSEL, 0, -1);
    SetFocus(target);
}

// Tabbing into a radio group lands on its checked button.
HWND CheckedInGroup(HWND dialog, HWND radio) {
    if (!(Code(radio) & DLGC_RADIOBUTTON) || SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) return radio;
    HWND h = GetNextDlgGroupItem(dialog, radio, FALSE);
    // Goes round the group until it meets a checked button or comes back to the start. With none
    // checked, the button first reached keeps the focus.
    while (h && h != radio) {
        if ((Code(h) & DLGC_RADIOBUTTON) && SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) return h;
        HWND next = GetNextDlgGroupItem(dialog, h, FALSE);
        if (next == h) break;
        h = next;
    }
    return radio;
}

}  // namespace

// Starts with w itself, so a dialog is its own answer; callers that want the one around it pass
// the parent.
Window* DialogOf(Window* w) {
    for (; w; w = w->parent) {
        if (w->dialog) return w;
    }
    return nullptr;
}

// Climbs from a page through the parents for as long as the child windows lend their controls, so
// that keys pressed in the page move through the outer dialog's tab order.
Window* NavigationRoot(Window* dlg) {
    Window* w = dlg;
    while (w && w->parent && w->IsChild() && (w->exStyle & WS_EX_CONTROLPARENT)) w = w->parent;
    // A chain broken by a window that lends nothing keeps the keys where they are.
    return w && w->dialog ? w : dlg;
}

void DialogFocusChanged(HWND newFocus) {
    Window* f = FromHandle(newFocus);
    if (!f) return;
    // All the dialogs around the control remember it, so whichever is activated next can return to
    // it. Starting at the parent keeps a dialog from being saved as its own focus.
    for (Window* d = DialogOf(f->parent); d; d = DialogOf(d->parent)) d->dialog->savedFocus = newFocus;
    Window* dlg = DialogOf(f->parent);
    // Only direct children affect the default look; an edit field inside a combo box does not.
    if (!dlg || f->parent != dlg) return;
    // A focused push button borrows the default look while defId keeps the real one, which gets
    // the look back when the focus moves to another kind of control.
    if (IsPushButton(newFocus)) {
        MoveDefault(dlg->handle, newFocus);
        return;
    }
    // Inside a page lent to the dialog around it, that dialog's default
    // button is the one Enter presses, so it shows as the default.
    HWND dialog = NavigationRoot(dlg)->handle;
    MoveDefault(dialog, DefaultButton(dialog));
}

// Runs when the dialog procedure returned zero for a message. Before the state is attached,
// messages go straight to DefWindowProcA.
LRESULT DialogDefault(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(dialog);
    if (!w) return 0;
    DialogState* state = w->dialog.get();
    if (!state) return DefWindowProcA(dialog, msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        // Asking for the brush may have run code that destroyed the dialog.
        if (!(w = FromHandle(dialog))) return 0;
        RECT rc = w->ClientRect();
        FillRect(dc, &rc, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    // Only the font in use is replaced; ownedFont still holds the one to delete with the dialog.
    case WM_SETFONT: state->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    // Closing is turned into a Cancel command, so the dialog procedure decides what happens. A
    // disabled Cancel button refuses the close with a beep.
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SaveFocus(dialog);
        } else if (!HIWORD(wParam)) {
            RestoreFocus(dialog, true);
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, false); return 0;
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(dialog);
        return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        // A nonzero low word says wParam is the control to go to; otherwise wParam is a direction,
        // counted from the current focus.
        if (LOWORD(lParam)) {
            target = reinterpret_cast<HWND>(wParam);
        } else {
            HWND from = GetFocus();
            target = GetNextDlgTabItem(dialog, from, wParam ? TRUE : FALSE);
            if (target) target = CheckedInGroup(dialog, target);
        }
        if (target && IsWindow(target)) DialogSetFocus(target, true);
        return 0;
    }
    // DC_HASDEFID in the high word marks a real id. A plain 0 makes PressDefault fall back to
    // IDOK.
    case DM_GETDEFID: return state->defId ? MAKELRESULT(static_cast<WORD>(state->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        state->defId = static_cast<int>(wParam);
        HWND focus = GetFocus();
        // A focused push button directly in the dialog keeps the default look for now;
        // DialogFocusChanged gives it to the new default later.
        if (!(IsPushButton(focus) && DirectChild(w, focus) == focus)) MoveDefault(dialog, DefaultButton(dialog));
        return TRUE;
    }
    default: return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace user

// Offers the message to the dialog procedure first and falls back to DialogDefault when that
// returns zero. The procedure may destroy the dialog, so the handle is checked before it is used
// again.
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(dialog)) return 0;
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    // Cleared beforehand, so a procedure that sets no result returns 0 and not the answer to an
    // earlier message.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc ? proc(dialog, msg, wParam, lParam) : 0;
    if (handled) {
        if (user::AnswersDirectly(msg)) return handled;
        return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
    return user::DialogDefault(dialog, msg, wParam, lParam);
}
