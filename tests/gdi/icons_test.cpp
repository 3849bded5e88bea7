// Icons through their masks, images from resources, and DrawStateA.
#include <gtest/gtest.h>

#include "platform/base/resources.h"
#include "tests/gdi/canvas.h"

using gditest::Canvas;
using Picture = std::vector<std::string>;

namespace {

// kFace, kHighlight and kShadow hold the same values as the default button face, highlight and
// shadow colours, so the pictures can name what DrawStateA paints for a disabled image. A change
// to the default scheme has to be repeated here.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kFace = RGB(212, 208, 200);
constexpr COLORREF kHighlight = RGB(255, 255, 255), kShadow = RGB(128, 128, 128);

// 4×4 RGBA: transparent corners, a red ring round a green middle, and one
// half-transparent blue pixel (alpha 100) at (2,3) that counts as transparent.
const unsigned char kIconPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00,
    0x1e, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x00, 0x82, 0xff, 0x40, 0xf4, 0x1f, 0x4c, 0x41, 0x39,
    0x30, 0x08, 0x65, 0xa3, 0x09, 0xc0, 0x55, 0x31, 0xfc, 0x4f, 0x01, 0xb1, 0x01, 0x24, 0x40, 0x17, 0x4e, 0xb3,
    0x13, 0x6c, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// 900 is registered as an icon and 901 as a bitmap. The tests for missing resources rely on that
// split when they ask for 900 as a bitmap and expect null.
constexpr WORD kIconId = 900, kBitmapId = 901, kBrokenId = 902;

class ResourceImages : public testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share these registrations and
    // must not change them.
    static void SetUpTestSuite() {
        res::RegisterIcon(kIconId, res::IconGroup{{res::PngBlob{kIconPng, sizeof kIconPng}}});
        res::RegisterBitmap(kBitmapId, res::PngBlob{kIconPng, sizeof kIconPng});
        // Static, because the tests load this resource after the function has returned. The four
        // bytes do not begin with a PNG signature, so decoding has to fail.
        static const unsigned char junk[] = {1, 2, 3, 4};
        res::RegisterIcon(kBrokenId, res::IconGroup{{res::PngBlob{junk, sizeof junk}}});
    }
    // Zero sizes without LR_DEFAULTSIZE ask for the image's own 4×4 size. The caller owns the
    // handle and must pass it to DestroyIcon.
    HICON loadIcon() {
        return static_cast<HICON>(
            LoadImageA(res::ProgramModule(), MAKEINTRESOURCEA(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    }
    // A blended or otherwise unexpected colour has no entry and shows up as '?', so comparing
    // pictures also catches stray antialiasing.
    const std::map<COLORREF, char> legend_ = {{kFace, '.'}, {kRed, 'R'}, {kGreen, 'G'}, {kHighlight, 'H'},
                                              {kShadow, 'S'}, {RGB(0, 0, 0), 'K'}};
};

TEST_F(ResourceImages, IconDrawsThroughTheMaskTakenFromAlpha) {
    HICON icon = loadIcon();
    ASSERT_NE(icon, nullptr);
    Canvas c(6, 6, kFace);
    ASSERT_TRUE(DrawIconEx(c.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The icon's corner lands on (1,1). Its half-transparent pixel (2,3) therefore falls on (3,4),
    // which must still show the plain face colour, with no blue mixed in.
    EXPECT_EQ(c.picture(legend_), (Picture{"......", "..RR..", ".RGGR.", ".RGGR.", "..R...", "......"}));
    EXPECT_TRUE(DestroyIcon(icon));
    // The first call ended the handle's life, so a second one has to report failure.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(ResourceImages, IconInfoHandsOutFreshCopiesAndTheCentreAsHotspot) {
    HICON icon = loadIcon();
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // The hotspot of an icon is half its size: 4 / 2 = 2 in both directions.
    EXPECT_EQ(info.xHotspot, 2u);
    EXPECT_EQ(info.yHotspot, 2u);
    // The two extra bitmaps are the colour and mask copies. They belong to the caller, and the
    // counts at the end balance only if both are deleted.
    EXPECT_EQ(gdi::LiveObjectCounts().bitmaps, before.bitmaps + 2);
    BITMAP colour{}, mask{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    {
        // The inner scope destroys the canvas, with its DC and bitmap, before the final count.
        // Canvas pixel (2,2) is icon pixel (1,1), part of the green middle.
        Canvas c(6, 6, kFace);
        DrawIconEx(c.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);  // the icon kept its own
        EXPECT_EQ(c.at(2, 2), kGreen);
    }
    DestroyIcon(icon);
    // Destroying the icon lowers the total by one and leaves the bitmap count as it was, so the
    // images inside an icon are not counted as separate objects.
    gdi::ObjectCounts expected = before;
    --expected.icons;
    --expected.total;
    EXPECT_EQ(gdi::LiveObjectCounts(), expected);
}

// In order: an unregistered id, bytes that do not decode, an icon id requested as a bitmap, a name
// instead of a number, and LoadBitmapA on an icon id.
TEST_F(ResourceImages, MissingOrBrokenResourcesGiveNone) {
    EXPECT_EQ(LoadImageA(res::ProgramModule(), MAKEINTRESOURCEA(999), IMAGE_ICON, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(res::ProgramModule(), MAKEINTRESOURCEA(kBrokenId), IMAGE_ICON, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(res::ProgramModule(), MAKEINTRESOURCEA(kIconId), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(res::ProgramModule(), "by-name", IMAGE_ICON, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadBitmapA(res::ProgramModule(), MAKEINTRESOURCEA(kIconId)), nullptr);
}

TEST_F(ResourceImages, SizesFollowTheRequest) {
    struct Case {
        int cx, cy;
        UINT flags;
        // Zero means the stored size, an explicit size scales the image, and zero with
        // LR_DEFAULTSIZE gives the 32×32 system size.
        int width, height;
    } cases[] = {{0, 0, 0, 4, 4}, {8, 8, 0, 8, 8}, {0, 0, LR_DEFAULTSIZE, 32, 32}};
    for (const Case& k : cases) {
        HICON icon = static_cast<HICON>(
            LoadImageA(nullptr, MAKEINTRESOURCEA(kIconId), IMAGE_ICON, k.cx, k.cy, k.flags));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // Doubling the hotspot recovers the size because the sizes here are even: 8 gives hotspot
        // 4 and 8 again. An odd size would lose one to integer division.
        EXPECT_EQ(static_cast<int>(info.xHotspot) * 2, k.width);
        EXPECT_EQ(static_cast<int>(info.yHotspot) * 2, k.height);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    HBITMAP bitmap = LoadBitmapA(res::ProgramModule(), MAKEINTRESOURCEA(kBitmapId));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bitmap);
}

TEST_F(ResourceImages, DisabledIconIsEmbossedAtItsOwnSize) {
    HICON icon = loadIcon();
    Canvas c(7, 7, kFace);
    // A layout rectangle larger than the icon bounds the area; it never stretches.
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 6, 6,
                           DST_ICON | DSS_DISABLED));
    // The shape appears in the highlight colour one pixel right and down, with the shadow copy on
    // top at the requested place. The icon's bottom pixel (1,3) lands on (2,4) as S, while the row
    // above it, shifted, leaves H at 3 to 5.
    EXPECT_EQ(c.picture(legend_),
              (Picture{".......", "..SS...", ".SSSS..", ".SSSSH.", "..SHHH.", "...H...", "......."}));
    // Without this the highlight pixels outside the icon's shape would remain in the second
    // picture.
    c.clear(kFace);
    DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 1, 1, 6, 6, DST_ICON);
    EXPECT_EQ(c.picture(legend_),
              (Picture{".......", "..RR...", ".RGGR..", ".RGGR..", "..R....", ".......", "......."}));
    DestroyIcon(icon);
}

// A bitmap has no mask, so white serves as its background. The shadows of (0,0) and (1,1) stay in
// place, the highlight of the first is hidden under the second shadow, and that of the second
// lands on (2,2), just below the 3×2 area.
TEST(DrawState, DisabledBitmapShapeIsWhateverIsNotWhite) {
    Canvas image(3, 2);
    SetPixel(image.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(image.dc(), 1, 1, RGB(10, 200, 30));
    Canvas c(5, 4, kFace);
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image.bitmap()), 0, 0, 0, 3, 2,
                           DST_BITMAP | DSS_DISABLED));
    std::map<COLORREF, char> legend = {{kFace, '.'}, {kHighlight, 'H'}, {kShadow, 'S'}};
    EXPECT_EQ(c.picture(legend), (Picture{"S....", ".S...", "..H..", "....."}));
}

TEST(DrawState, EmbossFollowsTheSystemColours) {
    gdi::SetSysColorForTesting(COLOR_BTNSHADOW, RGB(1, 2, 3));
    Canvas image(1, 1, RGB(0, 0, 0));
    Canvas c(2, 2, kFace);
    DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(image.bitmap()), 0, 0, 0, 0, 0,
               DST_BITMAP | DSS_DISABLED);
    // The colours are shared by the whole process, so they are reset before the checks. The pixels
    // are already painted and keep the changed shadow.
    gdi::ResetSysColors();
    EXPECT_EQ(c.at(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(c.at(1, 1), kHighlight);
}

TEST(DrawState, DisabledTextIsEmbossedToo) {
    Canvas c(60, 20, kFace);
    SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
    const char* text = "Apply";
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(text), 0, 2, 2, 0, 0,
                           DST_TEXT | DSS_DISABLED));
    int shadow = 0, highlight = 0, other = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF p = c.at(x, y);
            shadow += p == kShadow;
            highlight += p == kHighlight;
            other += p != kShadow && p != kHighlight && p != kFace;
        }
    // The limits are loose because glyph shapes depend on the installed font; what must hold
    // exactly is that no third colour appears.
    EXPECT_GT(shadow, 20);
    EXPECT_GT(highlight, 5);
    EXPECT_EQ(other, 0);  // two flat colours, no antialiased ink
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
}

// Draws from (0,0) and leaves the placing to the viewport origin that DrawStateA sets. With a size
// of 3 the bars are row 1 and column 1, since 3 / 2 = 1 and the rectangles are one pixel thick.
BOOL DrawCross(HDC dc, LPARAM, WPARAM, int width, int height) {
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT across{0, height / 2, width, height / 2 + 1}, down{width / 2, 0, width / 2 + 1, height};
    FillRect(dc, &across, black);
    FillRect(dc, &down, black);
    return TRUE;
}

TEST(DrawState, ComplexCallbackDrawsAtTheOffsetAndEmbossesWhenDisabled) {
    Canvas c(5, 5, kFace);
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, DrawCross, 0, 0, 1, 1, 3, 3, DST_COMPLEX));
    std::map<COLORREF, char> legend = {{kFace, '.'}, {kHighlight, 'H'}, {kShadow, 'S'}, {RGB(0, 0, 0), 'K'}};
    EXPECT_EQ(c.picture(legend), (Picture{".....", "..K..", ".KKK.", "..K..", "....."}));
    POINT origin{};
    GetViewportOrgEx(c.dc(), &origin);
    EXPECT_EQ(origin.x, 0);  // the callback's offset is undone
    c.clear(kFace);
    ASSERT_TRUE(DrawStateA(c.dc(), nullptr, DrawCross, 0, 0, 1, 1, 3, 3, DST_COMPLEX | DSS_DISABLED));
    // The callback paints in black, yet its output serves only as a shape: the cross turns into
    // shadow, and its shifted copy shows at (3,3), (4,3) and (3,4).
    EXPECT_EQ(c.picture(legend), (Picture{".....", "..S..", ".SSS.", "..SHH", "...H."}));
    // A complex image can only be drawn by a callback, so the call fails without one.
    EXPECT_FALSE(DrawStateA(c.dc(), nullptr, nullptr, 0, 0, 1, 1, 3, 3, DST_COMPLEX));
}

TEST(Icon, MaskOneWithColourInvertsTheScreen) {
    // AND mask then XOR image: transparent (1) with a non-black image pixel inverts.
    const unsigned char maskBits[2] = {0x40, 0x00};  // 0 1
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    const std::uint32_t pixels[2] = {0x0000FF00, 0x00FFFFFF};  // 0x00RRGGBB: green, white
    HBITMAP colour = CreateBitmap(2, 1, 1, 32, pixels);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    // The icon has copies of both bitmaps, so the sources can go before it is drawn.
    DeleteObject(mask);
    DeleteObject(colour);
    Canvas c(2, 1, RGB(10, 20, 30));
    DrawIconEx(c.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.at(0, 0), kGreen);
    // XOR with white inverts each channel: 255 - 10, 255 - 20 and 255 - 30.
    EXPECT_EQ(c.at(1, 0), RGB(245, 235, 225));
    // The copy must still draw after the original is destroyed, which shows that it does not share
    // the original's images.
    HICON copy = CopyIcon(icon);
    DestroyIcon(icon);
    c.clear(0);
    DrawIconEx(c.dc(), 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(c.at(0, 0), kGreen);
    DestroyIcon(copy);
    ICONINFO noColour{TRUE, 0, 0, mask, nullptr};
    EXPECT_EQ(CreateIconIndirect(&noColour), nullptr);
}

}  // namespace
