#include "platform/afx/cwinapp.h"

#include <algorithm>

#include "platform/afx/cdc.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/host.h"
#include "platform/user/shell.h"

namespace {

CWinApp* theApp = nullptr;
std::vector<std::string> g_arguments;

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return afx::host::ProgramModule(); }
HINSTANCE AfxGetResourceHandle() { return afx::host::ProgramModule(); }
HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return afx::host::ProgramModule(); }

CWinApp* AfxGetApp() { return theApp; }
CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (theApp) return theApp->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

const std::vector<std::string>& afx::CommandLineArguments() { return g_arguments; }

void afx::SetCommandLineArguments(int argc, char** argv) {
    g_arguments.assign(argv + std::min(argc, 1), argv + std::max(argc, 0));
}

void afx::DeleteTempMaps() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_hInstance(afx::host::ProgramModule()) {
    theApp = this;
    exeName_ = afx::host::ExecutableName();
    m_pszExeName = exeName_;
    if (lpszAppName) {
        appName_ = lpszAppName;
    } else if (!appName_.LoadString(AFX_IDS_APP_TITLE)) {
        appName_ = exeName_;
    }
    m_pszAppName = appName_;
}

CWinApp::~CWinApp() {
    if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg{};
    LONG idleCount = 0;
    for (;;) {
        while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) break;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            exitCode_ = static_cast<int>(msg.wParam);
            break;
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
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

void CWinApp::DoWaitCursor(int nCode) {
    if (nCode == 0) {
        if (m_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
        return;
    }
    const bool wasWaiting = m_nWaitCursorCount > 0;
    m_nWaitCursorCount = std::max(m_nWaitCursorCount + nCode, 0);
    const bool waiting = m_nWaitCursorCount > 0;
    // Every window's default cursor answer becomes the wait cursor, message
    // boxes shown meanwhile included; switching off puts back the cursor of
    // the window under the pointer.
    if (waiting != wasWaiting) afx::host::ShowWaitCursor(waiting);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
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
    LPCSTR title = theApp ? theApp->m_pszAppName : nullptr;
    return ::MessageBoxA(owner, lpszText, title, nType);
}

void AfxShowCommandLineText(const std::string& text, bool bError) {
    afx::host::ShowCommandLineText(text, bError, theApp ? theApp->m_pszAppName : nullptr);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

CWaitCursor::CWaitCursor() {
    if (theApp) theApp->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
    if (theApp) theApp->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
    if (theApp) theApp->DoWaitCursor(0);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
