#include "platform/afx/cwnd.h"

#include <vector>

#include "platform/afx/cdc.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/cwinapp.h"  // AfxGetApp()'s members only
#include "platform/afx/ddx.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/handle_map.h"

namespace {

// Never destroyed: objects with static storage (the application and its
// members) may still look windows up while the program exits.
afx::HandleMap<HWND, CWnd>& WindowMap() {
    static auto* map = new afx::HandleMap<HWND, CWnd>;
    return *map;
}

// The message being handled, for Default() and GetCurrentMessage().
MSG g_currentMessage{};

// Handlers can send further messages, which re-enter AfxWndProc. Saving the outer message and
// restoring it on exit, by exception too, keeps Default() correct after such a nested call.
class CurrentMessageScope {
public:
    CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) : saved_(g_currentMessage) {
        g_currentMessage.hwnd = hwnd;
        g_currentMessage.message = message;
        g_currentMessage.wParam = wParam;
        g_currentMessage.lParam = lParam;
    }
    ~CurrentMessageScope() { g_currentMessage = saved_; }

private:
    MSG saved_;
};

// The object waiting for its window: set just before CreateWindowExA and taken by the hook at the
// first window created after that.
CWnd* g_pendingCreate = nullptr;
HHOOK g_cbtHook = nullptr;

// The seven colour messages have consecutive numbers, so a range test covers them.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

CWnd* afx::WndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }

// The hook runs before the new window receives its first message. Attaching here lets the object's
// handlers see WM_NCCREATE and WM_CREATE, which arrive before CreateWindowExA returns.
LRESULT AfxCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && g_pendingCreate) {
        CWnd* wnd = g_pendingCreate;
        // Cleared before anything else, because creating this window may create others, which must
        // not be tied to the same object.
        g_pendingCreate = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        wnd->Attach(hwnd);
        auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        // Storing AfxWndProc as its own predecessor would make DefWindowProc call back into it
        // without end.
        if (previous != &AfxWndProc) wnd->m_pfnSuper = previous;
    }
    // Other hooks on the thread still get their turn, whether or not a creation was pending.
    return CallNextHookEx(g_cbtHook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd) {
    // One hook for the life of the thread; it only acts while a creation is pending.
    if (!g_cbtHook) g_cbtHook = SetWindowsHookExA(WH_CBT, &AfxCbtHook, nullptr, GetCurrentThreadId());
    g_pendingCreate = pWnd;
}

// FALSE means the hook did not take the object, as when the class name is unknown. The pending
// pointer is cleared then, or the next unrelated window would be attached to it.
BOOL AfxUnhookWindowCreate() {
    if (g_pendingCreate) {
        g_pendingCreate = nullptr;
        return FALSE;
    }
    return TRUE;
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // A window without a permanent object, such as one already detached, still gets standard
    // behaviour.
    if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    CurrentMessageScope scope(hwnd, message, wParam, lParam);
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets, so the object is released after its handler
    // has run. The lookup is repeated because the handler may have detached or deleted the object;
    // comparing the pointers does not touch it.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) wnd->ReleaseAfterLastMessage();
    return result;
}

CWnd::CWnd() = default;

// An attached object takes its window with it, while a temporary wrapper leaves the window alone.
// Derived parts are already gone here, so virtual calls made during the destruction reach CWnd's
// own versions; a class that needs its handlers must destroy the window earlier.
CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        ::DestroyWindow(m_hWnd);
        // A window that outlives its object must not call into it again.
        if (m_hWnd) {
            // The old procedure is put back before detaching, while the handle is still known.
            if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            Detach();
        }
    }
}

// Returns the attached object if there is one, otherwise a temporary wrapper from the map. The
// wrapper is a plain CWnd, so it must not be cast to a derived class, and its pointer should not
// be kept, since DeleteTempMap may remove it.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    return WindowMap().Temporary(hwnd, [hwnd] {
        auto wnd = std::make_unique<CWnd>();
        wnd->m_hWnd = hwnd;
        return wnd;
    });
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return hwnd ? WindowMap().LookupPermanent(hwnd) : nullptr; }

