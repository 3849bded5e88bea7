// CWinApp: the program's one application object, a global registered when
// it is constructed. The entry point (fb_afx_main) runs its InitInstance,
// then Run when InitInstance returns TRUE, and returns ExitInstance's code.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx_globals.h"
#include "platform/afx/cwnd.h"
#include "platform/afx/resource_lookup.h"
#include "platform/base/cstring.h"

// The framework's help command.
constexpr UINT ID_HELP = 0xE146;
// The string that names the application when its constructor was given none.
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    CWnd* m_pMainWnd = nullptr;
    // The constructor's name, else string AFX_IDS_APP_TITLE, else the
    // executable's file name.
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    // Shown by OnHelp when set; the program has none by default.
    LPCSTR m_pszHelpFilePath = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nWaitCursorCount = 0;

    // Runs before anything else, before the display too: a program that
    // answers from its command line alone (--help) does so here and returns
    // FALSE, and the entry point then returns ExitInstance's code.
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The message loop until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // The exit code: WM_QUIT's, 0 when the loop never ran.
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle-time work after the queue ran dry; TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);
    // +1 shows the wait cursor, -1 takes one back, 0 shows it again after
    // something else changed the cursor.
    virtual void DoWaitCursor(int nCode);
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0);

    // The three-dimensional look is the only one here; kept for programs
    // that ask for it. Always TRUE.
    BOOL Enable3dControls();
    afx_msg void OnHelp();

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString appName_;
    CString exeName_;
    int exitCode_ = 0;
};

// The wait cursor for the life of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
