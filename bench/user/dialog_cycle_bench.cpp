// A dialog of ten standard controls created from its template, laid out,
// painted, presented and destroyed on the headless display.
#include <benchmark/benchmark.h>

#include "platform/display/headless.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace {

// A short name for the function that builds one template entry, to keep the table below readable.
constexpr auto Item = &user::ControlItem;

// WS_VISIBLE in the header makes the creation call show the dialog, which is why DialogCycle has
// no ShowWindow.
user::DialogTemplate TenControls() {
    user::DialogTemplate t =
        user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 356, 114,
                           "Ten controls", 8, "Tahoma");
    t.items = {
        Item("Button", "OK", IDOK, 286, 90, 63, 19, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item("Button", "Cancel", IDCANCEL, 7, 90, 63, 19, BS_PUSHBUTTON | WS_TABSTOP),
        Item("Button", "( K2:1.18L-1.18s3 )", 1027, 19, 20, 290, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("Button", "( K2 >= 1.18s4 )", 1028, 19, 35, 324, 29, BS_AUTORADIOBUTTON | BS_MULTILINE),
        Item("Button", "[ Select Version ]", 0xFFFF, 7, 3, 342, 76, BS_GROUPBOX),
        Item("Static", "Node address", 1100, 80, 90, 60, 8, SS_LEFT),
        Item("Edit", "12", 1101, 150, 90, 40, 12, ES_NUMBER | ES_CENTER | WS_BORDER | WS_TABSTOP),
        Item("Static", "Baud rate", 1102, 80, 102, 60, 8, SS_RIGHT),
        Item("Edit", "500", 1103, 200, 90, 30, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        Item("Button", "Read", 1012, 240, 90, 40, 19, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// TRUE for WM_INITDIALOG lets the dialog manager set the first focus; FALSE for the rest leaves
// those messages to the default handling.
INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

void DialogCycle(benchmark::State& state) {
    // Declared ahead of the loop so that it outlives each dialog created in it.
    display::HeadlessDisplay headless;
    // Built once outside the loop, so the cost of the strings and the item list is not timed.
    const user::DialogTemplate t = TenControls();
    MSG msg;
    for (auto _ : state) {
        HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, Proc, 0);
        if (!dlg) {
            state.SkipWithError("the dialog could not be created");
            break;
        }
        // Paints now instead of when the queue runs empty; the loop after it handles what creation
        // and painting left in the queue.
        UpdateWindow(dlg);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        // Asks for the finished picture and keeps the compiler from dropping the call's result.
        benchmark::DoNotOptimize(user::BackBuffer(dlg));
        // The queue is emptied once more after this, so messages of a destroyed dialog are not
        // carried into the next iteration's time.
        DestroyWindow(dlg);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}
BENCHMARK(DialogCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