void CWnd::DeleteTempMap() {
    // The predicate picks handles that no longer name a window, so wrappers of live windows
    // remain.
    WindowMap().Sweep([](HWND hwnd) { return !::IsWindow(hwnd); });
}

// Keeps the pairing one to one: it refuses a null handle, an object that already has a window and
// a window that already has a permanent object. The window procedure is not changed here.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    m_hWnd = hwnd;
    WindowMap().SetPermanent(hwnd, this);
    return TRUE;
}

// Gives up the handle without destroying the window or restoring its procedure; UnsubclassWindow
// does the latter.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd) WindowMap().RemovePermanent(hwnd, this);
    m_hWnd = nullptr;
    return hwnd;
}

// The object is attached before the procedure is replaced, so the first message through AfxWndProc
// already finds it. PreSubclassWindow runs in between, with m_hWnd valid but the old procedure
// still in place.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
    PreSubclassWindow();
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND control = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    // A dialog without such a control gives FALSE and leaves the object unattached.
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // Must precede Detach, which clears the handle this call needs.
    if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::ReleaseAfterLastMessage() {
    // The procedure is restored if it is still ours. If other code has subclassed the window
    // since, writing here would cut that code off from the remaining calls.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc && m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    Detach();
    // Comes last because an override may delete the object; no member may be touched after it.
    PostNcDestroy();
}

// Takes edges and turns them into a size, as the control wrappers do. The last parameter is
// ignored.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

// Gathers the arguments in one structure so that PreCreateWindow can alter them, then creates the
// window with this object pending for the hook. On success the object is already attached and has
// handled its creation messages when the call returns.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // A second window would overwrite the handle of the first.
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refusal still runs PostNcDestroy, so a class that deletes itself there is cleaned up
    // although no window existed. Such an object is gone once FALSE is returned.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Has to stand directly before the creation call: any window created in between would take the
    // object.
    AfxHookWindowCreate(this);
    HWND hwnd = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hwnd) {
        // The window may have been hooked and destroyed inside creation.
        if (m_hWnd) Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // Read before the destruction, which detaches an attached object and removes this information
    // from the map.
    const bool permanent = FromHandlePermanent(m_hWnd) == this;
    HWND hwnd = m_hWnd;
    BOOL result = ::DestroyWindow(hwnd);
    // A window destroyed that never ran through AfxWndProc leaves us attached.
    if (!permanent || (m_hWnd == hwnd && !::IsWindow(hwnd))) {
        if (permanent) WindowMap().RemovePermanent(hwnd, this);
        m_hWnd = nullptr;
    }
    return result;
}

// Zero is the answer unless a handler or the default procedure supplies another.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Sorts messages by route: commands and notifications go to their own virtual functions, the rest
// to the message map. FALSE means nobody handled the message, and WindowProc then applies the
// default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        // OnCommand reports whether the command was handled but carries no result, so a fixed 1 is
        // the answer.
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header without a test, so a null one is stopped here.
        if (!header || !OnNotify(wParam, lParam, &result)) return FALSE;
        if (pResult) *pResult = result;
        return TRUE;
    }
    // Tested ahead of the message map, so a window's own WM_SETCURSOR handler cannot replace the
    // wait cursor while the count is above 0.
    if (message == WM_SETCURSOR && AfxGetApp() && AfxGetApp()->m_nWaitCursorCount > 0) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        if (pResult) *pResult = TRUE;
        return TRUE;
    }
    // All colour messages share the WM_CTLCOLOR entry. The arguments below keep the original
    // number, so the kind of control is not lost.
    const UINT key = IsCtlColor(message) ? WM_CTLCOLOR : message;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(key);
    if (!entry) return FALSE;
    afx::MsgArgs args{message, wParam, lParam};
    // An entry may decline by returning FALSE, as ReflectDrawItem does, and the message then takes
    // the default route.
    if (!entry->pfn(this, args, &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed control keeps its built-in behaviour through this call. CallWindowProcA is
    // required because the stored value may be a conversion handle rather than a plain function
    // address.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// The low word of wParam is the ID and the high word the notification code: 0x03000065 is code
// 0x0300 from control 101. Menus and accelerators send no control handle, so they skip reflection.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // The control has first refusal; a command it handles does not reach this window's map. The
    // reflection reads the shared current message, which must still be this WM_COMMAND.
    if (control && ReflectLastMsg(control)) return TRUE;
    afx::MsgArgs args{WM_COMMAND, wParam, lParam};
    return OnCmdMsg(nID, nCode, &args, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, pResult)) return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // WM_NOTIFY in the high word keeps these codes apart from WM_COMMAND codes. Code -2 is cut to
    // 0xFFFE and gives 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY),
                    &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    // A child known by a temporary wrapper has no handlers of its own, so reflection needs a
    // permanent object.
    CWnd* child = FromHandlePermanent(hWndChild);
    return child ? child->SendChildNotifyLastMsg(pResult) : FALSE;
}

