// The paint cycle: invalidation, erase, order, clipping and presenting.
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "tests/user/support.h"

namespace usertest {
namespace {

class PaintTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        top = MakeTop(0, 0, 100, 80);
        Pump();
        Log().clear();
        // The first paint presents too, so both records are emptied before a test counts.
        display.presents.clear();
    }

    COLORREF Pixel(int x, int y) {
        gdi::PixelView view = gdi::Pixels(user::BackBuffer(top));
        // The stride counts pixels, not bytes. The mask drops the top byte so that the value can
        // be compared with RGB().
        return view.data[y * view.stride + x] & 0xFFFFFF;
    }

    // Windows of the logging class paint themselves in a colour of their own.
    void PaintIn(std::map<HWND, COLORREF> colours) {
        // The map is copied into the handler, which runs later, when the argument is gone. A
        // window without a colour still goes through BeginPaint and EndPaint, because that
        // validates it; otherwise WM_PAINT would keep coming.
        On(WM_PAINT, [colours](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            auto it = colours.find(hwnd);
            if (it != colours.end()) {
                HBRUSH brush = CreateSolidBrush(it->second);
                // Far larger than the windows, so what limits the fill is the clipping alone. The
                // clipping tests below rely on this.
                RECT everywhere{-1000, -1000, 1000, 1000};
                FillRect(dc, &everywhere, brush);
                DeleteObject(brush);
            }
            EndPaint(hwnd, &ps);
            return 0;
        });
    }

    HWND top = nullptr;
};

TEST_F(PaintTest, OneInvalidationGivesOnePaintAndEraseOnlyWhenAsked) {
    InvalidateRect(top, nullptr, FALSE);
    InvalidateRect(top, nullptr, FALSE);
    Pump();
    EXPECT_EQ(Count(WM_PAINT, top), 1);
    EXPECT_EQ(Count(WM_ERASEBKGND, top), 0);
    Pump();
    EXPECT_EQ(Count(WM_PAINT, top), 1) << "a validated window painted again";

    Log().clear();
    RECT part{10, 10, 20, 20};
    InvalidateRect(top, &part, TRUE);
    // A later request without erase does not cancel the earlier one: the two merge into one paint
    // that still erases.
    InvalidateRect(top, &part, FALSE);
    Pump();
    EXPECT_EQ(Count(WM_PAINT, top), 1);
    EXPECT_EQ(Count(WM_ERASEBKGND, top), 1);
}

TEST_F(PaintTest, PaintWaitsForPostedMessages) {
    InvalidateRect(top, nullptr, TRUE);
    PostMessageA(top, WM_APP, 0, 0);
    PostMessageA(top, WM_APP + 1, 0, 0);
    Pump();
    auto seq = Sequence({WM_APP, WM_APP + 1, WM_PAINT});
    ASSERT_EQ(seq.size(), 3u);
    // The invalidation came first, but WM_PAINT has to wait until no posted message is left.
    EXPECT_EQ(seq[2].second, WM_PAINT);
}

TEST_F(PaintTest, ParentPaintsFirstAndChildrenStayInsideTheirParents) {
    HWND child = MakeChild(top, 1, 10, 10, 30, 20);
    // grand starts at (30, 20) in top and would reach to x 79, but child ends at x 39 and y 29. So
    // (35, 25) is red, while (45, 25) and (35, 35) lie in grand's rectangle yet outside child and
    // stay blue.
    HWND grand = MakeChild(child, 2, 20, 10, 50, 50);
    PaintIn({{top, RGB(0, 0, 255)}, {child, RGB(0, 255, 0)}, {grand, RGB(255, 0, 0)}});
    Log().clear();
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    auto seq = Sequence({WM_PAINT});
    ASSERT_EQ(seq.size(), 3u);
    EXPECT_EQ(seq[0].first, top);
    EXPECT_EQ(seq[1].first, child);
    EXPECT_EQ(seq[2].first, grand);
    EXPECT_EQ(Pixel(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(15, 15), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(35, 25), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(45, 25), RGB(0, 0, 255)) << "a grandchild drew outside its parent";
    EXPECT_EQ(Pixel(35, 35), RGB(0, 0, 255));
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentsPaintOffItsChildren) {
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_CLIPCHILDREN);
    HWND child = MakeChild(top, 1, 10, 10, 30, 20);
    PaintIn({{top, RGB(0, 0, 255)}, {child, RGB(0, 255, 0)}});
    InvalidateRect(top, nullptr, TRUE);
    // The child needs its own invalidation, since the one for top no longer reaches it.
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    Log().clear();
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Count(WM_PAINT, child), 0) << "WS_CLIPCHILDREN: the parent's invalidation reached the child";
    // The child did not repaint, so its green is still there because top's oversized fill was
    // clipped around it.
    EXPECT_EQ(Pixel(15, 15), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(5, 5), RGB(0, 0, 255));
}

