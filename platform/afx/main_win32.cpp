// The program's entry point on Windows: the application object's
// InitApplication (its command line), the common controls (tab, up-down,
// tooltip), then its InitInstance, its message loop when InitInstance
// succeeded, and ExitInstance's code as the process's exit status.
#include "platform/afx/cwinapp.h"

int main(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    afx::SetCommandLineArguments(argc, argv);
    if (!app->InitApplication()) return app->ExitInstance();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    return code;
}
