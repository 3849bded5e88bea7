// What the framework adds to the window system: a message through a
// three-level message map, a reflected click answered by the control and
// then its parent, and one create-bind-destroy cycle of a modeless child
// page of ten controls (what the main dialog does on every search).
#include <benchmark/benchmark.h>

#include "platform/afx/afx.h"
#include "platform/display/headless.h"
#include "platform/dialog/dialog_template.h"

namespace {

// Taken from the private range that starts at WM_USER, so it does not collide with a system
// message.
constexpr UINT WM_PROBE = WM_USER + 7;
constexpr int kButtonId = 1002;
constexpr WORD kPageId = 9500;

// The root of the three levels, and the one with the probe's entry. A lookup that starts at
// CLevel3 finds no match there or in CLevel2 and has to walk down to this map, the longest path
// the three classes offer.
class CLevel1 : public CWnd {
public:
    long handled = 0;

protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM) { return ++handled; }
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnTimer(UINT_PTR) {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel1, CWnd)
    ON_MESSAGE(WM_PROBE, &CLevel1::OnProbe)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CLevel2 : public CLevel1 {
protected:
    // Filler handlers: they give this level a map with entries of its own for the lookup to pass
    // through.
    afx_msg void OnSysColorChange() {}
    afx_msg void OnCancelMode() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel2, CLevel1)
    ON_WM_SYSCOLORCHANGE()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

class CLevel3 : public CLevel2 {
protected:
    afx_msg void OnEnable(BOOL) {}
    afx_msg UINT OnGetDlgCode() { return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLevel3, CLevel2)
    ON_WM_ENABLE()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void MappedMessage(benchmark::State& state) {
    // Declared before the window, so that it is there when the window is created and goes away
    // after it.
    display::HeadlessDisplay display;
    CLevel3 wnd;
    wnd.CreateEx(0, "Static", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    // SendMessage returns only after the handler has run, so an iteration covers the whole
    // dispatch. Creating and destroying the window stay outside the timed loop.
    for (auto _ : state) benchmark::DoNotOptimize(wnd.SendMessage(WM_PROBE));
    wnd.DestroyWindow();
}
BENCHMARK(MappedMessage);

class CClickButton : public CButton {
protected:
    // FALSE means not finished with, so the click goes on to the parent as well. With TRUE it
    // would stop here and CClickParent would count nothing.
    afx_msg BOOL OnClicked() { return FALSE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CClickButton::OnClicked)
END_MESSAGE_MAP()

class CClickParent : public CWnd {
public:
    long clicks = 0;

protected:
    afx_msg void OnButton() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClickParent, CWnd)
    ON_BN_CLICKED(kButtonId, &CClickParent::OnButton)
END_MESSAGE_MAP()

void ReflectedClick(benchmark::State& state) {
    display::HeadlessDisplay display;
    CClickParent parent;
    parent.CreateEx(0, "Static", "parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
    CClickButton button;
    button.Create("Go", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, kButtonId);
    // The same message a button sends its parent: the id in the low word, the notification in the
    // high word and the button's handle in lParam. The handle tells the framework which control to
    // reflect the click to.
    const WPARAM wParam = MAKEWPARAM(kButtonId, BN_CLICKED);
    const LPARAM lParam = reinterpret_cast<LPARAM>(button.m_hWnd);
    for (auto _ : state) parent.SendMessage(WM_COMMAND, wParam, lParam);
    // Each iteration must reach OnButton exactly once; otherwise the time measured would be for a
    // shorter path.
    if (parent.clicks != static_cast<long>(state.iterations())) state.SkipWithError("a click went missing");
    parent.DestroyWindow();
}
BENCHMARK(ReflectedClick);

class CBenchPage : public CDialog {
public:
    CBenchPage() : CDialog(kPageId) {}
    CButton m_buttons[10];

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // The ids 1100 to 1109 must match the items PageCycle puts in the template, or the binding
        // finds no control.
        for (int i = 0; i < 10; ++i) DDX_Control(pDX, 1100 + i, m_buttons[i]);
    }
};

void PageCycle(benchmark::State& state) {
    display::HeadlessDisplay display;
    user::DialogTemplate page = user::DialogHeader(WS_CHILD | DS_SETFONT, 200, 150, "", 8, "MS Sans Serif");
    for (int i = 0; i < 10; ++i) {
        user::DialogItemTemplate item;
        item.className = "Button";
        item.text = "Button";
        item.id = static_cast<WORD>(1100 + i);
        item.x = 5;
        // The rows are 14 units apart and 12 high, so 2 units stay free between them. The last one
        // starts at 5 + 14 * 9 = 131 and ends at 143, inside the page's height of 150.
        item.y = static_cast<short>(5 + 14 * i);
        item.cx = 60;
        item.cy = 12;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        page.items.push_back(item);
    }
    // Has to come before the loop, since Create looks the template up by this id.
    user::RegisterDialogTemplate(kPageId, page);
    CWnd host;
    host.CreateEx(0, "Static", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CBenchPage dlg;
    for (auto _ : state) {
        // One dialog object serves all the iterations, so its window must be destroyed before the
        // next Create. A failed Create ends the run with an error, as there would be no cycle to
        // time.
        if (!dlg.Create(kPageId, &host)) {
            state.SkipWithError("page not created");
            break;
        }
        dlg.DestroyWindow();
        // No message loop runs here to clear temporary wrapper objects when idle, so they are
        // cleared by hand and do not pile up from one iteration to the next.
        afx::DeleteTempMaps();
    }
    host.DestroyWindow();
}
BENCHMARK(PageCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
