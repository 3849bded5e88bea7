// Creating dialogs from templates, the modal loop and EndDialog.
#include <cstdio>

#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog_api.h"
#include "platform/user/dialog_state.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/internal.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

constexpr int kDefaultCharset = 1;

// The negative height asks CreateFontA for a character height rather than a cell height. At 96
// dots per inch an 8 point font becomes MulDiv(8, 96, 72) = 11, passed as -11. The caller owns the
// font returned.
HFONT TemplateFont(const DialogTemplate& t) {
    return CreateFontA(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, kDefaultCharset, 0, 0, 0, 0,
                       t.fontFace.c_str());
}

// Top-level dialogs at (0, 0) are centred on their owner, or on the screen.
POINT TopLevelPosition(const DialogTemplate& t, HWND owner, SIZE size, SIZE base) {
    // A position counts when either coordinate is set, or when DS_ABSALIGN makes even (0, 0)
    // deliberate. With base units of 6 by 13, (10, 16) becomes 15 by 26 pixels.
    if (t.x != 0 || t.y != 0 || (t.style & DS_ABSALIGN)) {
        POINT p{MulDiv(t.x, base.cx, 4), MulDiv(t.y, base.cy, 8)};
        // The template's position is relative to the owner's client area unless DS_ABSALIGN makes
        // it a screen position.
        if (owner && !(t.style & DS_ABSALIGN)) ClientToScreen(owner, &p);
        return p;
    }
    RECT area = ScreenRect();
    if (owner) GetWindowRect(owner, &area);
    // Half the spare room goes on the near side: a 300 pixel wide dialog on an area from 0 to 1280
    // starts at 490. A dialog larger than the area starts before its edge.
    return POINT{area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2};
}

// Builds the window hidden, attaches its state, adds the controls, sends WM_INITDIALOG, and only
// then shows it if it is modeless. Messages sent on the way can run code that destroys the dialog,
// so handles are checked again between steps. Returns null when the dialog could not be made or
// did not survive.
HWND CreateFromTemplate(HINSTANCE module, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal) {
    if (!t) return nullptr;
    bool child = (t->style & WS_CHILD) != 0;
    if (child && !IsWindow(parent)) return nullptr;
    // Without DS_SETFONT the font stays null; the base units then come from the system font and no
    // WM_SETFONT is sent.
    HFONT font = (t->style & DS_SETFONT) ? TemplateFont(*t) : nullptr;
    SIZE base = FontBaseUnits(font);
    SIZE size{MulDiv(t->cx, base.cx, 4), MulDiv(t->cy, base.cy, 8)};
    POINT at = child ? POINT{MulDiv(t->x, base.cx, 4), MulDiv(t->y, base.cy, 8)}
                     : TopLevelPosition(*t, parent ? GetAncestor(parent, GA_ROOT) : nullptr, size, base);
    HWND owner = child ? parent : (parent ? GetAncestor(parent, GA_ROOT) : nullptr);
    // Visibility is held back until the controls exist and WM_INITDIALOG has run. The template's
    // own style still tells later whether to show the dialog.
    DWORD style = t->style & ~WS_VISIBLE;
    DWORD exStyle = t->exStyle;
    // A dialog made to sit inside another one, as a page does, has no frame
    // of its own and takes part in the outer dialog's keyboard navigation.
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    HWND dlg = CreateWindowExA(exStyle, "#32770", t->caption.c_str(), style, at.x, at.y, size.cx, size.cy, owner,
                               nullptr, module, nullptr);
    if (!dlg) {
        // No state owns the font yet. Once ownedFont is set below, ReleaseDialogState is what
        // deletes it.
        if (font) DeleteObject(font);
        return nullptr;
    }
    Window* w = FromHandle(dlg);
    // Messages sent while the window was being created found neither this state nor the dialog
    // procedure, which is stored a few lines down.
    w->dialog = std::make_unique<DialogState>();
    w->dialog->font = font;
    w->dialog->ownedFont = font;
    w->dialog->baseUnits = base;
    w->dialog->modal = modal;
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const DialogItemTemplate& item : t->items) {
        if (!IsWindow(dlg)) return nullptr;
        LPCSTR name = item.imageId ? MAKEINTRESOURCEA(item.imageId) : item.text.c_str();
        HWND ctl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), name,
                                   item.style | WS_CHILD | WS_VISIBLE, MulDiv(item.x, base.cx, 4),
                                   MulDiv(item.y, base.cy, 8), MulDiv(item.cx, base.cx, 4), MulDiv(item.cy, base.cy, 8),
                                   dlg, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), module, nullptr);
        if (!ctl) {
            std::fprintf(stderr, "dialog: cannot create control %u of class \"%s\"\n", item.id, item.className.c_str());
            DestroyWindow(dlg);
            return nullptr;
        }
        if (font) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The control's messages may have destroyed the dialog, so it is looked up again. The
        // first control that reports itself as a default push button sets defId, unless an id is
        // already there.
        Window* d = FromHandle(dlg);
        if (d && d->dialog && d->dialog->defId == 0 && (SendMessageA(ctl, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            d->dialog->defId = item.id;
    }
    if (!IsWindow(dlg)) return nullptr;
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    // A nonzero answer asks the dialog manager to place the focus; zero means the procedure has
    // dealt with it.
    LRESULT setFocus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!(w = FromHandle(dlg))) return nullptr;
    if (setFocus && first && IsWindow(first)) {
        // Only remembered here: a top-level dialog gives this control the focus when it is
        // activated, through RestoreFocus.
        w->dialog->savedFocus = first;
        // A child dialog takes the focus only when it shows in the active window.
        if (child && (t->style & WS_VISIBLE) && GetActiveWindow() == GetAncestor(dlg, GA_ROOT)) SetFocus(first);
    }
    // EndDialog may already have been called in WM_INITDIALOG, and then the dialog must not flash
    // up. A modal one is shown by RunModal, after its owner is disabled.
    if (!modal && (t->style & WS_VISIBLE) && (w = FromHandle(dlg)) && !w->dialog->ended)
        ShowWindow(dlg, child ? SW_SHOW : SW_SHOWNORMAL);
    return IsWindow(dlg) ? dlg : nullptr;
}

