// The program's entry point: the application object's InitApplication (its
// command line, before the system's windows), the system's start, then its
// InitInstance, its message loop when InitInstance succeeded, and
// ExitInstance's code as the process's exit status.
#include <cstdio>

#include "platform/afx/cwinapp.h"
#include "platform/afx/host.h"

int main(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "no application object: the program defines no CWinApp\n");
        return 1;
    }
    afx::SetCommandLineArguments(argc, argv);
    if (!app->InitApplication()) return app->ExitInstance();
    const std::unique_ptr<afx::host::RunningSystem> system = afx::host::StartSystem();
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    return code;
}
