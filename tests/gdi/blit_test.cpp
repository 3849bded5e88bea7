// Raster operations between colour and monochrome bitmaps.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/gdi/canvas.h"

using gditest::Canvas;
using gditest::Selected;

namespace {

// The three channels differ within each colour, so a swapped red and blue would show in the
// results. SRCAND, for example, gives RGB(0x30, 0x05, 0x20).
constexpr COLORREF kSrc = RGB(0xF0, 0x0F, 0x33);
constexpr COLORREF kDst = RGB(0x3C, 0x55, 0xA0);
constexpr COLORREF kPat = RGB(0x81, 0x42, 0x18);

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;
};

class ColourRop : public testing::TestWithParam<RopCase> {};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const RopCase& c, std::ostream* out) { *out << c.name; }

TEST_P(ColourRop, CombinesPatternSourceAndDestinationBitwise) {
    Canvas src(2, 2, kSrc), dst(2, 2, kDst);
    // The inner block ends the life of brush before the pattern is deleted, since GDI does not
    // delete a brush that is still selected into a DC.
    HBRUSH pattern = CreateSolidBrush(kPat);
    {
        Selected brush(dst.dc(), pattern);
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, GetParam().rop));
    }
    DeleteObject(pattern);
    EXPECT_EQ(dst.at(1, 1), GetParam().expected) << GetParam().name;
}

// A complement also sets the unused top byte of a COLORREF, so it is masked to 24 bits. For
// SRCERASE, ~kDst becomes RGB(0xC3, 0xAA, 0x5F), and ANDed with kSrc that gives RGB(0xC0, 0x0A,
// 0x13).
INSTANTIATE_TEST_SUITE_P(
    Table, ColourRop,
    testing::Values(RopCase{"SRCCOPY", SRCCOPY, kSrc}, RopCase{"SRCAND", SRCAND, kSrc & kDst},
                    RopCase{"SRCPAINT", SRCPAINT, kSrc | kDst}, RopCase{"SRCINVERT", SRCINVERT, kSrc ^ kDst},
                    RopCase{"PATCOPY", PATCOPY, kPat}, RopCase{"NOTSRCCOPY", NOTSRCCOPY, ~kSrc & 0xFFFFFF},
                    RopCase{"DSTINVERT", DSTINVERT, ~kDst & 0xFFFFFF},
                    RopCase{"MERGECOPY", MERGECOPY, kSrc & kPat},
                    RopCase{"SRCERASE", SRCERASE, kSrc & (~kDst & 0xFFFFFF)},
                    RopCase{"PATINVERT", PATINVERT, kPat ^ kDst}, RopCase{"BLACKNESS", BLACKNESS, 0},
                    RopCase{"WHITENESS", WHITENESS, 0xFFFFFF}));

// A 4×1 monochrome bitmap with bits 0 1 1 0 in a memory DC of its own.
struct MonoSource {
    MonoSource() {
        // The leftmost pixel is the highest bit: 0x60 is 0110 0000, and the width of 4 uses just
        // the first four bits. The second byte pads the row to the 16-bit boundary CreateBitmap
        // expects.
        const unsigned char bits[2] = {0x60, 0x00};
        bitmap = CreateBitmap(4, 1, 1, 1, bits);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, bitmap);
    }
    ~MonoSource() {
        // The bitmap has to leave the DC before it can be deleted, so the one selected at creation
        // goes back first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ previous;
};

