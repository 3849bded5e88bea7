// DCs and GDI objects through their C++ objects: what SelectObject hands
// back, who deletes a handle, point-size fonts, and the DC helpers whose
// pixels the custom controls rely on.
#include <gtest/gtest.h>

#include "platform/afx/afx.h"
#include "tests/afx/window_fixture.h"

namespace {

// Checks the C++ wrappers by keeping raw handles beside the objects and asking GDI about both:
// which object comes back, whether a handle still exists, which colour a pixel has. The fixture
// holds a memory DC with a 12 by 10 bitmap selected, so drawing can be read back through GetPixel
// without a window. Tests that select their own objects put the earlier ones back before those
// objects go out of scope. The menu and paint tests need real windows instead, and count menu
// items or repaints.
class MemoryDC : public ::testing::Test {
protected:
    MemoryDC() {
        dc.CreateCompatibleDC(nullptr);
        CDC screen;
        screen.Attach(GetDC(nullptr));
        // Made compatible with the screen, not with dc: a new memory DC holds a monochrome bitmap,
        // and a bitmap compatible with that would have no colours to probe.
        bitmap.CreateCompatibleBitmap(&screen, 12, 10);
        // Detach takes the handle out of the wrapper first, since a DC from GetDC must be released
        // and not deleted by the destructor of screen.
        ReleaseDC(nullptr, screen.Detach());
        original = dc.SelectObject(&bitmap);
    }
    // Members are destroyed after this body, bitmap before dc, so the bitmap has to leave the DC
    // here before its handle is deleted.
    ~MemoryDC() override { dc.SelectObject(original); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* original = nullptr;
};

TEST_F(MemoryDC, SelectObjectHandsBackThePreviousObjectAsItsOwnerOrAStandIn) {
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, &bitmap);
    BITMAP info{};
    ASSERT_TRUE(original->GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 1) << "the stand-in wraps the DC's own 1x1 bitmap";

    CBrush red(RGB(255, 0, 0));
    CBrush* before = dc.SelectObject(&red);
    ASSERT_NE(before, nullptr);
    CBrush blue(RGB(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(&blue), &red) << "an owned handle comes back as its owner";
    // Puts the first brush back while red and blue still exist; neither is selected when its
    // destructor deletes it.
    EXPECT_EQ(dc.SelectObject(before), &blue);

    // A stand-in lasts while its handle does, so it can be kept and put back later.
    afx::DeleteTempMaps();
    EXPECT_EQ(CBrush::FromHandle(static_cast<HBRUSH>(before->GetSafeHandle())), before);
}

// Copies of the raw handles outlive the inner block, so GetObjectType can be asked afterwards; it
// answers 0 for a handle that no longer exists.
TEST(GdiObjects, AnObjectDeletesOnlyTheHandleItOwns) {
    HBRUSH kept = nullptr;
    HBRUSH borrowed = CreateSolidBrush(RGB(1, 1, 1));
    {
        CBrush owned(RGB(9, 9, 9));
        kept = static_cast<HBRUSH>(owned.GetSafeHandle());
        EXPECT_EQ(GetObjectType(kept), OBJ_BRUSH);
        CBrush* standIn = CBrush::FromHandle(borrowed);
        EXPECT_EQ(standIn->GetSafeHandle(), borrowed);
        afx::DeleteTempMaps();
    }
    EXPECT_EQ(GetObjectType(kept), 0u) << "the owner deleted its brush";
    EXPECT_EQ(GetObjectType(borrowed), OBJ_BRUSH) << "a stand-in never deletes";
    EXPECT_TRUE(DeleteObject(borrowed));

    CBrush empty;
    // With no handle there is nothing to delete, and the call reports FALSE.
    EXPECT_FALSE(empty.DeleteObject());
    CBrush twice;
    EXPECT_TRUE(twice.CreateSolidBrush(RGB(2, 2, 2)));
    EXPECT_FALSE(twice.CreateSolidBrush(RGB(3, 3, 3))) << "one handle per object";
    CBrush other;
    EXPECT_FALSE(other.Attach(twice.GetSafeHandle())) << "one owner per handle";
}

// The heights fit 96 pixels per inch: 80 tenths are 8 points, and 8 * 96 / 72 = 10.67 rounds to
// 11. The minus sign asks for character height without internal leading.
TEST(GdiObjects, PointFontsTakeTheirHeightFromTheScreenResolution) {
    struct Case {
        int tenths;
        LONG height;
    } cases[] = {{80, -11}, {100, -13}, {120, -16}};
    for (const Case& c : cases) {
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "Tahoma"));
        LOGFONT lf{};
        ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.tenths;
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    }
}

