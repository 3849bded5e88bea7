// The program's entry point: the display first, then the one application
// object's InitInstance, its message loop when InitInstance succeeded, and
// ExitInstance's code as the process's exit status.
#include <cstdio>

#include "platform/afx/cwinapp.h"
#include "platform/display/display.h"

int main() {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "no application object: the program defines no CWinApp\n");
        return 1;
    }
    // Prints its own line and exits when no display can be opened.
    std::unique_ptr<user::DisplayPort> display = display::OpenDefault();
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    return code;
}
