/*
 * Turns typed calls into window messages: a method packs its arguments into wParam and lParam,
 * sends them synchronously through CWnd::SendMessage and casts the answer back. The objects keep
 * no copy of text, selection or range, so the window itself is the single source of that state. A
 * window must therefore be attached first, either by Create, which goes through CWnd::CreateEx, or
 * by subclassing an existing control. Button drawing runs the other way: the parent's WM_DRAWITEM
 * is handed back to the button and ends in a virtual call.
 */
#include "platform/afx/control_wrappers.h"

namespace {

// Window creation takes a child's ID in its menu parameter. Widening to UINT_PTR first gives the
// integer the size of a pointer before it is reinterpreted as a handle.
HMENU IdMenu(UINT nID) { return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)); }

// Shared by the Create methods of the child controls. The rectangle holds edges in the parent's
// client coordinates, while CreateEx wants a size, so {10, 20, 110, 45} becomes position 10, 20
// and size 100 by 25. WS_CHILD is added here, so callers need not pass it; a child window needs a
// parent, and creation fails with FALSE when parent is null.
BOOL CreateChild(CWnd& wnd, LPCSTR className, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent,
                 UINT nID) {
    return wnd.CreateEx(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, IdMenu(nID));
}

}  // namespace

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, "Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight)); }
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
// The low 16 bits of a window style belong to the control class and the high 16 bits to the window
// manager. A visible, tab-stop automatic check box with style 0x50010003 yields 0x0003.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    SendMessage(BM_SETSTYLE, nStyle, static_cast<LPARAM>(bRedraw));
}
// Draws nothing by default. An owner-drawn button whose class does not override this stays blank,
// because OnChildNotify reports the request as handled either way.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Reached from ReflectDrawItem in the parent's message map. WM_DRAWITEM is consumed here, and
// other reflected messages go on to the base class, which looks in the control's own message map.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // The result pointer is optional, so it is tested before the answer is stored.
    if (pResult) *pResult = TRUE;
    return TRUE;
}

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, "Static", lpszText, dwStyle, rect, pParentWnd, nID);
}
// The answer is the bitmap shown before, or null. The caller has to keep track of it, since
// replacing the image does not delete the old one.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
HICON CStatic::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, "Edit", "", dwStyle, rect, pParentWnd, nID);
}
// Passing 0 and -1 selects the whole text, and a start of -1 removes the selection. Setting the
// selection does not bring it into view, which is why a second message scrolls the caret unless
// bNoScroll is set.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll) SendMessage(EM_SCROLLCARET);
}
// The positions come back through the two pointers as full 32-bit values; the message's packed
// return value has just 16 bits for each. The end is the position after the last selected
// character, so selecting "abc" in "xabc" gives 1 and 4. Both start at 0 in case nothing is
// written.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}
// With an empty selection the text is inserted at the caret. The operation can be undone by the
// user when bCanUndo is TRUE.
void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}
// The limit applies to what the user enters, not to text the program sets, and 0 asks for the
// control's largest limit.
void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
void CEdit::LimitText(int nChars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(bModified)); }

// For the drop-down styles the height in rect includes the opened list, so a rectangle as tall as
// the closed box leaves no room for entries.
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, "ComboBox", "", dwStyle, rect, pParentWnd, nID);
}
// In a list with CBS_SORT the entry goes to its sorted place, otherwise to the end. Use the
// returned index for SetItemData rather than assuming the last position.
int CComboBox::AddString(LPCSTR s) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
// Unlike AddString this does not sort, even with CBS_SORT; an index of -1 appends.
int CComboBox::InsertString(int nIndex, LPCSTR s) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)));
}
// Returns the number of entries left, or CB_ERR. Entries behind the deleted one move down by one,
// so indexes held elsewhere become stale.
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
// The caller's buffer must hold GetLBTextLen(nIndex) + 1 characters, as no size is sent with the
// message.
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
    // A bad index gives CB_ERR, which is -1, and must be caught before it is used as a buffer
    // size. For the entry "Lima" the length is 4 and the list writes 5 bytes, the terminator
    // included.
    const int length = GetLBTextLen(nIndex);
    if (length < 0) {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBufferSetLength(length));
    // The reported length may exceed the text actually copied, so the string is measured again
    // from its terminator.
    rString.ReleaseBuffer();
}
int CComboBox::GetLBTextLen(int nIndex) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}
// An error is returned as CB_ERR, which looks the same as stored data of -1.
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
// Matches the beginning of an entry without regard to case, starting after nStartAfter and
// wrapping round; -1 searches from the top. With "Red" and "Redwood" in the list, "redw" finds
// index 1, while FindStringExact finds nothing.
int CComboBox::FindString(int nStartAfter, LPCSTR s) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCSTR s) const {
    return static_cast<int>(
        SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(s)));
}
// Searches as FindString does and also selects the match. Without a match it returns CB_ERR and
// leaves the selection as it was.
int CComboBox::SelectString(int nStartAfter, LPCSTR s) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