TEST_F(PaintTest, ClipSiblingsKeepsAPaintOffTheSiblingsAboveIt) {
    HWND above = MakeChild(top, 1, 10, 10, 30, 30);
    // The two overlap from 20 to 39 each way. The point (25, 25) is in the overlap and (45, 45) in
    // the lower window alone.
    HWND below = MakeChild(top, 2, 20, 20, 30, 30, WS_VISIBLE | WS_CLIPSIBLINGS);
    PaintIn({{top, RGB(0, 0, 255)}, {above, RGB(0, 255, 0)}, {below, RGB(255, 0, 0)}});
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Pixel(25, 25), RGB(0, 255, 0)) << "the window above was painted over";
    Log().clear();
    // Just the lower window paints here, so the overlap stays green only if that paint is clipped.
    InvalidateRect(below, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Count(WM_PAINT, below), 1);
    EXPECT_EQ(Count(WM_PAINT, above), 0);
    EXPECT_EQ(Pixel(25, 25), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(45, 45), RGB(255, 0, 0));
}

TEST_F(PaintTest, WhatIsPaintedIsPresentedAsDirtyRectangles) {
    RECT part{10, 20, 30, 25};
    InvalidateRect(top, &part, FALSE);
    Pump();
    ASSERT_EQ(display.presents.size(), 1u);
    EXPECT_EQ(display.presents[0].first, top);
    ASSERT_EQ(display.presents[0].second.size(), 1u);
    const RECT& dirty = display.presents[0].second[0];
    EXPECT_EQ(dirty.left, 10);
    EXPECT_EQ(dirty.top, 20);
    EXPECT_EQ(dirty.right, 30);
    EXPECT_EQ(dirty.bottom, 25);
    Pump();
    EXPECT_EQ(display.presents.size(), 1u) << "nothing new was drawn";
}

TEST_F(PaintTest, UpdateWindowAndRedrawWindowPaintAtOnce) {
    HWND child = MakeChild(top, 1, 0, 0, 10, 10);
    Pump();
    Log().clear();
    // No Pump runs between here and the counts, so the paints must come from UpdateWindow itself.
    InvalidateRect(top, nullptr, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(Count(WM_PAINT, top), 1);
    EXPECT_EQ(Count(WM_PAINT, child), 1);
    EXPECT_FALSE(display.presents.empty()) << "UpdateWindow shows its result";

    Log().clear();
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Count(WM_ERASEBKGND, top), 1);
    EXPECT_EQ(Count(WM_PAINT, top), 1);
    EXPECT_EQ(Count(WM_PAINT, child), 1);
    // Finds nothing more to paint, because RDW_UPDATENOW has already had the window painted and
    // validated.
    Pump();
    EXPECT_EQ(Count(WM_PAINT, top), 1);
}

TEST_F(PaintTest, BeginPaintReportsAnEraseThatWasNotDone) {
    // Zero means the background was not erased, so BeginPaint must pass the duty on in fErase.
    On(WM_ERASEBKGND, [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; });
    BOOL erase = FALSE;
    RECT paint{};
    On(WM_PAINT, [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        erase = ps.fErase;
        paint = ps.rcPaint;
        EndPaint(hwnd, &ps);
        return 0;
    });
    RECT part{5, 6, 7, 8};
    InvalidateRect(top, &part, TRUE);
    Pump();
    EXPECT_TRUE(erase);
    EXPECT_EQ(paint.left, 5);
    EXPECT_EQ(paint.bottom, 8);
}

TEST_F(PaintTest, HidingAChildRepaintsWhatItCovered) {
    HWND child = MakeChild(top, 1, 10, 10, 20, 20);
    Pump();
    Log().clear();
    // Hiding invalidates the uncovered part of top with erase; the child itself gets no paint.
    ShowWindow(child, SW_HIDE);
    Pump();
    EXPECT_EQ(Count(WM_ERASEBKGND, top), 1);
    EXPECT_EQ(Count(WM_PAINT, top), 1);
    EXPECT_EQ(Count(WM_PAINT, child), 0);
}

TEST_F(PaintTest, PaintsReleaseEveryObjectTheyUse) {
    // The border brings non-client painting into the count as well.
    HWND child = MakeChild(top, 1, 10, 10, 30, 20, WS_VISIBLE | WS_BORDER);
    PaintIn({{top, RGB(0, 0, 255)}, {child, RGB(0, 255, 0)}});
    Pump();
    // Taken after a first full paint, so objects that paint created and kept do not count as
    // leaks.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    InvalidateRect(top, nullptr, TRUE);
    HDC dc = GetDC(child);
    ReleaseDC(child, dc);
    Pump();
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

}  // namespace
}  // namespace usertest
