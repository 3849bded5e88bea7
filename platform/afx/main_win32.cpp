// The program's entry point on Windows: the common controls first (tab,
// up-down, tooltip), then the one application object's InitInstance, its
// message loop when InitInstance succeeded, and ExitInstance's code as the
// process's exit status.
#include "platform/afx/cwinapp.h"

int main() {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    return code;
}
