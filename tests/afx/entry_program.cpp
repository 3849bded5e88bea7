// A program built on the framework's entry point, for the entry point's
// own test. AFX_ENTRY_MODE=early makes InitApplication print the arguments
// and stop the program, AFX_ENTRY_MODE=fail makes InitInstance fail;
// otherwise a window handles a posted message by asking the loop to quit
// with code 3.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/afx/afx.h"

namespace {

constexpr UINT WM_FINISH = WM_APP + 1;

class CQuitWnd : public CWnd {
protected:
    afx_msg LRESULT OnFinish(WPARAM code, LPARAM) {
        std::printf("handled\n");
        PostQuitMessage(static_cast<int>(code));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQuitWnd, CWnd)
    ON_MESSAGE(WM_FINISH, &CQuitWnd::OnFinish)
END_MESSAGE_MAP()

class CEntryApp : public CWinApp {
public:
    CEntryApp() : CWinApp("Entry") {}

    BOOL InitApplication() override {
        const char* mode = std::getenv("AFX_ENTRY_MODE");
        if (!mode || std::strcmp(mode, "early") != 0) return TRUE;
        std::printf("application");
        for (const std::string& arg : afx::CommandLineArguments()) std::printf(" %s", arg.c_str());
        std::printf("\n");
        return FALSE;
    }
    BOOL InitInstance() override {
        std::printf("init\n");
        const char* mode = std::getenv("AFX_ENTRY_MODE");
        if (mode && std::strcmp(mode, "fail") == 0) return FALSE;
        if (!m_window.CreateEx(0, "Static", "entry", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return FALSE;
        m_pMainWnd = &m_window;
        m_window.PostMessage(WM_FINISH, 3);
        return TRUE;
    }
    int ExitInstance() override {
        std::printf("exit\n");
        return CWinApp::ExitInstance();
    }

private:
    CQuitWnd m_window;
};

CEntryApp theApp;

}  // namespace