TEST(MonoToColour, ZeroBitsTakeTextColourAndOneBitsBackground) {
    MonoSource mono;
    SetTextColor(mono.dc, RGB(9, 9, 9));  // the source DC's colours play no part
    Canvas dst(4, 1);
    SetTextColor(dst.dc(), RGB(255, 0, 0));
    SetBkColor(dst.dc(), RGB(0, 0, 255));
    // Bits 0 1 1 0 come out as red, blue, blue, red, from the colours of the destination DC.
    BitBlt(dst.dc(), 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.at(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.at(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dst.at(3, 0), RGB(255, 0, 0));
}

TEST(ColourToMono, PixelsOfTheSourceBackgroundBecomeOne) {
    Canvas src(3, 1, RGB(0, 128, 0));
    SetPixel(src.dc(), 1, 0, RGB(255, 255, 255));
    // Set on the source DC, because its background colour decides which pixels become 1.
    SetBkColor(src.dc(), RGB(0, 128, 0));
    // The destination starts as 0 1 1 0. Copying three pixels makes the first three 1 0 1 and
    // leaves the fourth at 0.
    MonoSource mono;
    BitBlt(mono.dc, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
    gdi::MonoView bits = gdi::MonoPixels(mono.bitmap);
    ASSERT_NE(bits.data, nullptr);
    // Green was the background: 1. White was not: 0, whatever its brightness.
    EXPECT_EQ(bits.data[0], 1);
    EXPECT_EQ(bits.data[1], 0);
    EXPECT_EQ(bits.data[2], 1);
    EXPECT_EQ(bits.data[3], 0);  // outside the copied area: untouched
}

TEST(MonoToMono, CopiesBitsAndInverts) {
    // Both bitmaps start as 0 1 1 0, so a blit that did nothing or forgot to invert would leave
    // that pattern instead of 1 0 0 1.
    MonoSource a, b;
    BitBlt(b.dc, 0, 0, 4, 1, a.dc, 0, 0, NOTSRCCOPY);
    gdi::MonoView bits = gdi::MonoPixels(b.bitmap);
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas
    // into more macro arguments.
    EXPECT_EQ((std::vector<int>{bits.data[0], bits.data[1], bits.data[2], bits.data[3]}),
              (std::vector<int>{1, 0, 0, 1}));
}

TEST(MaskAndImage, TransparentAreaShowsTheFaceBelow) {
    // Mask: 1 = transparent. Image: black where transparent.
    const COLORREF face = RGB(212, 208, 200), ink = RGB(200, 30, 40);
    MonoSource mask;  // bits 0 1 1 0: pixels 1 and 2 transparent
    Canvas image(4, 1, ink);
    SetPixel(image.dc(), 1, 0, 0);
    SetPixel(image.dc(), 2, 0, 0);
    Canvas dst(4, 1, face);
    // White for 1 and black for 0 turn the mask into all-ones and all-zeros pixels, which is what
    // the AND below needs.
    SetBkColor(dst.dc(), RGB(255, 255, 255));
    SetTextColor(dst.dc(), RGB(0, 0, 0));
    // The AND keeps the face where the mask is 1 and clears it to black where it is 0. The OR then
    // adds the image: ink over black gives ink, and black over the face leaves the face. In the
    // other order the AND would wipe out the ink.
    BitBlt(dst.dc(), 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(dst.dc(), 0, 0, 4, 1, image.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(dst.at(0, 0), ink);
    EXPECT_EQ(dst.at(1, 0), face);
    EXPECT_EQ(dst.at(2, 0), face);
    EXPECT_EQ(dst.at(3, 0), ink);
}

TEST(CompatibleBitmap, FollowsTheFormatSelectedInTheDc) {
    HDC fresh = CreateCompatibleDC(nullptr);
    HBITMAP fromFresh = CreateCompatibleBitmap(fresh, 3, 2);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(fromFresh, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);  // the default 1×1 bitmap is monochrome
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    Canvas colour(2, 2);
    HBITMAP fromColour = CreateCompatibleBitmap(colour.dc(), 3, 2);
    // Four 4-byte fields, two 2-byte fields and a 4-byte pointer make 24. The bit depth lies
    // within those bytes, and bm still holds 1 from the first bitmap, so reading 32 shows that the
    // short size was accepted.
    GetObjectA(fromColour, 24, &bm);  // the 32-bit platform's size of BITMAP
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HDC screen = gdi::CreateScreenDC();
    HBITMAP fromScreen = CreateCompatibleBitmap(screen, 3, 2);
    GetObjectA(fromScreen, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    for (HBITMAP b : {fromFresh, fromColour, fromScreen}) EXPECT_TRUE(DeleteObject(b));
    gdi::DeleteTargetDC(screen);
    DeleteDC(fresh);
}

TEST(BitBlt, ClipsToBothBitmapsAndHandlesOverlapWithinOne) {
    // Each pixel's colour is its own coordinates, so a result tells where it was copied from.
    Canvas c(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(c.dc(), x, y, RGB(x, y, 0));
    // Down and right by one within the same bitmap: every pixel read before it is written.
    ASSERT_TRUE(BitBlt(c.dc(), 1, 1, 4, 4, c.dc(), 0, 0, SRCCOPY));
    // Pixel (3, 3) now holds what was at (2, 2). A plain copy from the top left would have smeared
    // (0, 0) down the diagonal, giving black here.
    EXPECT_EQ(c.at(3, 3), RGB(2, 2, 0));
    EXPECT_EQ(c.at(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(c.at(0, 3), RGB(0, 3, 0));
    // A source rectangle hanging off the source leaves the destination alone there.
    Canvas small(2, 2, RGB(7, 7, 7));
    BitBlt(c.dc(), 0, 0, 4, 4, small.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(c.at(1, 1), RGB(7, 7, 7));
    // Beyond the 2 x 2 source, the value from the shift above remains.
    EXPECT_EQ(c.at(2, 2), RGB(1, 1, 0));
}

TEST(BitBlt, RefusesAMissingSourceButPatBltNeedsNone) {
    Canvas c(2, 2);
    EXPECT_FALSE(BitBlt(c.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    // BLACKNESS reads no source, so a null source DC is accepted.
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(c.at(0, 0), 0u);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    {
        Selected b(c.dc(), brush);
        EXPECT_TRUE(PatBlt(c.dc(), 1, 0, 1, 2, PATCOPY));
        // PatBlt has no source to offer, so an operation that needs one is refused.
        EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY));
    }
    DeleteObject(brush);
    EXPECT_EQ(c.at(1, 1), RGB(1, 2, 3));
    EXPECT_EQ(c.at(0, 1), 0u);
}

TEST(TargetDc, DrawsAtItsOriginInsideItsClip) {
    HBITMAP surface = gdi::CreateSurface(8, 6);
    // The origin is the surface's pixel (2, 1). The clip's right and bottom edges are exclusive,
    // so columns 2 to 5 and rows 1 to 3 can be drawn.
    HDC dc = gdi::CreateTargetDC(surface, {2, 1}, RECT{2, 1, 6, 4});
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{-5, -5, 20, 20};
    FillRect(dc, &all, red);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    // The viewport origin adds to the target's: 2 + 1 across and 1 + 0 down.
    SetViewportOrgEx(dc, 1, 0, nullptr);
    SetPixel(dc, 0, 0, RGB(0, 0, 255));  // target (3, 1)
    EXPECT_FALSE(SelectObject(dc, surface));
    EXPECT_FALSE(DeleteObject(surface));  // a live DC draws into it
    gdi::PixelView v = gdi::Pixels(surface);
    ASSERT_NE(v.data, nullptr);
    // Pixels are indexed as y * stride + x, with the top byte masked off. The checks take the last
    // pixel inside the clip, (5, 3), and its neighbours just outside, (5, 4) and (6, 3), which
    // must still be 0.
    EXPECT_EQ(v.data[1 * v.stride + 1] & 0xFFFFFF, 0u);
    EXPECT_EQ(v.data[1 * v.stride + 2] & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(v.data[1 * v.stride + 3] & 0xFFFFFF, RGB(0, 0, 255));
    EXPECT_EQ(v.data[3 * v.stride + 5] & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_EQ(v.data[4 * v.stride + 5] & 0xFFFFFF, 0u);
    EXPECT_EQ(v.data[3 * v.stride + 6] & 0xFFFFFF, 0u);
    // The DC goes first: the surface can be deleted once no DC draws into it. The handle is then
    // dead, so DeleteDC fails on it.
    EXPECT_TRUE(gdi::DeleteTargetDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    DeleteObject(red);
    EXPECT_TRUE(DeleteObject(surface));
}

}  // namespace
