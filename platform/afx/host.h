// What the framework asks of the system beneath it where the stand-in and
// Windows answer in different ways. host_standin.cpp fills it on Linux,
// host_win32.cpp on Windows, and StartSystem comes with main() from
// start_standin.cpp or start_win32.cpp; file_host.h does the same for the
// file calls. The rest of platform/afx is the same source on both systems.
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace afx::host {

// The module that holds the program's resources.
HINSTANCE ProgramModule();
// A modeless dialog from a registered template, made by the system's dialog
// manager; null when it could not be made.
HWND CreateDialogFromTemplate(const user::DialogTemplate& tmpl, HWND parent, DLGPROC proc);
// While on, the program's windows show the wait cursor, message boxes
// included; off gives the pointer back its own cursor.
void ShowWaitCursor(bool on);
// The executable's file name, without its folder.
CString ExecutableName();
bool IsReadableFile(LPCSTR path);
// Text the command line asked for, where the person who started the program
// sees it: standard output, or standard error for an error; on Windows, a
// window program's, a redirected handle, else the console it was started
// from, else a message box with this caption.
void ShowCommandLineText(const std::string& text, bool bError, LPCSTR pszCaption);

// What the system needs before the program's first window, kept until the
// program ends.
struct RunningSystem {
    virtual ~RunningSystem() = default;
};
std::unique_ptr<RunningSystem> StartSystem();

}  // namespace afx::host
