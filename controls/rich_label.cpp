/*
 * Gives a static control its own colours, font effects, blinking and clickable links. The public
 * setters return the label itself so that calls can be chained; those that change the look store
 * the new value and redraw through RedrawWithParent. Font setters edit m_logFont, from which
 * RebuildFont makes m_font anew, so the description and not the font object is what counts. A
 * timer flips m_blinkPhase for blinking, and a click either notifies the parent or opens the link.
 */
#include "controls/rich_label.h"

#include <cstring>

#include "platform/user/shell.h"

namespace {

// RDW_UPDATENOW has the label painted before the call returns, without waiting for the message
// queue.
constexpr UINT REDRAW_NOW = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

BEGIN_MESSAGE_MAP(CRichLabel, CStatic)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CRichLabel::CRichLabel()
    : m_foreColor(::GetSysColor(COLOR_WINDOWTEXT)),
      m_reliefColor(RGB(255, 255, 255)),
      m_defaultBrush(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE))),
      m_backBrush(nullptr),
      m_logFont{},
      m_blinkPhase(FALSE),
      m_timerStarted(FALSE),
      m_linkMode(LINK_NONE),
      m_transparent(FALSE),
      m_relief(FALSE),
      m_notifyParent(FALSE),
      m_rotated(FALSE),
      m_blinkMode(BLINK_NONE),
      m_cursor(nullptr),
      m_reliefLowerRight(FALSE),
      m_gradient(FALSE),
      m_backLast(0),
      m_backFirst(0) {}

// m_cursor is not destroyed here, so it stays the property of whoever passed it to
// SetControlCursor.
CRichLabel::~CRichLabel() {
    m_font.DeleteObject();
    ::DeleteObject(m_defaultBrush);
    if (m_backBrush != nullptr) ::DeleteObject(m_backBrush);
}

// Starts m_logFont from the font the control already has. This overwrites the whole description,
// so font setters take lasting effect only after the window is attached.
void CRichLabel::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
    // WM_GETFONT answers null when the control uses the system font.
    if (font == nullptr) font = ::GetStockObject(SYSTEM_FONT);
    ::GetObjectA(font, sizeof(m_logFont), &m_logFont);
    RebuildFont();
}

BOOL CRichLabel::PreCreateWindow(CREATESTRUCT& cs) { return CStatic::PreCreateWindow(cs); }

// The old font has to go first, because a CFont must be empty before a new one is created in it.
void CRichLabel::RebuildFont() {
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
}

// Redraws the label, then the parent's area under it. The rectangle is in screen coordinates until
// ScreenToClient maps it for the parent. Without a window it does nothing, which lets setters be
// called early.
void CRichLabel::RedrawWithParent() {
    if (GetSafeHwnd() == nullptr) return;
    CRect rect;
    GetWindowRect(&rect);
    RedrawWindow(nullptr, nullptr, REDRAW_NOW);
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    parent->ScreenToClient(&rect);
    parent->InvalidateRect(&rect, TRUE);
    parent->UpdateWindow();
}

