// The demo dialog's layout: every caption fits its control and no two
// controls cover each other (the group boxes frame the others).
#include "platform/gdi/surface.h"
#include "tests/stdctl/demo_dialog.h"
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

struct Placed {
    HWND hwnd;
    std::string className;
    RECT rect;  // window rectangle in the dialog's client coordinates
};

// Walks the direct children only, in z-order. The page inside the tab control is a grandchild and
// is left out, so the count can match the number of template items.
std::vector<Placed> Controls(HWND dialog) {
    std::vector<Placed> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        controls.push_back({child, name, WindowRectIn(child, dialog)});
    }
    return controls;
}

bool IsGroupBox(const Placed& p) {
    // The type bits mean a button kind only for the Button class; in another class the same bits
    // may stand for something else, so the class is compared first.
    return p.className == "Button" && (GetWindowLongA(p.hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Measures the caption in the control's own font. DT_CALCRECT draws nothing and only widens the
// empty rectangle, so its right edge is the width in pixels.
int CaptionWidth(HWND control) {
    std::string text = Text(control);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT rc{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return rc.right;
}

TEST(DemoDialogTest, CaptionsFitAndControlsDoNotOverlap) {
    display::Driver driver;
    stdctl_demo::RegisterDemoPicture();
    user::DialogTemplate tmpl = stdctl_demo::DemoTemplate();
    display::Script script;
    script.Do([](display::Driver& d) {
        std::vector<Placed> controls = Controls(d.Active());
        // Stops here if a control was not created; otherwise the checks below would pass without
        // ever looking at it.
        ASSERT_EQ(controls.size(), stdctl_demo::DemoTemplate().items.size());
        for (const Placed& p : controls) {
            if (p.className != "Static" && p.className != "Button") continue;
            DWORD style = static_cast<DWORD>(GetWindowLongA(p.hwnd, GWL_STYLE));
            if (p.className == "Static" && (style & SS_TYPEMASK) == SS_BITMAP) continue;
            RECT client;
            GetClientRect(p.hwnd, &client);
            int room = client.right;
            // Keeps 16 pixels back from the caption, since it does not have the full width of the
            // frame: a client width of 200 leaves 184. Radio buttons give up the same amount for
            // their mark.
            if (IsGroupBox(p)) room -= 16;
            if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && p.className == "Button") room -= 16;
            EXPECT_LE(CaptionWidth(p.hwnd), room) << "clipped: " << Text(p.hwnd);
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Placed& a = controls[i];
                const Placed& b = controls[j];
                if (IsGroupBox(a) || IsGroupBox(b) || GetParent(a.hwnd) != GetParent(b.hwnd)) continue;
                RECT overlap;
                // Compares real windows, not template numbers. In the template the address field
                // ends at 228 + 42 = 270, past the spin control's 266, and the first combo's
                // height of 73 reaches over the second; the spin control narrows its buddy, and a
                // closed combo is only as tall as its field. Rectangles that merely share an edge
                // do not intersect.
                EXPECT_FALSE(IntersectRect(&overlap, &a.rect, &b.rect))
                    << a.className << " " << GetDlgCtrlID(a.hwnd) << " covers " << b.className << " "
                    << GetDlgCtrlID(b.hwnd);
            }
        }
    });
    // A separate step, because a failed ASSERT leaves only the lambda it is in; the dialog still
    // has to close for the modal call to return.
    script.Do([](display::Driver& d) { EndDialog(d.Active(), IDCANCEL); });
    display::Outcome run = driver.Run(script, [&tmpl] {
        return DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, stdctl_demo::DemoProc, 0);
    });
    ASSERT_TRUE(run.ok) << run.failure;
}

TEST(DemoDialogTest, PaintsReleaseWhatTheyCreate) {
    display::Driver driver;
    stdctl_demo::RegisterDemoPicture();
    user::DialogTemplate tmpl = stdctl_demo::DemoTemplate();
    gdi::ObjectCounts settled;
    display::Script script;
    script.Do([&](display::Driver& d) {
              SetFocus(GetDlgItem(d.Active(), stdctl_demo::kName));
              // The baseline is taken with the dialog open and the focus placed, so objects the
              // controls hold for as long as they live are already counted.
              settled = gdi::LiveObjectCounts();
              for (int i = 0; i < 3; ++i) {
                  // RDW_UPDATENOW paints before the call returns, so three full paints of the
                  // dialog and its children take place within this step. One brush left behind per
                  // paint would raise the count by 3.
                  RedrawWindow(d.Active(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
              }
              SendDlgItemMessageA(d.Active(), stdctl_demo::kTableList, CB_SHOWDROPDOWN, TRUE, 0);
          })
        .Do([](display::Driver& d) { SendDlgItemMessageA(d.Active(), stdctl_demo::kTableList, CB_SHOWDROPDOWN, FALSE, 0); })
        .Do([&](display::Driver&) { EXPECT_EQ(gdi::LiveObjectCounts(), settled); })
        .Do([](display::Driver& d) { EndDialog(d.Active(), IDCANCEL); });
    display::Outcome run = driver.Run(script, [&tmpl] {
        return DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, stdctl_demo::DemoProc, 0);
    });
    ASSERT_TRUE(run.ok) << run.failure;
}

}  // namespace
}  // namespace stdctl_test
