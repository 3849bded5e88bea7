// A message box shown, laid out, painted and answered on the headless
// display, and a popup menu opened and cancelled: what the user waits for
// after each failure report and each Alt+Space.
#include <benchmark/benchmark.h>

#include "platform/display/driver.h"
#include "platform/user/user.h"

namespace {

void BM_MessageBoxShownAndAnswered(benchmark::State& state) {
    display::Driver driver;
    display::Script script;
    script.AnswerMessageBox(IDOK);
    for (auto _ : state) {
        display::Outcome run = driver.Run(script, [] {
            return static_cast<INT_PTR>(MessageBoxA(nullptr, "Device does not support FieldBus feature.", "FieldBus",
                                                    MB_ICONERROR));
        });
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            return;
        }
    }
}
BENCHMARK(BM_MessageBoxShownAndAnswered)->Unit(benchmark::kMicrosecond);

void BM_SystemMenuOpenedAndCancelled(benchmark::State& state) {
    display::Driver driver;
    HWND window = CreateWindowExA(0, WC_DIALOG, "Main", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                  100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    display::Script script;
    script.WaitForMenu().Key(VK_ESCAPE);
    for (auto _ : state) {
        display::Outcome run = driver.Run(script, [window] {
            return static_cast<INT_PTR>(
                TrackPopupMenuEx(GetSystemMenu(window, FALSE), TPM_RETURNCMD, 100, 100, window, nullptr));
        });
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            break;
        }
    }
    DestroyWindow(window);
}
BENCHMARK(BM_SystemMenuOpenedAndCancelled)->Unit(benchmark::kMicrosecond);

}  // namespace
