// FontBaseUnits answers what the dialog manager lays a template out with, on
// both systems: built into dialog_tests here (headless display) and into
// afx_wine_tests for Windows' own dialog manager (under Wine).
#include <gtest/gtest.h>

#include "platform/afx/host.h"
#include "platform/dialog/dialog_template.h"
#ifndef _WIN32
#include "platform/display/driver.h"
#endif

namespace {

INT_PTR CALLBACK KeepDefaults(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(DialogUnitsTest, FontBaseUnitsAreTheDialogManagersOwn) {
#ifndef _WIN32
    display::Driver driver;
#endif
    const struct {
        const char* face;
        WORD points;
    } fonts[] = {{"Tahoma", 8}, {"MS Sans Serif", 8}, {"Tahoma", 12}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(testing::Message() << f.face << " " << f.points);
        user::DialogTemplate tmpl = user::DialogHeader(WS_POPUP | DS_SETFONT, 100, 50, "units", f.points, f.face);
        HWND dlg = afx::host::CreateDialogFromTemplate(tmpl, nullptr, KeepDefaults);
        ASSERT_NE(dlg, nullptr);
        const SIZE base = user::FontBaseUnits(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
        EXPECT_GT(base.cx, 3);
        RECT units{0, 0, 400, 800};
        MapDialogRect(dlg, &units);
        EXPECT_EQ(units.right, 100 * base.cx);
        EXPECT_EQ(units.bottom, 100 * base.cy);
        const RECT pixels = user::DialogUnitsToPixels(RECT{0, 0, 400, 800}, base);
        EXPECT_EQ(pixels.right, units.right);
        EXPECT_EQ(pixels.bottom, units.bottom);
        DestroyWindow(dlg);
    }
}

}  // namespace
