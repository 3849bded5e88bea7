// What the standard controls cost a person at the screen: repainting the
// dialog holding one of each, one keystroke into an edit field holding
// text of growing length, and dropping a combo box's list and closing it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/headless.h"
#include "platform/user/user.h"
#include "tests/stdctl/demo_dialog.h"

namespace {

// Sets up a headless display with the demo dialog painted on it. The display is the first member,
// so it exists before the dialog is created, and the destructor's body destroys the dialog before
// the display goes.
struct DemoOnScreen {
    display::HeadlessDisplay display;
    user::DialogTemplate tmpl = stdctl_demo::DemoTemplate();
    HWND dialog = nullptr;

    DemoOnScreen() {
        stdctl_demo::RegisterDemoPicture();
        dialog = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, stdctl_demo::DemoProc, 0);
        ShowWindow(dialog, SW_SHOW);
        // Paints at once, so the first paint is not counted in the timed loop.
        UpdateWindow(dialog);
    }
    ~DemoOnScreen() { DestroyWindow(dialog); }
};

void BM_RepaintDemoDialog(benchmark::State& state) {
    DemoOnScreen demo;
    for (auto _ : state) {
        // RDW_UPDATENOW has the painting done before the call returns; without it the loop would
        // time no more than the marking of the area.
        RedrawWindow(demo.dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}
BENCHMARK(BM_RepaintDemoDialog)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeIntoEdit(benchmark::State& state) {
    DemoOnScreen demo;
    HWND edit = GetDlgItem(demo.dialog, stdctl_demo::kName);
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    SetWindowTextA(edit, text.c_str());
    SetFocus(edit);
    // An empty selection at the end of the text puts the caret there: for 100 characters both ends
    // are 100.
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
    for (auto _ : state) {
        SendMessageA(edit, WM_CHAR, 'y', 0);
        // The backspace removes the y again, so the text keeps its length however many iterations
        // run. One iteration is thus two keystrokes and one update.
        SendMessageA(edit, WM_CHAR, '\b', 0);
        UpdateWindow(edit);
    }
}
BENCHMARK(BM_KeystrokeIntoEdit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DropAndCloseComboList(benchmark::State& state) {
    DemoOnScreen demo;
    HWND combo = GetDlgItem(demo.dialog, stdctl_demo::kTableList);
    for (auto _ : state) {
        SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
        UpdateWindow(demo.dialog);
        // Updating the dialog does not reach windows outside it, so the other top-level windows
        // are painted too, to include a list that opens in a window of its own.
        for (HWND w : user::TopLevelWindows()) UpdateWindow(w);
        SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    }
}
BENCHMARK(BM_DropAndCloseComboList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
