// The pictures grow with the dialogs on a dense screen: scripts/wine-test
// runs this at 120, 144 and 192 DPI (Wine's LogPixels setting) and names
// the DPI it set in FIELDBUS_EXPECT_DPI, so that a setting that did not
// take fails instead of passing at 96.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/about_dlg.h"
#include "app/app_ids.h"
#include "app/app_resources.h"
#include "controls/image_button.h"
#include "pages/info_page.h"
#include "pages/page_resources.h"
#include "resources/program_resources.h"
#include "tests/wine/program_windows.h"

namespace {

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int AtScreen(int pixels) { return MulDiv(pixels, ScreenDpi(), 96); }

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {0, 0};
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return {static_cast<LONG>(2 * info.xHotspot), static_cast<LONG>(2 * info.yHotspot)};
}

// The first picture static of a dialog.
HWND Picture(HWND dialog, DWORD type) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & SS_TYPEMASK) == type) return child;
    return nullptr;
}

// The sizes the button holds its icons at.
class CShownButton : public CImageButton {
public:
    SIZE Shown(int which) const {
        return {static_cast<LONG>(m_icons[which].width), static_cast<LONG>(m_icons[which].height)};
    }
};

class PicturesUnderWine : public ProgramWindowsUnderWine {};

TEST_F(PicturesUnderWine, TheScreenHasTheDpiTheStageSet) {
    const char* expected = std::getenv("FIELDBUS_EXPECT_DPI");
    ASSERT_NE(expected, nullptr) << "scripts/wine-test names the DPI it set";
    EXPECT_EQ(ScreenDpi(), std::atoi(expected));
}

TEST_F(PicturesUnderWine, TheLogoIsDrawnAtTheScreensSize) {
    CInfoPage page;
    ASSERT_TRUE(page.Create(IDD_INFO_PAGE, &host));
    HWND logo = Picture(page.m_hWnd, SS_BITMAP);
    ASSERT_NE(logo, nullptr);
    SIZE shown = BitmapSize(reinterpret_cast<HBITMAP>(SendMessageA(logo, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    EXPECT_EQ(shown.cx, AtScreen(89));
    EXPECT_EQ(shown.cy, AtScreen(31));
    // The control grew to hold it (its sunken edge takes the outermost pixels under Wine).
    RECT client{};
    GetClientRect(logo, &client);
    EXPECT_GE(client.right, shown.cx - 2);
    EXPECT_GE(client.bottom, shown.cy - 2);
    page.DestroyWindow();
}

TEST_F(PicturesUnderWine, TheAboutBoxIconIsDrawnAtTheScreensSize) {
    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, &host));
    HWND icon = Picture(about.m_hWnd, SS_ICON);
    ASSERT_NE(icon, nullptr);
    SIZE shown = IconSize(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)));
    EXPECT_EQ(shown.cx, AtScreen(32));
    EXPECT_EQ(shown.cy, AtScreen(32));
    about.DestroyWindow();
}

TEST_F(PicturesUnderWine, ButtonIconsAreHeldAtTheScreensSize) {
    for (UINT id : {IDI_SEARCH_DEVICE, IDI_READ, IDI_APPLY, IDI_EXIT}) {
        SCOPED_TRACE(id);
        CShownButton button;
        ASSERT_TRUE(button.Create("Read", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 100, 60), &host, 1000));
        ASSERT_EQ(button.SetIconResources(id, static_cast<UINT>(ICON_GRAY_COPY)), static_cast<DWORD>(IBR_OK));
        EXPECT_EQ(button.Shown(0).cx, AtScreen(32));
        EXPECT_EQ(button.Shown(0).cy, AtScreen(32));
        // The grey copy for the disabled button is made from the scaled icon.
        EXPECT_EQ(button.Shown(1).cx, AtScreen(32));
        button.DestroyWindow();
    }
}

}  // namespace
