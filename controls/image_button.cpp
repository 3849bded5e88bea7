/*
 * Runs a button that draws itself and adds hover, check, drop-menu and link behaviour to CButton.
 * PreSubclassWindow records the original button type in m_checkMode and m_defaultButton, then
 * switches to BS_OWNERDRAW, so later handlers rely on these two fields and not on the style.
 * Setters store their values and repaint on request. In the flat look a mouse move starts the
 * hover, and EndHover is the common way out for leaving, lost focus, deactivation, disabling and
 * cancelled modes. A click serves one purpose: check, else menu, else link.
 */
#include "controls/image_button.h"

#include <cstring>

#include "platform/user/shell.h"
#include "platform/user/sound.h"

namespace {

constexpr DWORD BUTTON_TYPE_BITS = 0x1F;
// Set in BS_CHECKBOX (2), BS_AUTOCHECKBOX (3) and BS_AUTO3STATE (6), clear in BS_PUSHBUTTON (0)
// and BS_DEFPUSHBUTTON (1). It is also set in BS_OWNERDRAW (0x0B), so it tells something only
// before the style is changed.
constexpr DWORD CHECKBOX_BIT = 0x2;
// Clears the bits that would leave a type other than BS_OWNERDRAW once
// 0x0B is added, and keeps every bit above the type.
constexpr WPARAM STYLE_KEEP_MASK = ~static_cast<WPARAM>(0x14);
// TPM_RETURNCMD hands the chosen command back as the return value and TPM_NONOTIFY keeps the menu
// from notifying its owner, so OnClicked has to post the WM_COMMAND itself.
constexpr UINT DROP_MENU_FLAGS = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
constexpr LPARAM TIP_MAX_WIDTH = 400;
// Four fields of 4 bytes, the layout with 32-bit handles; sizeof would differ where handles take 8
// bytes. The same holds for the 60 below, fifteen fields of 4 bytes.
constexpr DWORD TRACK_MOUSE_EVENT_SIZE = 16;
constexpr DWORD SHELL_EXECUTE_INFO_SIZE = 60;

void Play(const CImageButton::SoundSpec& request) {
    // The null test matters: PlaySoundA with a null name stops the sound that is playing.
    if (request.sound != nullptr) PlaySoundA(request.sound, request.module, request.flags);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImageButton, CButton)
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CImageButton::OnClicked)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_WM_GETDLGCODE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(BM_SETSTYLE, &CImageButton::OnSetStyle)
    ON_MESSAGE(WM_MOUSELEAVE, &CImageButton::OnMouseLeave)
    ON_MESSAGE(BM_SETCHECK, &CImageButton::OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, &CImageButton::OnGetCheck)
END_MESSAGE_MAP()

CImageButton::CImageButton() {
    // FALSE because no images have been handed over yet: the records are set to empty and nothing
    // is destroyed. The calls after it pass FALSE too, as there is no window to repaint.
    ReleaseImages(FALSE);
    SetPressedShift(PRESS_SHIFT_DIAGONAL, FALSE);
    ResetColors(FALSE);
    SetLinkTarget(nullptr);
}

CImageButton::~CImageButton() {
    // The snapshot bitmap has to leave its DC before DeleteObject below can free it.
    if (m_snapDC.GetSafeHdc() != nullptr && m_pSnapOldBitmap != nullptr) {
        m_snapDC.SelectObject(m_pSnapOldBitmap);
    }
    ReleaseImages(TRUE);
    // The button owns its cursor and its menu from the moment they are set, so the caller must not
    // destroy them too.
    if (m_hButtonCursor != nullptr) ::DestroyCursor(m_hButtonCursor);
    if (m_hDropMenu != nullptr) ::DestroyMenu(m_hDropMenu);
    m_snapBitmap.DeleteObject();
    m_snapDC.DeleteDC();
    m_tipCtrl.DestroyWindow();
}

void CImageButton::Repaint() {
    if (GetSafeHwnd() != nullptr) InvalidateRect(nullptr, TRUE);
}

void CImageButton::RepaintIf(BOOL repaint) {
    if (repaint) Repaint();
}

