// Rectangles, lines, frames and the focus rectangle, pixel by pixel.
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

#include "tests/gdi/canvas.h"

using gditest::Canvas;
using gditest::Selected;
using Picture = std::vector<std::string>;

namespace {

// Canvas::picture turns the bitmap into one string per row through a legend, so a test states its
// whole expected result as letters. A canvas made without a colour starts white and reads as dots;
// black is in the legend because DrawFocusRect makes it out of white.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
const std::map<COLORREF, char> kLegend = {{kWhite, '.'}, {kRed, 'R'}, {kBlue, 'B'}, {RGB(0, 0, 0), 'K'}};

// With a visible pen this rectangle would cover columns 1..4 and rows 1..3, right and bottom being
// exclusive. The null pen leaves the border unpainted and the fill stops one pixel sooner, at
// columns 1..3 and rows 1..2.
TEST(Rectangle, NullPenFillsOnePixelShortOfRightAndBottom) {
    Canvas c(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    {
        Selected pen(c.dc(), GetStockObject(NULL_PEN));
        Selected brush(c.dc(), red);
        ASSERT_TRUE(Rectangle(c.dc(), 1, 1, 5, 4));
    }
    DeleteObject(red);
    EXPECT_EQ(c.picture(kLegend), (Picture{"......", ".RRR..", ".RRR..", "......", "......"}));
}

TEST(Rectangle, BandsMeetWithoutGapAndKeepTheBottomRow) {
    // Bands drawn as Rectangle(x, top, xNext + 1, bottom): columns x..xNext-1, rows top..bottom-2.
    Canvas c(6, 3);
    HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ old = SelectObject(c.dc(), red);
    // Covers columns 0..2. The next band starts at x = 3, the first column this one leaves white,
    // and its right edge of 7 lies past the 6-pixel canvas so that column 5 is filled too.
    Rectangle(c.dc(), 0, 0, 4, 3);
    SelectObject(c.dc(), blue);
    Rectangle(c.dc(), 3, 0, 7, 3);
    SelectObject(c.dc(), old);
    DeleteObject(red);
    DeleteObject(blue);
    EXPECT_EQ(c.picture(kLegend), (Picture{"RRRBBB", "RRRBBB", "......"}));
}

// A visible pen takes the outermost pixels inside the rectangle: columns 0 and 4 and rows 0 and 3
// for (0,0,5,4), which leaves columns 1..3 of rows 1..2 to the brush. Pen width 0 means one pixel.
TEST(Rectangle, PenOutlinesInsideAndBrushFillsTheRest) {
    Canvas c(6, 5);
    HPEN pen = CreatePen(PS_SOLID, 0, kBlue);
    HBRUSH red = CreateSolidBrush(kRed);
    {
        Selected p(c.dc(), pen);
        Selected b(c.dc(), red);
        Rectangle(c.dc(), 0, 0, 5, 4);
    }
    {
        Selected p(c.dc(), pen);
        Selected b(c.dc(), GetStockObject(NULL_BRUSH));
        Rectangle(c.dc(), 2, 1, 6, 5);  // hollow: the red at (3,2) stays
    }
    DeleteObject(pen);
    DeleteObject(red);
    EXPECT_EQ(c.picture(kLegend), (Picture{"BBBBB.", "BRBBBB", "BRBRBB", "BBBBBB", "..BBBB"}));
}

struct LineCase {
    POINT from, to;
    Picture expected;
};

class LineToEnds : public testing::TestWithParam<LineCase> {};

// Test names show the line's ends, not the case's bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
}

// LineTo paints from the current position up to, but not including, its end, yet moves the
// position onto that end. A chained LineTo therefore starts by painting the pixel the one before
// left out.
TEST_P(LineToEnds, LeavesOutTheEndPoint) {
    const LineCase& lc = GetParam();
    Canvas c(5, 4);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    {
        Selected p(c.dc(), pen);
        MoveToEx(c.dc(), lc.from.x, lc.from.y, nullptr);
        LineTo(c.dc(), lc.to.x, lc.to.y);
        POINT now{};
        GetCurrentPositionEx(c.dc(), &now);
        EXPECT_EQ(now.x, lc.to.x);
        EXPECT_EQ(now.y, lc.to.y);
    }
    DeleteObject(pen);
    EXPECT_EQ(c.picture(kLegend), lc.expected);
}

// Each axis is drawn both ways because the missing pixel changes sides: (0,1) to (4,1) paints
// columns 0..3, the reverse columns 1..4. A line that ends where it starts paints nothing.
INSTANTIATE_TEST_SUITE_P(
    Directions, LineToEnds,
    testing::Values(LineCase{{0, 1}, {4, 1}, {".....", "RRRR.", ".....", "....."}},
                    LineCase{{4, 1}, {0, 1}, {".....", ".RRRR", ".....", "....."}},
                    LineCase{{2, 0}, {2, 3}, {"..R..", "..R..", "..R..", "....."}},
                    LineCase{{2, 3}, {2, 0}, {".....", "..R..", "..R..", "..R.."}},
                    LineCase{{0, 0}, {3, 3}, {"R....", ".R...", "..R..", "....."}},
                    LineCase{{1, 1}, {1, 1}, {".....", ".....", ".....", "....."}}));

TEST(LineTo, ButtonFrameOfFourPensLandsOnTheEdges) {
    // The raised three-dimensional frame of an owner-drawn button on (0,0,6,5).
    const COLORREF hi = RGB(1, 1, 1), light = RGB(2, 2, 2), dark = RGB(3, 3, 3), shadow = RGB(4, 4, 4);
    Canvas c(6, 5);
    const int L = 0, T = 0, R = 6, B = 5;
    struct Stroke {
        COLORREF colour;
        // Each stroke runs a to b to e, and e lies one pixel past the last one wanted, since
        // LineTo omits it. For dark, e is (5,-1), so column 5 is painted up to row 0.
        POINT a, b, e;
    } strokes[] = {{hi, {L, B - 1}, {L, T}, {R, T}},
                   {light, {L + 1, B - 1}, {L + 1, T + 1}, {R, T + 1}},
                   {dark, {L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1}},
                   {shadow, {L + 1, B - 2}, {R - 2, B - 2}, {R - 2, T}}};
    // The order decides who owns the shared corners: dark comes after hi and takes (5,0) and
    // (0,4), and shadow comes after light and takes (4,1) and (1,3).
    for (const Stroke& s : strokes) {
        HPEN pen = CreatePen(PS_SOLID, 0, s.colour);
        HGDIOBJ old = SelectObject(c.dc(), pen);
        MoveToEx(c.dc(), s.a.x, s.a.y, nullptr);
        LineTo(c.dc(), s.b.x, s.b.y);
        LineTo(c.dc(), s.e.x, s.e.y);
        // The former pen goes back first, because a pen cannot be deleted while it is selected.
        SelectObject(c.dc(), old);
        DeleteObject(pen);
    }
    std::map<COLORREF, char> legend = {{kWhite, '.'}, {hi, 'H'}, {light, 'l'}, {dark, 'D'}, {shadow, 's'}};
    EXPECT_EQ(c.picture(legend), (Picture{"HHHHHD", "HlllsD", "Hl..sD", "HssssD", "DDDDDD"}));
}

// FrameRect paints the border with the brush, one pixel thick, and leaves the interior alone.
TEST(FrameRect, PaintsOnePixelInsideTheRectangle) {
    Canvas c(5, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(FrameRect(c.dc(), &r, red));
    // One pixel wide, so the left and right edges are the same column: column 4, rows 1..2.
    RECT thin{4, 1, 5, 3};
    FrameRect(c.dc(), &thin, red);
    DeleteObject(red);
    EXPECT_EQ(c.picture(kLegend), (Picture{"RRRR.", "R..RR", "R..RR", "RRRR."}));
}

// The dots are the border pixels whose x + y is even, such as (5,1) but not (5,0). Being an XOR,
// the same call with the same rectangle restores what was there.
TEST(DrawFocusRect, DotsEveryOtherPixelAndASecondCallErases) {
    Canvas c(6, 5);
    RECT r{0, 0, 6, 5};
    ASSERT_TRUE(DrawFocusRect(c.dc(), &r));
    // XOR with white turns the dots black.
    EXPECT_EQ(c.picture(kLegend), (Picture{"K.K.K.", ".....K", "K.....", ".....K", "K.K.K."}));
    HBRUSH red = CreateSolidBrush(kRed);
    // Lies clear of the border, so the second XOR must leave this red as it is.
    RECT inside{2, 2, 4, 3};
    FillRect(c.dc(), &inside, red);
    DeleteObject(red);
    DrawFocusRect(c.dc(), &r);
    EXPECT_EQ(c.picture(kLegend), (Picture{"......", "......", "..RR..", "......", "......"}));
}

TEST(InvertRect, InvertsEveryChannel) {
    Canvas c(2, 1, RGB(10, 20, 30));
    // Covers only the right pixel; the left one shows that nothing outside changes. Each channel
    // becomes 255 minus itself, so 10 turns into 245.
    RECT r{1, 0, 2, 1};
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.at(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(c.at(1, 0), RGB(245, 235, 225));
}

TEST(Viewport, MovesLogicalOriginButNotTheClip) {
    Canvas c(6, 4);
    HBRUSH red = CreateSolidBrush(kRed);
    POINT before{};
    // From here logical (x, y) is device (x + 2, y + 1), until the origin is moved back.
    SetViewportOrgEx(c.dc(), 2, 1, &before);
    EXPECT_EQ(before.x, 0);
    IntersectClipRect(c.dc(), -1, 0, 3, 2);  // logical: device columns 1..4, rows 1..2
    // Far larger than the canvas, so the clip alone decides what turns red.
    RECT all{-10, -10, 10, 10};
    FillRect(c.dc(), &all, red);
    RECT box{};
    // The box is reported in logical units: device columns 1..4 come back as left -1 and right 3.
    EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -1);
    EXPECT_EQ(box.right, 3);
    // Brings the origin back to (0,0). The clip is held in device units and stays put, which is
    // why the pixel at (0,0) is now refused.
    OffsetViewportOrgEx(c.dc(), -2, -1, nullptr);
    POINT now{};
    GetViewportOrgEx(c.dc(), &now);
    EXPECT_EQ(now.x, 0);
    EXPECT_EQ(now.y, 0);
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, kBlue), CLR_INVALID);  // outside the clip
    DeleteObject(red);
    EXPECT_EQ(c.picture(kLegend), (Picture{"......", ".RRRR.", ".RRRR.", "......"}));
}

