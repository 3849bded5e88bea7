// Opens the desktop display, runs a small dialog until its first frame is on
// the desktop, prints that moment (CLOCK_MONOTONIC, milliseconds) and ends.
// Started by the first-frame benchmark, one process per measurement.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/dialog/dialog_template.h"
#include "platform/display/sdl_display_probe.h"
#include "platform/user/user.h"

namespace {

user::DialogTemplate ProbeDialog() {
    user::DialogTemplate tmpl = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 235,
                                                   55, "About FieldBus", 8, "MS Sans Serif");
    // Position inside the 1024x768 screen the benchmark is run with.
    tmpl.x = 40;
    tmpl.y = 40;
    tmpl.items = {
        {"Static", "FieldBus Version 1.1", 0, 0xFFFF, 40, 10, 119, 8, SS_LEFT, 0},
        {"Static", "Serial configuration tool", 0, 0xFFFF, 40, 25, 119, 8, SS_LEFT, 0},
        {"Button", "OK", 0, IDOK, 178, 7, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    };
    return tmpl;
}

// The dialog can end here by OK or Cancel as well as from the idle hook in main, and main accepts
// IDOK alone as success, so a cancelled dialog counts as a failed probe.
INT_PTR ProbeProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<display::SdlDisplay> display = display::SdlDisplay::Open(1, &error);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: %s\n", error.c_str());
        return 1;
    }
    const display::SdlDisplayProbe probe(*display);
    auto started = std::chrono::steady_clock::now();
    user::SetIdleHook([&] {
        HWND dialog = GetActiveWindow();
        bool late = std::chrono::steady_clock::now() - started > std::chrono::seconds(10);
        if (dialog && (probe.FirstFrameAtMs() >= 0 || late)) EndDialog(dialog, late ? -1 : IDOK);
    });
    UINT_PTR timer = SetTimer(nullptr, 0, 5, nullptr);
    user::DialogTemplate tmpl = ProbeDialog();
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, ProbeProc, 0);
    KillTimer(nullptr, timer);
    if (result != IDOK) {
        std::fprintf(stderr, "first_frame_probe: no frame reached the desktop\n");
        return 1;
    }
    std::printf("%.3f\n", probe.FirstFrameAtMs());
    return 0;
}
