// The framework's global calls. Windows, GDI objects and command targets
// reach the application object through the first group only, which needs
// nothing of CWinApp but its registration; the calls that ask the
// application itself are defined with it in cwinapp.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/user.h"

class CWinApp;
class CWnd;

// Where the program's resources live: one module holds them all.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module holding the named resource of that type: the program's module
// whether or not the resource exists, so a missing one fails where it is
// loaded, not here.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// The application object; null before it is made and after it is gone.
CWinApp* AfxGetApp();

namespace afx {
// CWinApp's constructor registers the object, its destructor takes it back.
void RegisterApp(CWinApp* pApp);
void UnregisterApp(CWinApp* pApp);
// The program's arguments after its name, as the entry point received them.
const std::vector<std::string>& CommandLineArguments();
// For the entry point: keeps argv[1] to argv[argc - 1].
void SetCommandLineArguments(int argc, char** argv);
}  // namespace afx

// cwinapp.cpp: the calls that ask the application object.
CWnd* AfxGetMainWnd();
// The application's (or, without one, the main window tree's) pre-translation.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Owned by the active window (else the main window), titled with the
// application's name.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of a string resource; an empty message when it is missing.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// Text the command line asked for (its help, the version, a usage error when
// bError), where the person who started the program sees it (host.h).
void AfxShowCommandLineText(const std::string& text, bool bError = false);

namespace afx {
// Drops the temporary objects whose handles are gone; the message loops
// call it when they run out of messages.
void DeleteTempMaps();
}  // namespace afx