// SaveDC returns the depth of the saved stack, 1 for the first save, and RestoreDC(-1) pops the
// latest entry. Everything changed in between must come back together.
TEST(SaveDc, RestoresClipViewportColoursAndObjects) {
    Canvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    int level = SaveDC(c.dc());
    EXPECT_EQ(level, 1);
    HGDIOBJ stockPen = SelectObject(c.dc(), pen);
    SetTextColor(c.dc(), kBlue);
    SetViewportOrgEx(c.dc(), 1, 1, nullptr);
    IntersectClipRect(c.dc(), 0, 0, 1, 1);
    // The refused delete must leave the pen intact: it is deleted for real once RestoreDC has put
    // the stock pen back.
    EXPECT_FALSE(DeleteObject(pen));  // still selected
    ASSERT_TRUE(RestoreDC(c.dc(), -1));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), stockPen);
    EXPECT_EQ(GetTextColor(c.dc()), RGB(0, 0, 0));
    RECT box{};
    GetClipBox(c.dc(), &box);
    // The clip had been cut to one pixel; the full width of 4 shows that it was restored.
    EXPECT_EQ(box.right, 4);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(RestoreDC(c.dc(), 1));  // nothing saved any more
}

TEST(Extremes, CoordinatesAtTheEndsOfIntDrawOnlyWhatShows) {
    // Callers' arithmetic may hand over anything; nothing may wrap round.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    Canvas c(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    HBRUSH blue = CreateSolidBrush(kBlue);
    Selected p(c.dc(), pen);
    Selected b(c.dc(), blue);
    // Its width, hi - lo, does not fit in an int, so a plain subtraction would overflow.
    RECT everything{lo, lo, hi, hi};
    FrameRect(c.dc(), &everything, blue);
    DrawFocusRect(c.dc(), &everything);
    // Also paints over whatever the two calls before it left on the canvas, so the checks that
    // follow start from solid blue.
    Rectangle(c.dc(), lo, lo, hi, hi);  // outline far away, interior everywhere
    EXPECT_EQ(c.at(0, 0), kBlue);
    EXPECT_EQ(c.at(7, 7), kBlue);
    MoveToEx(c.dc(), lo, lo, nullptr);
    LineTo(c.dc(), hi, hi);  // the visible part is the diagonal
    EXPECT_EQ(c.at(3, 3), kRed);
    EXPECT_EQ(c.at(3, 4), kBlue);
    SetViewportOrgEx(c.dc(), hi, hi, nullptr);
    // The origin is already at hi, so adding hi again would overflow. Logical (0,0) then lies far
    // outside the bitmap and GetPixel must say so.
    OffsetViewportOrgEx(c.dc(), hi, hi, nullptr);
    FillRect(c.dc(), &everything, blue);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    // With TA_UPDATECP, TextOut starts at the current position and not at its arguments. From hi -
    // 1, advancing by the text's width would pass the end of int.
    SetTextAlign(c.dc(), TA_UPDATECP);
    MoveToEx(c.dc(), hi - 1, 0, nullptr);
    EXPECT_TRUE(TextOutA(c.dc(), 0, 0, "overflow", 8));
    RECT text{lo, lo, hi, hi};
    EXPECT_GT(DrawTextA(c.dc(), "centre", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    // Fitting the text would push right beyond hi; the expected result stops at hi.
    RECT calc{hi - 1, hi - 1, hi, hi};
    DrawTextA(c.dc(), "wide", -1, &calc, DT_CALCRECT);
    EXPECT_EQ(calc.right, hi);
    EXPECT_TRUE(BitBlt(c.dc(), lo, lo, hi, hi, c.dc(), hi, hi, SRCCOPY));
    // The pen and brush are still selected here, so stock objects replace them before they are
    // deleted.
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(blue);
}

// Valid coordinates are 0..1, so x = 2 is the first column outside. SetPixel returns the colour it
// set; a read outside the bitmap or without a DC gives CLR_INVALID.
TEST(Pixels, OutsideTheBitmapAreInvalid) {
    Canvas c(2, 2);
    EXPECT_EQ(SetPixel(c.dc(), 1, 1, kRed), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 1, 1), kRed);
    EXPECT_EQ(GetPixel(c.dc(), 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

}  // namespace