// Runs on the child but passes on the message its parent is handling, taken from the shared
// record.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    return OnChildNotify(g_currentMessage.message, g_currentMessage.wParam, g_currentMessage.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks for the control's own handler under numbers offset by WM_REFLECT_BASE. Without the offset,
// a message reflected from the parent could not be told from the same message sent to the control
// itself.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT local = 0;
    // Gives handlers a valid place to write when the caller wants no result.
    LRESULT* result = pResult ? pResult : &local;
    if (message == WM_COMMAND) {
        afx::MsgArgs args{message, wParam, lParam};
        // The ID is 0 because the control is searching its own map, where its ID carries no
        // information.
        return OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), &args, nullptr);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, header};
        return OnCmdMsg(0, MAKELONG(static_cast<WORD>(header->code), WM_REFLECT_BASE + WM_NOTIFY), &notify,
                        nullptr);
    }
    const UINT key = WM_REFLECT_BASE + (IsCtlColor(message) ? WM_CTLCOLOR : message);
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(key);
    if (!entry) return FALSE;
    afx::MsgArgs args{message, wParam, lParam};
    return entry->pfn(this, args, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to its target and then to each parent in turn, so the innermost window
// decides first. Windows without a permanent object are passed over. The stop window gets its turn
// before the walk ends.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hwnd == hWndStop) break;
    }
    return FALSE;
}

void CWnd::PreSubclassWindow() {}
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
// Empty here; a class whose objects are allocated with new can delete itself in an override, as
// this is the last call made on the object.
void CWnd::PostNcDestroy() {}

// Uses the parameters as they arrived, so changes a handler makes to its own arguments have no
// effect here.
LRESULT CWnd::Default() {
    return DefWindowProc(g_currentMessage.message, g_currentMessage.wParam, g_currentMessage.lParam);
}

// The record changes with the next message handled, so a caller that needs it longer must copy it.
const MSG* CWnd::GetCurrentMessage() { return &g_currentMessage; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

namespace {

void SendToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL onlyPermanent) {
    // Collected first: a handler may create or destroy siblings.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // An earlier child's handler may have destroyed this one.
        if (!::IsWindow(child)) continue;
        // onlyPermanent limits who receives the message, not the descent: the children of a
        // skipped window are still visited.
        if (!onlyPermanent || CWnd::FromHandlePermanent(child)) ::SendMessageA(child, message, wParam, lParam);
        // Tested again, since the message just sent may have destroyed the child.
        if (deep && ::IsWindow(child)) SendToDescendants(child, message, wParam, lParam, deep, onlyPermanent);
    }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) const {
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// TRUE moves data from the controls to the members, FALSE the other way. A failure is recorded in
// the exchange object during DoDataExchange and becomes the answer here.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return dx.failed_ ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::ContinueModal() { return m_bContinueModal ? TRUE : FALSE; }

// The result is stored before the flag drops, so the loop finds it on leaving. A second call
// replaces the result but posts nothing.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_bContinueModal) {
        m_bContinueModal = false;
        // Wake a loop that waits for input.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)); }

namespace {

// Removal is applied before addition, so a bit named in both ends up set. Style 0x50000000 with
// 0x10000000 removed and 0x00010000 added becomes 0x40010000. FALSE means the style was already as
// asked.
BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, index));
    const DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(changed));
    // Windows caches frame data, so a border change needs SetWindowPos with SWP_FRAMECHANGED from
    // the caller. The fixed flags keep size, place and order as they are.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// Like the other lookups below, this may return a temporary wrapper, and null when there is no
