#include "platform/afx/cdialog.h"

#include <string_view>

#include "platform/afx/cwinapp.h"
#include "platform/afx/host.h"
#include "platform/dialog/dialog_template.h"

namespace {

// The dialog manager's defaults do the work; the object sees every message
// through AfxWndProc before them.
INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate))),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd) {}

// Only the pointer is kept, so a name given as a string must stay valid until the dialog has been
// created.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

HWND CDialog::CreateFromTemplate(HWND hParent) {
    const user::DialogTemplate* tmpl = user::FindDialogTemplate(m_lpszTemplateName);
    // Fails if the template is not found or the object already has a window, so one object cannot
    // drive two dialogs at once.
    if (!tmpl || m_hWnd) return nullptr;
    AfxHookWindowCreate(this);
    HWND hwnd = afx::host::CreateDialogFromTemplate(*tmpl, hParent, &AfxDlgProc);
    AfxUnhookWindowCreate();
    // Creation can fail after the hook has already tied a handle to this object; letting go of it
    // leaves the object ready for another try.
    if (!hwnd && m_hWnd) Detach();
    return hwnd;
}

INT_PTR CDialog::DoModal() {
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hParent) {
        CWnd* main = AfxGetMainWnd();
        if (main && main != this) hParent = main->m_hWnd;
    }
    // A child window may be given as the parent, but the top-level window around it is what must
    // be disabled.
    if (hParent) hParent = ::GetAncestor(hParent, GA_ROOT);
    // A window that was already disabled, say by an outer modal dialog, is left so; otherwise
    // closing this one would enable it too early.
    const bool enableParent = hParent && ::IsWindowEnabled(hParent);
    if (enableParent) ::EnableWindow(hParent, FALSE);

    // The result if creation fails and no EndDialog call replaces it.
    m_nModalResult = -1;
    // Set before creation, so an EndDialog from OnInitDialog is not lost.
    m_bContinueModal = true;
    if (CreateFromTemplate(hParent)) {
        if (m_bContinueModal) RunModalLoop();
        // Hidden but not yet destroyed, so the window still exists for the activation check below.
        if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bContinueModal = false;
    // The owner comes back before the dialog goes, so activation returns to it.
    if (enableParent) ::EnableWindow(hParent, TRUE);
    if (hParent && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hParent);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    // A null parent keeps the one given to the constructor; failing that, the main window is used.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!hParent && AfxGetMainWnd() && AfxGetMainWnd() != this) hParent = AfxGetMainWnd()->m_hWnd;
    return CreateFromTemplate(hParent) != nullptr;
}

void CDialog::EndDialog(int nResult) {
    if (m_bContinueModal) EndModalLoop(nResult);
    else ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    // Fills the controls from the members. An override should call this base method before it uses
    // controls bound in DoDataExchange.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // If the data exchange rejects an entry, the dialog stays open for the user to correct it.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Closes without UpdateData, so edits still in the controls do not reach the members.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                       (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    if (!input || !m_hWnd) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    // Asked itself, the system's IsDialogMessage would keep Tab inside a
    // page and Enter and Esc from the dialog's commands: the dialog the page
    // lends its controls to is asked instead, further up the walk.
    if (LendsItsControls()) return FALSE;
    return IsDialogMessageA(m_hWnd, pMsg);
}

// A child dialog with DS_CONTROL (which gives it WS_EX_CONTROLPARENT): its
// controls belong to the dialog around it, as a page's to the main dialog.
bool CDialog::LendsItsControls() const {
    const DWORD style = GetStyle();
    return (style & WS_CHILD) && ((style & DS_CONTROL) || (GetExStyle() & WS_EX_CONTROLPARENT));
}

// The nearest dialog up the parents that is no lender itself; null when a
// lending dialog stands in no such dialog.
HWND CDialog::BorrowingDialog() const {
    for (HWND w = ::GetParent(m_hWnd); w; w = ::GetParent(w)) {
        char cls[16] = {};
        ::GetClassNameA(w, cls, sizeof cls);
        const auto style = static_cast<DWORD>(::GetWindowLongPtrA(w, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrA(w, GWL_EXSTYLE));
        const bool lends = (style & WS_CHILD) && ((style & DS_CONTROL) || (exStyle & WS_EX_CONTROLPARENT));
        if (std::string_view(cls) == "#32770" && !lends) return w;
        if (!(style & WS_CHILD)) return nullptr;
    }
    return nullptr;
}

// A control inside a lending dialog that moves the focus on itself (a
// multiline edit's Tab) or closes its dialog (its Esc) asks its own parent,
// the page: the dialog that holds the page's controls answers instead, so
// Tab runs on through the main dialog and Esc is its Exit.
LRESULT CDialog::HandleNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    HWND borrower = LendsItsControls() ? BorrowingDialog() : nullptr;
    return borrower ? ::SendMessageA(borrower, WM_NEXTDLGCTL, wParam, lParam) : Default();
}

LRESULT CDialog::HandleClose(WPARAM wParam, LPARAM lParam) {
    HWND borrower = LendsItsControls() ? BorrowingDialog() : nullptr;
    return borrower ? ::SendMessageA(borrower, WM_CLOSE, wParam, lParam) : Default();
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Plain commands the dialog does not handle go to the application
    // (its help command, for one); system commands stay with the window.
    if (nCode != static_cast<int>(CN_COMMAND) || nID >= 0xF000) return FALSE;
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

// With a last argument of 0, the one before it gives the direction: 0 for next, 1 for previous.
// With 1, as in GotoDlgCtrl, it is the handle of the control to focus.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}
void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_NEXTDLGCTL, &CDialog::HandleNextDlgCtl)
    ON_MESSAGE(WM_CLOSE, &CDialog::HandleClose)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
