// Microseconds per paint of the two controls every window of the program
// shows most: an image button with icon and caption, and a title banner of
// 300 × 22. Each iteration invalidates the control and runs its paint
// through the window system, reflection included.
#include <benchmark/benchmark.h>

#include <vector>

#include "controls/image_button.h"
#include "controls/title_banner.h"
#include "platform/afx/afx.h"
#include "platform/display/headless.h"
#include "platform/dialog/dialog_template.h"

namespace {

constexpr WORD BENCH_TEMPLATE_ID = 991;
constexpr WORD BUTTON_ID = 1000;
constexpr WORD BANNER_ID = 1016;

// Puts both controls on one parent, because reflected messages go through the parent window before
// they reach the control.
class BenchDialog : public CDialog {
public:
    BenchDialog() : CDialog(BENCH_TEMPLATE_ID, nullptr) {}
    CImageButton button;
    CTitleBanner banner;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, BUTTON_ID, button);
        DDX_Control(pDX, BANNER_ID, banner);
    }
};

HICON MakeIcon() {
    std::vector<DWORD> bits(32 * 32);
    // Every seventh pixel is black and the others drift in colour with i, so the icon is not one
    // flat area: pixel 1 is 0x3060C1, pixel 7 is black.
    for (int i = 0; i < 32 * 32; ++i) bits[i] = (i % 7 == 0) ? 0x000000 : 0x3060C0 + i;
    HBITMAP color = CreateBitmap(32, 32, 1, 32, bits.data());
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they can be deleted here. The icon itself passes
    // to the caller.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

struct Bench {
    Bench() {
        user::DialogTemplate t =
            user::DialogHeader(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 250, 120, "", 8, "Tahoma");
        t.items.push_back({"Button", "Search Device", 0, BUTTON_ID, 10, 40, 50, 40,
                           BS_PUSHBUTTON | WS_TABSTOP, 0});
        t.items.push_back({"Static", "Static", 0, BANNER_ID, 0, 0, 200, 14, SS_LEFT, 0});
        user::RegisterDialogTemplate(BENCH_TEMPLATE_ID, t);
        dialog.Create(BENCH_TEMPLATE_ID, nullptr);
        // MoveWindow takes pixels and overrides the template's dialog units, so the painted area
        // does not depend on the font's measurements.
        dialog.button.MoveWindow(10, 40, 80, 60);
        dialog.banner.MoveWindow(0, 0, 300, 22);
        dialog.button.SetIcons(MakeIcon(), nullptr);
        dialog.button.SetFlatLook(FALSE, TRUE);
        dialog.button.SetImageAlignment(ALIGN_IMAGE_TOP, TRUE);
        dialog.banner.SetGradientStart(RGB(255, 0, 0));
        dialog.banner.SetGradientEnd(RGB(50, 50, 50));
        dialog.banner.SetTitleColor(RGB(255, 255, 255));
        dialog.banner.SetTitle("Profibus");
        // Paints the dialog once before any timing, so that drawing left over from the setup is
        // less likely to fall into the first iteration.
        Paint(dialog);
    }
    ~Bench() { dialog.DestroyWindow(); }
    // Invalidate only marks the window as needing paint; UpdateWindow then sends WM_PAINT at once
    // instead of leaving it to a message loop. Without the first call there would be nothing to
    // update, and the loop would time an empty call.
    static void Paint(CWnd& wnd) {
        wnd.Invalidate();
        wnd.UpdateWindow();
    }
    // Must stay above dialog: members are built in this order and destroyed in reverse, so the
    // display outlives the windows on it.
    display::HeadlessDisplay screen;
    BenchDialog dialog;
};

void BM_ImageButtonPaint(benchmark::State& state) {
    // The fixture is built before the loop, so the measured time holds repaints of the button
    // alone.
    Bench bench;
    for (auto _ : state) Bench::Paint(bench.dialog.button);
}
BENCHMARK(BM_ImageButtonPaint)->Unit(benchmark::kMicrosecond);

void BM_TitleBannerPaint(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) Bench::Paint(bench.dialog.banner);
}
BENCHMARK(BM_TitleBannerPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
