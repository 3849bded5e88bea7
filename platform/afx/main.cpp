// The program's entry point: the application object's InitApplication (its
// command line, before any display), the display, then its InitInstance,
// its message loop when InitInstance succeeded, and ExitInstance's code as
// the process's exit status.
#include <cstdio>

#include "platform/afx/cwinapp.h"
#include "platform/display/display.h"

int main(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "no application object: the program defines no CWinApp\n");
        return 1;
    }
    afx::SetCommandLineArguments(argc, argv);
    if (!app->InitApplication()) return app->ExitInstance();
    // Prints its own line and exits when no display can be opened.
    std::unique_ptr<user::DisplayPort> display = display::OpenDefault();
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    return code;
}