CRichLabel& CRichLabel::SetBackground(COLORREF clrFirst, COLORREF clrLast, BOOL bGradient) {
    m_backLast = clrLast;
    m_backFirst = clrFirst;
    m_gradient = bGradient;
    // Setting the pointer to null matters for a gradient, which creates no new brush: the
    // destructor would otherwise delete the old one again.
    if (m_backBrush != nullptr) {
        ::DeleteObject(m_backBrush);
        m_backBrush = nullptr;
    }
    if (!bGradient) m_backBrush = ::CreateSolidBrush(clrFirst);
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetForeColor(COLORREF clr) {
    m_foreColor = clr;
    RedrawWithParent();
    return *this;
}

// Without a window the text is dropped, not kept for later.
CRichLabel& CRichLabel::SetCaption(const CString& text) {
    if (GetSafeHwnd() != nullptr) {
        SetWindowText(text);
        RedrawWithParent();
    }
    return *this;
}

// Switching bold off sets FW_NORMAL, whatever weight the font had before.
CRichLabel& CRichLabel::SetBold(BOOL bBold) {
    m_logFont.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetFaceName(const CString& face, BYTE nCharSet) {
    m_logFont.lfCharSet = nCharSet;
    // Clearing the array and copying one character less than its size keeps the name terminated;
    // longer names are cut to 31 characters.
    std::memset(m_logFont.lfFaceName, 0, sizeof(m_logFont.lfFaceName));
    std::strncpy(m_logFont.lfFaceName, face, sizeof(m_logFont.lfFaceName) - 1);
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetUnderline(BOOL b) {
    // Just the low byte is kept, so pass TRUE or FALSE: a value of 256 would count as off.
    m_logFont.lfUnderline = LOBYTE(static_cast<DWORD>(b));
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetItalic(BOOL b) {
    m_logFont.lfItalic = LOBYTE(static_cast<DWORD>(b));
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetPointSize(int nPoints) {
    // A temporary font turns points into a logical height for the screen. CreatePointFont wants
    // tenths of a point, so 12 becomes 120, which gives a height of -16 at 96 dpi. Copying just
    // height and width leaves weight, angle and effects alone.
    CFont sized;
    sized.CreatePointFont(nPoints * 10, m_logFont.lfFaceName, nullptr);
    LOGFONT lf{};
    sized.GetLogFont(&lf);
    m_logFont.lfHeight = lf.lfHeight;
    m_logFont.lfWidth = lf.lfWidth;
    RebuildFont();
    RedrawWithParent();
    sized.DeleteObject();
    return *this;
}

CRichLabel& CRichLabel::SetStaticEdge(BOOL b) {
    if (GetSafeHwnd() != nullptr) {
        if (b) {
            // SWP_FRAMECHANGED makes Windows recalculate the frame; without it the changed edge
            // might not appear.
            ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
        } else {
            ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
        }
    }
    return *this;
}

CRichLabel& CRichLabel::ShowBorder(BOOL b) {
    if (GetSafeHwnd() != nullptr) {
        if (b) {
            ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        } else {
            ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        }
    }
    return *this;
}

// Switching the mode off takes the see-through style away again, so the
// window is treated as opaque once more.
CRichLabel& CRichLabel::SetTransparentMode(BOOL b) {
    m_transparent = b;
    if (GetSafeHwnd() != nullptr) {
        if (b) {
            ModifyStyleEx(0, WS_EX_TRANSPARENT);
        } else {
            ModifyStyleEx(WS_EX_TRANSPARENT, 0);
        }
    }
    RedrawWithParent();
    return *this;
}

// Text and background share one timer and one mode, so the later call replaces the earlier.
// Without a window the mode is stored but no timer runs.
void CRichLabel::StartBlink(int mode) {
    m_blinkPhase = FALSE;
    m_blinkMode = mode;
    if (GetSafeHwnd() == nullptr) return;
    m_timerStarted = TRUE;
    SetTimer(BLINK_TIMER_ID, BLINK_INTERVAL_MS, nullptr);
}

CRichLabel& CRichLabel::BlinkText(BOOL bOn) {
    if (m_timerStarted) KillTimer(BLINK_TIMER_ID);
    if (bOn) {
        StartBlink(BLINK_TEXT);
    } else {
        m_blinkMode = BLINK_NONE;
    }
    return *this;
}

CRichLabel& CRichLabel::BlinkBackground(BOOL bOn) {
    if (m_timerStarted) KillTimer(BLINK_TIMER_ID);
    if (bOn) StartBlink(BLINK_BACKGROUND);
    return *this;
}

void CRichLabel::SetLinkMode(int mode, BOOL bNotify) {
    m_linkMode = mode;
    m_notifyParent = bNotify;
    if (GetSafeHwnd() == nullptr) return;
    // A static control without SS_NOTIFY lets mouse clicks fall through to the parent, so
    // OnLButtonDown would not be reached.
    if (m_linkMode != LINK_NONE) {
        ModifyStyle(0, SS_NOTIFY);
    } else {
        ModifyStyle(SS_NOTIFY, 0);
    }
}

CRichLabel& CRichLabel::EnableWebLink(BOOL bEnable, BOOL bNotify) {
    SetLinkMode(bEnable ? LINK_WEB : LINK_NONE, bNotify);
    return *this;
}

// Shares m_linkMode with EnableWebLink: enabling one replaces the other, and disabling either ends
// both.
CRichLabel& CRichLabel::EnableMailLink(BOOL bEnable, BOOL bNotify) {
    SetLinkMode(bEnable ? LINK_MAIL : LINK_NONE, bNotify);
    return *this;
}

// Passing null brings back the default cursor, as OnSetCursor then falls through to the base
// class.
CRichLabel& CRichLabel::SetControlCursor(HCURSOR hCursor) {
    m_cursor = hCursor;
    return *this;
}

CRichLabel& CRichLabel::SetRelief(BOOL bEnable, BOOL bLowerRight) {
    m_reliefLowerRight = bLowerRight;
    m_relief = bEnable;
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetTextAngle(int nDegrees, BOOL bRotate) {
    // Both angles are in tenths of a degree, so 45 becomes 450. They are kept equal because the
    // default graphics mode does not support different values.
    m_logFont.lfEscapement = nDegrees * 10;
    m_logFont.lfOrientation = nDegrees * 10;
    m_rotated = bRotate;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CRichLabel& CRichLabel::SetReliefColor(COLORREF clr) {
    m_reliefColor = clr;
    RedrawWithParent();
    return *this;
}

// Replaces everything the other font setters have built up, including bold, face and angle.
CRichLabel& CRichLabel::SetFontDescription(LOGFONT lf) {
    m_logFont = lf;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

// Used by web links alone; while it is empty, the caption itself is opened. Mail links take the
// address from the caption.
CRichLabel& CRichLabel::SetLinkTarget(const CString& target) {
    m_linkTarget = target;
    return *this;
}

void CRichLabel::OnTimer(UINT_PTR nIDEvent) {
    // Each tick flips the phase, so a full blink takes two intervals.
    m_blinkPhase = !m_blinkPhase;
    RedrawWithParent();
    CStatic::OnTimer(nIDEvent);
}

void CRichLabel::OnLButtonDown(UINT nFlags, CPoint point) {
    // Notification comes before the link modes: with it on, the label opens nothing and leaves the
    // action to the parent.
    if (m_notifyParent) {
        NMHDR header{};
        header.hwndFrom = m_hWnd;
        header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        header.code = RLN_CLICKED;
        CWnd* parent = GetParent();
        if (parent != nullptr) {
            // SendMessage returns after the parent has handled the notice, so the header may live
            // on the stack.
            parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        }
    } else if (m_linkMode == LINK_WEB) {
        CString text;
        GetWindowText(text);
        LPCSTR target = m_linkTarget.IsEmpty() ? static_cast<LPCSTR>(text)
                                               : static_cast<LPCSTR>(m_linkTarget);
        ::ShellExecuteA(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    } else if (m_linkMode == LINK_MAIL) {
        CString text;
        GetWindowText(text);
        CString address = CString("mailto:") + text;
        ::ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
    }
    CStatic::OnLButtonDown(nFlags, point);
}

BOOL CRichLabel::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_cursor != nullptr) {
        ::SetCursor(m_cursor);
        // TRUE ends the processing, so the default cursor doesn't replace this one.
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CRichLabel::OnSysColorChange() {
    ::DeleteObject(m_defaultBrush);
    // The brush holds a copy of the system colour and would keep the old one if it were not made
    // again.
    m_defaultBrush = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    RedrawWithParent();
}

// TRUE tells Windows that the background is dealt with, so nothing is erased beforehand, and what
// shows behind the text must come from painting.
BOOL CRichLabel::OnEraseBkgnd(CDC*) { return TRUE; }
