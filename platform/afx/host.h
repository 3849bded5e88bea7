// What the framework asks of the system beneath it where the stand-in and
// Windows answer in different ways. host_standin.cpp fills it on Linux,
// host_win32.cpp on Windows; everything else in platform/afx is the same
// source on both.
#pragma once

#include "platform/base/cstring.h"
#include "platform/user/dialog_template.h"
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

}  // namespace afx::host