TEST_F(MemoryDC, Draw3dRectPutsTheCornersWithTheRightAndBottomEdges) {
    const COLORREF face = RGB(10, 20, 30), light = RGB(255, 255, 255), dark = RGB(128, 128, 128);
    dc.FillSolidRect(0, 0, 12, 10, face);
    EXPECT_EQ(dc.GetBkColor(), face) << "FillSolidRect leaves its colour as the background";
    // Right and bottom are exclusive, so the frame's last column is 10 and its last row is 8. That
    // is why (9, 1) is still light and (10, 1) is dark.
    CRect r(1, 1, 11, 9);
    dc.Draw3dRect(&r, light, dark);
    struct Probe {
        int x, y;
        COLORREF expected;
    } probes[] = {
        {1, 1, light}, {9, 1, light}, {1, 7, light},   // top and left edges
        {10, 1, dark}, {1, 8, dark},  {10, 8, dark},   // right and bottom edges take the corners
        {2, 2, face},  {9, 7, face},  {0, 0, face},    // inside and outside untouched
        {11, 9, face},
    };
    for (const Probe& p : probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(MemoryDC, ViewportOriginAndTextExtentComeBackAsValues) {
    EXPECT_EQ(dc.SetViewportOrg(3, 4), CPoint(0, 0));
    // Each call returns the origin it replaces, so this one both checks the first call and
    // restores the origin.
    EXPECT_EQ(dc.SetViewportOrg(CPoint(0, 0)), CPoint(3, 4));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Sans Serif"));
    CFont* previous = dc.SelectObject(&font);
    const CSize wide = dc.GetTextExtent("WWWW");
    const CSize narrow = dc.GetTextExtent(CString("iiii"));
    EXPECT_GT(wide.cx, narrow.cx);
    // The height comes from the font and not from the letters, while the width depends on the
    // text.
    EXPECT_EQ(wide.cy, narrow.cy);
    dc.SelectObject(previous);
}

TEST(Menus, TheSystemMenuIsBorrowedAndACreatedMenuIsOwned) {
    HWND window = CreateWindowExA(0, "Static", "menu", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CMenu* system = CWnd::FromHandle(window)->GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    // The count is taken first because the system menu already has items of its own; only the two
    // added ones are checked.
    const UINT before = system->GetMenuItemCount();
    EXPECT_TRUE(system->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(system->AppendMenu(MF_STRING, 0x10, "&About FieldBus..."));
    EXPECT_EQ(system->GetMenuItemCount(), before + 2);
    CString text;
    system->GetMenuString(0x10, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&About FieldBus...");

    HMENU popup = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        popup = menu.m_hMenu;
        EXPECT_TRUE(IsMenu(popup));
    }
    EXPECT_FALSE(IsMenu(popup));
    DestroyWindow(window);
}

class CPainted : public CWnd {
public:
    int paints = 0;
    COLORREF colour = RGB(0, 0, 255);

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colour);
    }
    // Answering TRUE says the background is done, so the pixels read later come from OnPaint
    // alone.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainted, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class PaintTest : public afx_test::WindowTest {};

TEST_F(PaintTest, APaintDCValidatesWhatItPaints) {
    CPainted wnd;
    ASSERT_TRUE(wnd.CreateEx(0, afx_test::kRecorderClass, "paint", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr,
                             nullptr));
    wnd.UpdateWindow();
    // Showing the window may already have painted it, so later counts are relative to this one.
    const int first = wnd.paints;
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, first + 1);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.paints, first + 1) << "EndPaint left nothing invalid";
    EXPECT_EQ(driver.Pixel(wnd.m_hWnd, POINT{20, 15}), RGB(0, 0, 255));
    wnd.colour = RGB(255, 0, 0);
    wnd.RedrawWindow();
    EXPECT_EQ(wnd.paints, first + 2);
    // (39, 29) is the last pixel of the 40 by 30 client area, which shows that the fill reaches
    // the far corner.
    EXPECT_EQ(driver.Pixel(wnd.m_hWnd, POINT{39, 29}), RGB(255, 0, 0));
    wnd.DestroyWindow();
}

}  // namespace
