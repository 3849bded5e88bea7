// Object lifetimes and accounting, stock objects, system colours and the
// rectangle helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/base/resources.h"
#include "tests/gdi/canvas.h"

using gditest::Canvas;

namespace {

// A title banner's paint: off-screen DC and bitmap, a brush per band, the
// font selected and restored, the image copied onto the window's DC.
void PaintBanner(HDC target, int w, int h, HFONT font, bool leakOneBrush) {
    HDC mem = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    // The previous bitmap is kept because a selected bitmap cannot be deleted: it has to be put
    // back before the clean-up at the end.
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    RECT rect{0, 0, w, h};
    HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FillRect(mem, &rect, caption);
    // FillRect takes the brush as an argument and does not select it, so it can be deleted at
    // once.
    DeleteObject(caption);
    SetBkMode(mem, TRANSPARENT);
    SelectObject(mem, GetStockObject(NULL_PEN));
    // Integer division drops the remainder, and the last band takes it up. A width of 310 gives
    // bands of 5 pixels up to 295 and a last one of 15.
    int x = 0, bw = w / 60;
    for (int i = 0; i < 60; ++i) {
        int next = i == 59 ? w : x + bw;
        // The red part falls from 255 to 255 - 3 * 59 = 78, so it stays within a byte for the 60
        // bands.
        HBRUSH band = CreateSolidBrush(RGB(255 - 3 * i, 0, 0));
        HGDIOBJ oldBrush = SelectObject(mem, band);
        // With the null pen Rectangle leaves out its right edge, so next + 1 makes the fill reach
        // the start of the next band without a gap.
        Rectangle(mem, x, 0, next + 1, h);
        SelectObject(mem, oldBrush);
        // The brush is deselected first, because DeleteObject refuses one in use. Skipping the
        // deletion for a single band leaves exactly one brush alive for the accounting test to
        // find.
        if (!(leakOneBrush && i == 7)) DeleteObject(band);
        x = next;
    }
    HGDIOBJ oldFont = SelectObject(mem, font);
    SetTextColor(mem, RGB(0, 0, 0));
    DrawTextA(mem, "PROFIBUS", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    SelectObject(mem, oldFont);
    // The copy must come before the old bitmap is selected again, while mem still holds the
    // finished picture.
    BitBlt(target, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

TEST(Accounting, APaintThatReleasesWhatItMadeLeavesTheCountsAlone) {
    HBITMAP back = gdi::CreateSurface(320, 60);
    HFONT font = CreateFontA(24, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    HDC dc = gdi::CreateTargetDC(back, {10, 10}, RECT{10, 10, 310, 50});
    // Taken after the surface, font and DC exist, so that a difference can come only from
    // PaintBanner.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    PaintBanner(dc, 300, 40, font, false);
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
    PaintBanner(dc, 300, 40, font, true);
    gdi::ObjectCounts leaked = gdi::LiveObjectCounts();
    EXPECT_EQ(leaked.brushes, before.brushes + 1);
    // The total rises by the brush alone, so the DC, the bitmap and the other brushes were
    // released in the leaking run too.
    EXPECT_EQ(leaked.total, before.total + 1);
    gdi::DeleteTargetDC(dc);
    DeleteObject(font);
    DeleteObject(back);
}

TEST(Accounting, GreyIconSequenceReleasesAllButTheNewIcon) {
    // Icon information, two memory DCs on the screen DC, a grey copy pixel by
    // pixel, a new icon from it, then everything else released.
    const unsigned char maskBits[2] = {0x00, 0x00};
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    // The words are 0x00RRGGBB, the reverse of a COLORREF, so the second pixel reads back as
    // RGB(255, 128, 64).
    const std::uint32_t pixels[2] = {0x00000000, 0x00FF8040};
    HBITMAP colour = CreateBitmap(2, 1, 1, 32, pixels);
    ICONINFO made{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&made);
    DeleteObject(mask);
    DeleteObject(colour);
    // The source bitmaps are already gone here, so the icon is the one object of this test in the
    // starting count.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HDC screen = gdi::CreateScreenDC();
    HDC a = CreateCompatibleDC(screen), b = CreateCompatibleDC(screen);
    BITMAP bm{};
    ASSERT_NE(GetObjectA(info.hbmColor, 24, &bm), 0);
    int w = 2 * static_cast<int>(info.xHotspot), h = 2 * static_cast<int>(info.yHotspot);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 0);  // the hotspot of a 2×1 icon is (1, 0)
    // Halving a height of 1 gives 0, and doubling cannot bring it back, so the height is taken
    // from the bitmap instead.
    h = bm.bmHeight;
    HBITMAP grey = CreateBitmap(w, h, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    // Two DCs are needed because a memory DC holds one bitmap at a time, and source and copy are
    // used together.
    HGDIOBJ oldA = SelectObject(a, info.hbmColor), oldB = SelectObject(b, grey);
    for (int x = 0; x < w; ++x) {
        COLORREF p = GetPixel(a, x, 0);
        // A black pixel is skipped, not written. The check below that it reads 0 in the copy
        // therefore relies on the new bitmap starting out as zeros.
        if (p == 0) continue;
        // For the second pixel this is 75.136 + 7.296 + 76.245 = 158.677, which the cast cuts to
        // 158.
        int g = static_cast<int>(GetGValue(p) * 0.587 + GetBValue(p) * 0.114 + GetRValue(p) * 0.299);
        SetPixel(b, x, 0, RGB(g, g, g));
    }
    EXPECT_EQ(GetPixel(b, 0, 0), 0u);
    EXPECT_EQ(GetPixel(b, 1, 0), RGB(158, 158, 158));  // from RGB(255, 128, 64)
    // Both bitmaps must leave their DCs before the loop below, where each deletion is expected to
    // succeed.
    SelectObject(a, oldA);
    SelectObject(b, oldB);
    // The mask copied from the first icon is used again, so the grey icon keeps the same shape.
    ICONINFO greyInfo{TRUE, 0, 0, info.hbmMask, grey};
    HICON greyIcon = CreateIconIndirect(&greyInfo);
    ASSERT_NE(greyIcon, nullptr);
    for (HBITMAP bitmap : {grey, info.hbmColor, info.hbmMask}) EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
    DeleteDC(b);
    gdi::DeleteTargetDC(screen);

    gdi::ObjectCounts after = gdi::LiveObjectCounts();
    EXPECT_EQ(after.icons, before.icons + 1);
    // A total of one more than before also proves that the three DCs and three bitmaps are gone.
    EXPECT_EQ(after.total, before.total + 1);
    DestroyIcon(greyIcon);
    DestroyIcon(icon);
}

TEST(Selection, ReturnsThePreviousObjectOfTheSameKind) {
    Canvas c(2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    // The kind of the object decides which one it replaces, so a new DC gives back its default
    // black pen here and its white brush next.
    EXPECT_EQ(SelectObject(c.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(c.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc(), GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_BITMAP), c.bitmap());
    // An unknown handle and a null DC both give null; the brush, font and bitmap checks above show
    // what is selected until then.
    EXPECT_EQ(SelectObject(c.dc(), reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
    EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
    EXPECT_FALSE(DeleteObject(brush));  // selected
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));  // already gone
    // No deselecting is needed: the null pen took this pen's place earlier.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Selection, ABitmapLivesInOneDcAtATime) {
    Canvas c(2, 2);
    HDC other = CreateCompatibleDC(nullptr);
    // The canvas's own DC still holds the bitmap, so the second DC refuses it and keeps its
    // default one, which is read below.
    EXPECT_EQ(SelectObject(other, c.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(c.bitmap()));
    HGDIOBJ stock = GetCurrentObject(other, OBJ_BITMAP);
    HDC third = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(third, stock), stock);  // the default bitmap is shared
    DeleteDC(third);
    DeleteDC(other);
}

TEST(Descriptions, PensBrushesAndStockFontsDescribeThemselves) {
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 8, 7));
    LOGPEN lp{};
    // A null buffer asks for the size needed; the next call passes a buffer of that size and gets
    // the same number back.
    EXPECT_EQ(GetObjectA(pen, 0, nullptr), static_cast<int>(sizeof lp));
    ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 2);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 2));
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, RGB(1, 1, 2));
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    LOGBRUSH hollow{};
    GetObjectA(GetStockObject(NULL_BRUSH), sizeof hollow, &hollow);
    EXPECT_EQ(hollow.lbStyle, BS_NULL);
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_GT(std::strlen(lf.lfFaceName), 0u);
    EXPECT_EQ(GetObjectA(pen, 3, &lp), 0);  // too small
    EXPECT_EQ(CreatePen(3, 1, 0), nullptr);  // dashes are not drawn, so not made
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(SystemColours, ClassicSchemeWithBrushesThatFollowChanges) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
    // Fetched before the colour changes, so the fill below shows that an existing handle paints
    // with the new colour.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    gdi::SetSysColorForTesting(COLOR_BTNFACE, RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    Canvas c(1, 1);
    RECT r{0, 0, 1, 1};
    FillRect(c.dc(), &r, face);
    EXPECT_EQ(c.at(0, 0), RGB(1, 2, 3));
    gdi::ResetSysColors();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    // System brushes belong to the system, and callers must not count on deleting them.
    EXPECT_FALSE(DeleteObject(face));
    // An index out of range gives a null brush, but colour 0, which cannot be told from black.
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    EXPECT_EQ(GetSysColor(1000), 0u);
}

TEST(RectOps, HalfOpenGeometry) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out{};
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT{5, 5, 10, 10}));
    RECT far{10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));  // touching edges share no pixel
    // A failed intersection also overwrites the result with an empty rectangle, so the earlier {5,
    // 5, 10, 10} does not survive.
    EXPECT_TRUE(IsRectEmpty(&out));
    // Zero width makes this empty despite its height of 5, and the union ignores it instead of
    // stretching towards it.
    RECT empty{3, 3, 3, 8};
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_EQ(out, a);
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out, (RECT{0, 0, 20, 20}));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    // The right edge is outside: x = 10 fails, while y = 9 above is the last row inside.
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    RECT r{};
    SetRect(&r, 1, 2, 3, 4);
    // Inflating moves both sides outwards: {1, 2, 3, 4} becomes {0, 0, 4, 6}, and the offset then
    // adds 10 to left and right.
    InflateRect(&r, 1, 2);
    OffsetRect(&r, 10, 0);
    EXPECT_EQ(r, (RECT{10, 0, 14, 6}));
    CopyRect(&out, &r);
    EXPECT_TRUE(EqualRect(&out, &r));
}