// such window.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int nID) { return static_cast<int>(SetWindowLongPtrA(m_hWnd, GWL_ID, nID)); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}
void CWnd::GetWindowText(CString& rString) const {
    // The length excludes the terminator, hence the + 1 in the next call. It may be larger than
    // the text copied, so ReleaseBuffer sets the final length.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    rString.ReleaseBuffer();
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control leaves an empty string and not the caller's old text.
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (!item) return 0;
    const int length = ::GetWindowTextLengthA(item);
    ::GetWindowTextA(item, rString.GetBufferSetLength(length), length + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
// A result of 0 can be a real number or unreadable text; lpTrans, when given, tells the two apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null window means the top of the Z order, unless nFlags contains SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
// The rectangle is converted as two points, relying on left, top and right, bottom lying next to
// each other like a POINT.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
// A null target stands for the screen.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Centres a child in its parent's client area, and another window over its owner, or on the
// primary screen when the owner is missing, hidden or minimised. For a child pAlternateOwner has
// no effect.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect outer;
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        ::GetClientRect(::GetParent(m_hWnd), &outer);
    } else if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &outer);
    } else {
        outer = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    CRect self;
    GetWindowRect(&self);
    // A child is positioned in its parent's client coordinates, while GetWindowRect gave screen
    // ones.
    if (child) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&self), 2);
    // With outer.left 100, an outer width of 800 and an own width of 300, x is 100 + 250 = 350. A
    // window wider than the outer area gets a negative offset and overhangs both sides.
    const int x = outer.left + (outer.Width() - self.Width()) / 2;
    const int y = outer.top + (outer.Height() - self.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    // Redrawing by region is refused without drawing anything; a null region goes on with the
    // rectangle.
    if (prgnUpdate) return FALSE;
    return ::RedrawWindow(m_hWnd, lpRectUpdate, nullptr, flags);
}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(bRedraw)); }
// The context has to be given back with ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}
HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL));
}
CFont* CWnd::GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))); }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    // A null font selects the system font. The control does not own the font, so it must live as
    // long as the control uses it.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->GetSafeHandle() : nullptr), bRedraw);
}
int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    // Without a caption the application's name is used.
    if (!lpszCaption && AfxGetApp()) lpszCaption = AfxGetApp()->m_pszAppName;
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// This and the handlers below ignore their parameters and repeat the current message with its
// original values. A derived handler that calls its base version thereby gets the default
// behaviour, once, at the place of the call.
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
// An answer of -1 makes the window's creation fail; 0 lets it continue.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }

// The control may choose its own colours and brush by reflection; if it declines, the default
// procedure supplies the brush. The brush goes back as the message's result, so it must outlive
// the call.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT result = 0;
    if (pWnd && pWnd->m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

namespace {

// The window's own drawing request goes back to the control that asked.
BOOL ReflectDrawItem(CCmdTarget* target, const afx::MsgArgs& args, LRESULT* result) {
    (void)target;
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(args.lParam);
    // For an owner-drawn menu hwndItem holds a menu handle, which is not in the window map, so the
    // request falls through to the default.
    CWnd* control = item ? CWnd::FromHandlePermanent(item->hwndItem) : nullptr;
    // Calls the control directly with the arguments at hand, without going through the shared
    // current message. CButton answers here by calling DrawItem.
    if (control && control->OnChildNotify(args.message, args.wParam, args.lParam, result)) {
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// These two entries give derived windows reflection of colour and drawing requests without entries
// of their own.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_CTLCOLOR()
    {WM_DRAWITEM, 0, 0, 0, &ReflectDrawItem},
END_MESSAGE_MAP()
