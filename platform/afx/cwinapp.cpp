#include "platform/afx/cwinapp.h"

#include <algorithm>

#include "platform/afx/cdc.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/host.h"
#include "platform/user/shell.h"

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

void afx::DeleteTempMaps() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_hInstance(afx::host::ProgramModule()) {
    afx::RegisterApp(this);
    exeName_ = afx::host::ExecutableName();
    m_pszExeName = exeName_;
    if (lpszAppName) {
        appName_ = lpszAppName;
    } else if (!appName_.LoadString(AFX_IDS_APP_TITLE)) {
        appName_ = exeName_;
    }
    m_pszAppName = appName_;
}

CWinApp::~CWinApp() { afx::UnregisterApp(this); }

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg{};
    LONG idleCount = 0;
    for (;;) {
        // While the queue is empty OnIdle is called with a rising count until it returns FALSE;
        // then GetMessageA blocks. PM_NOREMOVE leaves the message for that call.
        while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) break;
        }
        // Zero means WM_QUIT, whose wParam is the exit code.
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Restarting at 0 makes the next idle period begin with the clean-up in OnIdle.
        idleCount = 0;
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() { return exitCode_; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, pMsg);
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount == 0) afx::DeleteTempMaps();
    return FALSE;
}

// A window's modal loop is here beside the application's own: both
// pre-translate through the application and drop the temporary maps when
// the queue runs dry.
int CWnd::RunModalLoop() {
    bool idle = true;
    MSG msg{};
    while (ContinueModal()) {
        if (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // The window shows once its initialisation's messages are handled.
            if (m_hWnd && !::IsWindowVisible(m_hWnd)) {
                ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(m_hWnd);
            }
            afx::DeleteTempMaps();
            idle = false;
            continue;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // Let the outer loop see the quit request too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_bContinueModal = false;
            return -1;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) idle = true;
    }
    return m_nModalResult;
}

void CWinApp::DoWaitCursor(int nCode) {
    if (nCode == 0) {
        if (m_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return;
    }
    const bool wasWaiting = m_nWaitCursorCount > 0;
    // The cursor changes when the count leaves or reaches 0: +1, +1, -1 leaves 1 and changes
    // nothing at the last step. Surplus -1 calls stop at 0.
    m_nWaitCursorCount = std::max(m_nWaitCursorCount + nCode, 0);
    const bool waiting = m_nWaitCursorCount > 0;
    // Every window's default cursor answer becomes the wait cursor, message
    // boxes shown meanwhile included; switching off puts back the cursor of
    // the window under the pointer.
    if (waiting != wasWaiting) afx::host::ShowWaitCursor(waiting);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // An unset or unreadable help file leads to the beep below.
    if (m_pszHelpFilePath && afx::host::IsReadableFile(m_pszHelpFilePath)) {
        ShellExecuteA(owner, "open", m_pszHelpFilePath, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // No help file: the request is heard, as a beep.
    MessageBeep(MB_ICONEXCLAMATION);
}

void CWinApp::OnHelp() { WinHelp(0); }

BOOL CWinApp::Enable3dControls() { return TRUE; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    // Resource functions accept an integer ID in place of a name pointer, which must fit in 16
    // bits.
    return LoadIcon(MAKEINTRESOURCEA(static_cast<WORD>(nIDResource)));
}
HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
    return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}
HICON CWinApp::LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(nIDResource));
    return ::LoadCursorA(AfxFindResourceHandle(name, RT_GROUP_CURSOR), name);
}
HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    HWND owner = ::GetActiveWindow();
    if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->m_hWnd;
    LPCSTR title = AfxGetApp() ? AfxGetApp()->m_pszAppName : nullptr;
    return ::MessageBoxA(owner, lpszText, title, nType);
}

void AfxShowCommandLineText(const std::string& text, bool bError) {
    afx::host::ShowCommandLineText(text, bError, AfxGetApp() ? AfxGetApp()->m_pszAppName : nullptr);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    // The default help ID of -1 stands for the prompt's own ID.
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

CWaitCursor::CWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}

// A command target's wait cursor is the application's.
void CCmdTarget::BeginWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