// The class comes from the common controls library and must be registered by the time this runs;
// the method does not register it.
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, WC_TABCONTROLA, "", dwStyle, rect, pParentWnd, nID);
}
LONG CTabCtrl::InsertItem(int nItem, TCITEM* pItem) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}
// The mask names the text alone, so the zero image and lParam passed on are ignored by the
// control.
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }
// nMask decides which of the fields filled in below are read. The const_cast is needed because the
// structure also serves for reading text back; an insertion just reads the string.
LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM item{};
    item.mask = nMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}
// The caller sets the mask first and, to receive text, also supplies pszText and cchTextMax.
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pItem) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}
BOOL CTabCtrl::SetItem(int nItem, TCITEM* pItem) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}
BOOL CTabCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nItem))); }
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), reinterpret_cast<LPARAM>(lpRect));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
int CTabCtrl::SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem))); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
// Without TCS_BUTTONS, moving the focus also selects the tab and raises the selection
// notifications, which SetCurSel does not do.
void CTabCtrl::SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(nItem)); }

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CreateChild(*this, UPDOWN_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}
// The upper limit travels in the low word and the lower limit in the high word. SetRange(-5, 100)
// sends 0xFFFB0064.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
// Both limits travel whole, without packing, for ranges that do not fit 16 bits.
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
    SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
// Unpacks in the order SetRange packs. The SHORT casts restore the sign: 0xFFFB becomes -5 instead
// of 65531.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    const DWORD range = static_cast<DWORD>(SendMessage(UDM_GETRANGE));
    lower = static_cast<SHORT>(HIWORD(range));
    upper = static_cast<SHORT>(LOWORD(range));
}
// The position is sent in the low word, so nPos has to fit 16 bits.
int CSpinButtonCtrl::SetPos(int nPos) {
    return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0)));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
// A null pWndBuddy removes the buddy. The previous one is returned, possibly as a temporary
// wrapper, or null when there was none.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    return FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
}
CWnd* CSpinButtonCtrl::GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase))); }

// Bypasses CreateChild because a tip is a popup: the parent acts as its owner, and it must be able
// to extend beyond it. The extended styles keep it on top and stop it from taking activation;
// position and size are left to the control.
BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}
void CToolTipCtrl::Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }
// Setting a width also lets the text break into several lines; -1 removes the limit. Returns the
// previous width.
int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth));
}
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    // Before the tip window exists the event is dropped, so a caller may relay from its message
    // loop without checking.
    if (m_hWnd) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}
// Registers either a whole window or an area within it. Without a rectangle and ID the window
// handle itself is the tool's ID. With either of them nIDTool is used, and DelTool finds the tool
// again when given the same non-zero ID.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd) return FALSE;
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = pWnd->m_hWnd;
    // TTF_SUBCLASS lets the tip watch the window's mouse messages itself. Tools registered with
    // flags 0 depend on RelayEvent to be noticed.
    info.uFlags = (lpRectTool || nIDTool) ? 0 : (TTF_IDISHWND | TTF_SUBCLASS);
    info.uId = (lpRectTool || nIDTool) ? nIDTool : reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    if (lpRectTool) info.rect = *lpRectTool;
    info.lpszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)));
}
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    if (!pWnd) return;
    TOOLINFO info{};
    info.cbSize = sizeof info;
    info.hwnd = pWnd->m_hWnd;
    // The control identifies a tool by window and ID together, so this must rebuild the ID that
    // AddTool used.
    info.uId = nIDTool ? nIDTool : reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
void CToolTipCtrl::Pop() { SendMessage(TTM_POP); }
// A wParam of 0 sets all three delays in proportion: 500 gives 500 ms before showing, 5000 ms on
// screen and 100 ms between tools.
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, 0, static_cast<LPARAM>(nDelay)); }
