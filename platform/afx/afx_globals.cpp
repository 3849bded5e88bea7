#include "platform/afx/afx_globals.h"

#include <algorithm>

#include "platform/afx/host.h"

namespace {

CWinApp* g_app = nullptr;
std::vector<std::string> g_arguments;

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return afx::host::ProgramModule(); }
HINSTANCE AfxGetResourceHandle() { return afx::host::ProgramModule(); }
HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return afx::host::ProgramModule(); }

CWinApp* AfxGetApp() { return g_app; }

void afx::RegisterApp(CWinApp* pApp) { g_app = pApp; }

void afx::UnregisterApp(CWinApp* pApp) {
    if (g_app == pApp) g_app = nullptr;
}

const std::vector<std::string>& afx::CommandLineArguments() { return g_arguments; }

void afx::SetCommandLineArguments(int argc, char** argv) {
    g_arguments.assign(argv + std::min(argc, 1), argv + std::max(argc, 0));
}