// Runs a nested message loop until EndDialog marks the dialog as ended, then destroys it and
// returns the stored result. Returns -1 when the dialog cannot be created or is destroyed inside
// the loop.
INT_PTR RunModal(HINSTANCE module, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param) {
    if (!t) return -1;
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    HWND dlg = CreateFromTemplate(module, t, owner, proc, param, true);
    if (!dlg) return -1;
    Window* w = FromHandle(dlg);
    // An owner that is already disabled, say by an outer modal dialog, is not recorded, so ending
    // this dialog does not enable it too early.
    if (owner && IsWindowEnabled(owner) && !w->dialog->ended) {
        CancelModes();
        EnableWindow(owner, FALSE);
        if ((w = FromHandle(dlg))) w->dialog->disabledOwner = owner;
    }
    if ((w = FromHandle(dlg)) && !w->dialog->ended) ShowWindow(dlg, SW_SHOWNORMAL);
    MSG msg;
    // The window is looked up on each turn because a dispatched message may have destroyed it.
    while ((w = FromHandle(dlg)) && !w->dialog->ended) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // Leave the quit for the loop outside, as Windows does.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    INT_PTR result = -1;
    if ((w = FromHandle(dlg))) {
        result = w->dialog->result;
        // EndDialog has normally cleared this already; it is still set when a quit message broke
        // the loop. The owner is enabled before the dialog is destroyed, so that it can be
        // activated.
        if (HWND disabled = w->dialog->disabledOwner) {
            w->dialog->disabledOwner = nullptr;
            EnableWindow(disabled, TRUE);
        }
        DestroyWindow(dlg);
    }
    return result;
}

}  // namespace

// Covers a dialog destroyed without EndDialog: its owner is enabled here. Clearing disabledOwner
// first keeps the owner from being enabled a second time if the call leads back here.
void ReleaseDialogState(Window* w) {
    if (!w->dialog) return;
    if (HWND disabled = w->dialog->disabledOwner) {
        w->dialog->disabledOwner = nullptr;
        EnableWindow(disabled, TRUE);
    }
    if (w->dialog->ownedFont) DeleteObject(w->dialog->ownedFont);
    w->dialog.reset();
}

}  // namespace user

HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    return user::CreateFromTemplate(module, user::FindDialogTemplate(templateName), parent, proc, initParam, false);
}

HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc, LPARAM initParam) {
    return user::CreateFromTemplate(module, tmpl, parent, proc, initParam, false);
}

INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
    return user::RunModal(module, user::FindDialogTemplate(templateName), parent, proc, initParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc, LPARAM initParam) {
    return user::RunModal(module, tmpl, parent, proc, initParam);
}

// Does not destroy the window. It records the result, enables the owner and hides the dialog;
// RunModal's loop then sees the flag and destroys it. A modeless dialog just stays hidden until
// its creator destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    user::Window* w = user::FromHandle(dialog);
    if (!w || !w->dialog) return FALSE;
    w->dialog->ended = true;
    w->dialog->result = result;
    // The owner comes back before the dialog goes, so activation returns to it.
    if (HWND disabled = w->dialog->disabledOwner) {
        w->dialog->disabledOwner = nullptr;
        EnableWindow(disabled, TRUE);
    }
    if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop that is waiting for input.
    if (IsWindow(dialog)) PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}
