#include "platform/afx/host.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/base/resources.h"
#include "platform/user/display_port.h"

namespace afx::host {

HINSTANCE ProgramModule() { return res::ProgramModule(); }

HWND CreateDialogFromTemplate(const user::DialogTemplate& tmpl, HWND parent, DLGPROC proc) {
    return CreateDialogIndirectParamA(ProgramModule(), &tmpl, parent, proc, 0);
}

void ShowWaitCursor(bool on) { user::SetWaitCursorOverride(on); }

CString ExecutableName() {
    char path[PATH_MAX] = {};
    // readlink writes no terminator, so the name is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return CString("application");
    std::string name(path, static_cast<std::size_t>(length));
    // Without a slash, npos + 1 wraps to 0 and keeps the whole string.
    return CString(name.substr(name.find_last_of('/') + 1));
}

bool IsReadableFile(LPCSTR path) { return access(path, R_OK) == 0; }

void ShowCommandLineText(const std::string& text, bool bError, LPCSTR) { std::fputs(text.c_str(), bError ? stderr : stdout); }

}  // namespace afx::host