TEST(Png, BitmapsAndDcsSaveAndReadBack) {
    Canvas c(3, 2, RGB(10, 20, 30));
    SetPixel(c.dc(), 2, 1, RGB(200, 100, 50));
    std::string path = testing::TempDir() + "gdi_png_test.png";
    ASSERT_TRUE(gdi::SavePng(c.dc(), path));
    EXPECT_FALSE(gdi::SavePng(c.bitmap(), "/nonexistent-dir/x.png"));
    // The cast picks the bitmap overload, as a bare nullptr would fit a DC too. The path is that
    // of the good file, which must survive the failed call because it is read next.
    EXPECT_FALSE(gdi::SavePng(static_cast<HBITMAP>(nullptr), path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> bytes(4096);
    // The buffer is larger than a 3×2 PNG needs and is cut to the bytes really read, so the
    // decoder gets the exact file length.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    res::RegisterBitmap(950, res::PngBlob{bytes.data(), bytes.size()});
    HBITMAP back = LoadBitmapA(nullptr, MAKEINTRESOURCEA(950));
    ASSERT_NE(back, nullptr);
    gdi::PixelView v = gdi::Pixels(back);
    EXPECT_EQ(v.data[0] & 0xFFFFFF, RGB(10, 20, 30));
    // The stride is added to a pixel index, so it counts pixels, not bytes; this is (2,1). The
    // mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(v.data[1 * v.stride + 2] & 0xFFFFFF, RGB(200, 100, 50));
    DeleteObject(back);
    std::remove(path.c_str());
}

}  // namespace