DWORD CImageButton::SetFlatLook(BOOL flat, BOOL repaint) {
    m_flat = flat;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetImageAlignment(BYTE align, BOOL repaint) {
    // Relies on ALIGN_IMAGE_BOTTOM being the highest alignment value; a new one placed after it
    // would be refused here. A refused value leaves the old alignment in place.
    if (align > ALIGN_IMAGE_BOTTOM) return IBR_BAD_ALIGN;
    m_imageAlign = align;
    RepaintIf(repaint);
    return IBR_OK;
}

// Sets how far the content moves while pressed: one pixel right and down, or two straight down. An
// unknown style changes nothing and is reported.
DWORD CImageButton::SetPressedShift(BYTE style, BOOL repaint) {
    if (style == PRESS_SHIFT_DIAGONAL) {
        m_pressShiftX = 1;
        m_pressShiftY = 1;
    } else if (style == PRESS_SHIFT_DOWN) {
        m_pressShiftX = 0;
        m_pressShiftY = 2;
    } else {
        return IBR_BAD_PRESS_STYLE;
    }
    RepaintIf(repaint);
    return IBR_OK;
}

// Without check mode the call is ignored but still returns IBR_OK. Any non-zero value is stored as
// 1.
DWORD CImageButton::SetCheckState(int check, BOOL repaint) {
    if (m_checkMode) {
        m_checked = check != 0;
        RepaintIf(repaint);
    }
    return IBR_OK;
}

int CImageButton::GetCheckState() { return m_checked; }

DWORD CImageButton::ResetColors(BOOL repaint) {
    m_hotBack = ::GetSysColor(COLOR_BTNFACE);
    m_hotText = ::GetSysColor(COLOR_BTNTEXT);
    m_normalBack = ::GetSysColor(COLOR_BTNFACE);
    m_normalText = ::GetSysColor(COLOR_BTNTEXT);
    m_focusBack = ::GetSysColor(COLOR_BTNFACE);
    RepaintIf(repaint);
    return IBR_OK;
}

// Text is single-byte on this platform, so a cut never splits a character.
DWORD CImageButton::SetLinkTarget(LPCSTR target) {
    // Clearing the whole buffer and copying at most its size less one leaves a zero at the end,
    // even when a long target is cut. A null target leaves an empty string, which switches the
    // link off in OnClicked.
    std::memset(m_linkTarget, 0, sizeof(m_linkTarget));
    if (target != nullptr) std::strncpy(m_linkTarget, target, sizeof(m_linkTarget) - 1);
    return IBR_OK;
}

// With destroy set the handles are freed before the records are emptied; without it they are just
// forgotten. Emptying the records also keeps a second call from freeing a handle twice.
void CImageButton::ReleaseImages(BOOL destroy) {
    if (destroy) {
        for (IconImage& icon : m_icons) {
            if (icon.hIcon != nullptr) ::DestroyIcon(icon.hIcon);
        }
        for (BitmapImage& bitmap : m_bitmaps) {
            if (bitmap.hBitmap != nullptr) ::DeleteObject(bitmap.hBitmap);
            if (bitmap.hMask != nullptr) ::DeleteObject(bitmap.hMask);
        }
    }
    for (IconImage& icon : m_icons) icon = IconImage{};
    for (BitmapImage& bitmap : m_bitmaps) bitmap = BitmapImage{};
}

DWORD CImageButton::SetHotColors(COLORREF back, COLORREF text, BOOL repaint) {
    m_hotBack = back;
    m_hotText = text;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetNormalColors(COLORREF back, COLORREF text, BOOL repaint) {
    m_normalBack = back;
    m_normalText = text;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetFocusBackColor(COLORREF back, BOOL repaint) {
    m_focusBack = back;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetFlatOptions(BOOL flatBorder, BOOL focusWhenFlat, BOOL hoverInactive,
                                   BOOL repaint) {
    m_flatBorder = flatBorder;
    m_focusWhenFlat = focusWhenFlat;
    m_hoverInactive = hoverInactive;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetImageMargins(int x, int y, BOOL repaint) {
    m_imageMarginX = x;
    m_imageMarginY = y;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetEmbossDisabledBitmap(BOOL emboss, BOOL repaint) {
    m_embossDisabledBitmap = emboss;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetParentBackground(BOOL seeThrough, BOOL repaint) {
    m_parentBackground = seeThrough;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetButtonCursor(HCURSOR cursor) {
    // The old cursor is destroyed unless the same one is set again; without that comparison the
    // button would keep a destroyed handle.
    if (m_hButtonCursor != nullptr && m_hButtonCursor != cursor) ::DestroyCursor(m_hButtonCursor);
    m_hButtonCursor = cursor;
    return IBR_OK;
}

// Takes over the menu, with the same guard against being given its current one. The owner window
// is just remembered; it receives the WM_COMMAND of the chosen item. A null menu turns the
// drop-down off.
DWORD CImageButton::SetDropMenu(HMENU menu, HWND owner, BOOL repaint) {
    if (m_hDropMenu != nullptr && m_hDropMenu != menu) ::DestroyMenu(m_hDropMenu);
    m_hDropMenu = menu;
    m_hMenuOwner = owner;
    RepaintIf(repaint);
    return IBR_OK;
}

DWORD CImageButton::SetMenuNotify(HWND wnd, UINT message, LPARAM param) {
    // This window gets the message right before the menu opens, with the submenu in wParam, and
    // can still adjust the items then.
    m_menuNotifyWnd = wnd;
    m_menuNotifyMsg = message;
    m_menuNotifyParam = param;
    return IBR_OK;
}

DWORD CImageButton::SetHoverSound(LPCSTR sound, HMODULE module, DWORD flags) {
    m_hoverSound = SoundSpec{sound, module, flags};
    return IBR_OK;
}

DWORD CImageButton::SetClickSound(LPCSTR sound, HMODULE module, DWORD flags) {
    m_clickSound = SoundSpec{sound, module, flags};
    return IBR_OK;
}

void CImageButton::PreSubclassWindow() {
    // Read before ModifyStyle, since the original type is gone afterwards: BS_AUTOCHECKBOX (3)
    // gives check mode, BS_DEFPUSHBUTTON (1) the default button.
    DWORD style = GetStyle() & 0xFF;
    if (style & CHECKBOX_BIT) m_checkMode = TRUE;
    if ((style & BUTTON_TYPE_BITS) == BS_DEFPUSHBUTTON) m_defaultButton = TRUE;
    ModifyStyle(BUTTON_TYPE_BITS, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg) {
    // The tip window must exist before the message is relayed to it; it learns of mouse movement
    // over the button through these relayed messages.
    EnsureToolTip();
    ::SendMessageA(m_tipCtrl.GetSafeHwnd(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    // The second press of a fast pair arrives as a double-click. Turned into a plain press it
    // counts as another click, so quick clicking toggles a check button each time.
    if (pMsg->message == WM_LBUTTONDBLCLK) pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

// Creates the tip window at the first message and returns at once later on. The tip starts
// inactive; the maximum width lets long text wrap over several lines.
void CImageButton::EnsureToolTip() {
    if (m_tipCtrl.GetSafeHwnd() != nullptr) return;
    m_tipCtrl.Create(this, 0);
    ::SendMessageA(m_tipCtrl.GetSafeHwnd(), TTM_ACTIVATE, FALSE, 0);
    ::SendMessageA(m_tipCtrl.GetSafeHwnd(), TTM_SETMAXTIPWIDTH, 0, TIP_MAX_WIDTH);
}

// Does nothing unless a hover is on, so the several handlers that call it can do so freely without
// causing extra repaints.
void CImageButton::EndHover() {
    if (m_flat && m_hover) {
        m_hover = FALSE;
        Repaint();
    }
}

void CImageButton::DropSnapshot() {
    if (m_snapDC.GetSafeHdc() != nullptr && m_pSnapOldBitmap != nullptr) {
        m_snapDC.SelectObject(m_pSnapOldBitmap);
    }
    // Cleared so that the destructor does not select the old bitmap into a DC that has been
    // deleted.
    m_pSnapOldBitmap = nullptr;
    m_snapDC.DeleteDC();
    m_snapBitmap.DeleteObject();
}

BOOL CImageButton::OnSetCursor(CWnd*, UINT, UINT) {
    if (m_hButtonCursor != nullptr) {
        ::SetCursor(m_hButtonCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CImageButton::OnKillFocus(CWnd*) {
    Default();
    EndHover();
}

void CImageButton::OnMouseMove(UINT nFlags, CPoint point) {
    Default();
    // WindowFromPoint expects screen coordinates, while the message brings client ones.
    ClientToScreen(&point);
    CWnd* under = CWnd::WindowFromPoint(point);
    // With the left button held down a hover is not started, so dragging across the button from
    // elsewhere does not light it up. A hover already on goes past this test and can still end
    // below.
    if ((nFlags & MK_LBUTTON) && !m_hover) return;
    if (!m_flat) return;
    // GetActiveWindow gives null when no window of this thread is active, which prevents the
    // hover. With m_hoverInactive the button's own handle stands in, and the null test below
    // passes.
    HWND active = m_hoverInactive ? m_hWnd : ::GetActiveWindow();
    if (under != nullptr && under->GetSafeHwnd() == m_hWnd && active != nullptr) {
        // Further moves inside the button stop here, so the sound plays once for each entry.
        if (m_hover) return;
        m_hover = TRUE;
        Repaint();
        Play(m_hoverSound);
        TRACKMOUSEEVENT track{};
        track.cbSize = TRACK_MOUSE_EVENT_SIZE;
        // A leave request is used up by one WM_MOUSELEAVE, so it is made anew whenever a hover
        // starts.
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::_TrackMouseEvent(&track);
        return;
    }
    EndHover();
}

void CImageButton::OnSysColorChange() {
    CButton::OnSysColorChange();
    // The snapshot was taken with the old colours and must not be used again.
    DropSnapshot();
    // Colours set by the caller are replaced by the new system colours too; a caller who wants its
    // own back has to set them again.
    ResetColors(TRUE);
}

// Returning FALSE lets the parent receive BN_CLICKED as well. In check mode the toggle is the
// whole effect, and a menu, if set, comes before the link.
BOOL CImageButton::OnClicked() {
    SetFocus();
    Play(m_clickSound);
    if (m_checkMode) {
        m_checked = m_checked ? 0 : 1;
        Repaint();
        return FALSE;
    }
    if (m_hDropMenu != nullptr) {
        CRect window;
        GetWindowRect(&window);
        // Stays set while the menu is up, since TrackPopupMenuEx returns after it has closed. Both
        // changes ask for a repaint, so the button can look different meanwhile.
        m_menuOpen = TRUE;
        Repaint();
        // The menu is a container: what pops up is its first submenu, so a menu bar resource with
        // one entry fits.
        HMENU submenu = ::GetSubMenu(m_hDropMenu, 0);
        if (m_menuNotifyWnd != nullptr) {
            ::SendMessageA(m_menuNotifyWnd, m_menuNotifyMsg, reinterpret_cast<WPARAM>(submenu),
                           m_menuNotifyParam);
        }
        UINT command = static_cast<UINT>(::TrackPopupMenuEx(
            submenu, DROP_MENU_FLAGS, window.left, window.bottom, m_hMenuOwner, nullptr));
        m_menuOpen = FALSE;
        Repaint();
        // Zero means the menu was closed without a choice. The command is posted, not sent, so it
        // runs after this click has been dealt with; the zero high word marks it as coming from a
        // menu.
        if (command != 0) ::PostMessageA(m_hMenuOwner, WM_COMMAND, command & 0xFFFF, 0);
        return FALSE;
    }
    if (m_linkTarget[0] != '\0') {
        SHELLEXECUTEINFOA info{};
        info.cbSize = SHELL_EXECUTE_INFO_SIZE;
        // Keeps the shell from showing an error box when the target cannot be opened.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = "open";
        info.lpFile = m_linkTarget;
        info.nShow = SW_SHOWMAXIMIZED;
        ::ShellExecuteExA(&info);
    }
    return FALSE;
}

void CImageButton::OnActivate(UINT nState, CWnd*, BOOL) {
    Default();
    if (nState == WA_INACTIVE) EndHover();
}

void CImageButton::OnEnable(BOOL bEnable) {
    Default();
    if (bEnable) return;
    CWnd* parent = GetParent();
    if (parent != nullptr) {
        // A disabled window gets no keyboard input, so the focus goes to the next tab stop, or to
        // the parent if there is none.
        CWnd* next = parent->GetNextDlgTabItem(this, FALSE);
        (next != nullptr ? next : parent)->SetFocus();
    }
    EndHover();
}

void CImageButton::OnCancelMode() {
    Default();
    EndHover();
}

UINT CImageButton::OnGetDlgCode() {
    UINT code = static_cast<UINT>(Default());
    // The dialog manager asks this way which button is the default. The owner-draw style cannot
    // tell, so the answer comes from m_defaultButton.
    return code | (m_defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

HBRUSH CImageButton::CtlColor(CDC*, UINT) {
    // A null brush paints nothing, so the background is not wiped before the button draws itself.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    DWORD type = static_cast<DWORD>(wParam) & BUTTON_TYPE_BITS;
    // The dialog manager sends BM_SETSTYLE as the default moves between buttons. Other types leave
    // the flag as it was.
    if (type == BS_DEFPUSHBUTTON) {
        m_defaultButton = TRUE;
    } else if (type == BS_PUSHBUTTON) {
        m_defaultButton = FALSE;
    }
    // Whatever type was asked for, the button stays owner-drawn: BS_DEFPUSHBUTTON (1) and
    // BS_RADIOBUTTON (4) both end as 0x0B, since the mask clears the 4 and the OR adds the rest.
    return DefWindowProc(BM_SETSTYLE, (wParam & STYLE_KEEP_MASK) | BS_OWNERDRAW, lParam);
}

LRESULT CImageButton::OnMouseLeave(WPARAM, LPARAM) {
    EndHover();
    return 0;
}

LRESULT CImageButton::OnSetCheck(WPARAM wParam, LPARAM) {
    // The indeterminate state (2) counts as checked, as m_checked holds just 0 or 1. Outside check
    // mode SetCheckState drops the request.
    SetCheckState(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
    return 0;
}

LRESULT CImageButton::OnGetCheck(WPARAM, LPARAM) { return GetCheckState(); }
