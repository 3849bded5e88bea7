/*
 * Checks where a button puts its icon or bitmap, which of two images it shows in each state, and
 * who owns the handles. Most tests open a dialog with one bound button, change it through its
 * setters, pump, and compare single pixels with solid test colours, so a colour tells which image
 * was drawn. The layout tests call LayoutImage directly and compare rectangles. The ownership
 * tests compare live object counts before and after a call, which makes the moment of each
 * snapshot matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resources/program_resources.h"
#include "platform/gdi/surface.h"
#include "tests/controls/button_probe.h"
#include "tests/controls/host.h"

namespace {

constexpr WORD BUTTON_ID = 1001;
constexpr WORD OTHER_ID = 1002;
constexpr COLORREF MAIN = RGB(255, 0, 0);
constexpr COLORREF IDLE = RGB(0, 160, 0);
// A marker, not an icon handle: given as the idle icon, it makes SetIcons build a gray copy of the
// main one. The unsigned literal widens with zeros, so the upper half stays clear on 64-bit
// builds.
const HICON GRAY_COPY = reinterpret_cast<HICON>(static_cast<ULONG_PTR>(0xFFFFFFFEu));

class ImagesTest : public ::testing::Test {
protected:
    void Open(const char* caption, int width = 100, int height = 60) {
        // The host keeps a pointer to button_, not a copy. The second button has no bound control
        // and gives the dialog another tab stop.
        host_ = std::make_unique<test::HostDialog>(std::vector<test::HostItem>{
            {"Button", caption, BUTTON_ID, BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 10 + width, 10 + height},
             &button_},
            {"Button", "Other", OTHER_ID, BS_PUSHBUTTON | WS_TABSTOP, {150, 10, 200, 40}, nullptr},
        });
        host_->Open();
    }
    void Settle() { test::Pump(*host_); }
    // Reads what was last composed, so a setter needs Settle first; MouseAt pumps by itself.
    COLORREF At(int x, int y) { return test::Pixel(button_, x, y); }

    // Members are destroyed from the bottom up: the host closes its window while button_ still
    // exists, and the display goes last.
    display::HeadlessDisplay screen_;
    test::ButtonProbe button_;
    std::unique_ptr<test::HostDialog> host_;
};

TEST_F(ImagesTest, LayoutPlacesImageAndCaptionForEachAlignment) {
    struct Case {
        const char* name;
        BYTE align;
        BOOL caption;
        BOOL pressed;
        RECT item;
        DWORD width;
        POINT image;
        RECT captionAfter;
    };
    // The margin is 3 and centring halves the difference. For a 32 pixel image in 100 by 60, "top"
    // gives x = (100 - 32) / 2 = 34 and y = 3, "right" gives x = 100 - 32 - 3 = 65, and "bottom"
    // gives y = 60 - 32 - 3 = 25. An odd difference rounds down, (101 - 32) / 2 = 34, and a 40
    // pixel image in 30 starts at -5.
    const Case cases[] = {
        {"top", ALIGN_IMAGE_TOP, TRUE, FALSE, {0, 0, 100, 60}, 32, {34, 3}, {0, 32, 100, 60}},
        {"top pressed", ALIGN_IMAGE_TOP, TRUE, TRUE, {0, 0, 100, 60}, 32, {35, 4}, {0, 32, 100, 60}},
        {"top alone", ALIGN_IMAGE_TOP, FALSE, FALSE, {0, 0, 100, 60}, 32, {34, 14}, {0, 0, 100, 60}},
        {"left", ALIGN_IMAGE_LEFT, TRUE, FALSE, {0, 0, 100, 60}, 32, {3, 14}, {35, 0, 100, 60}},
        {"left alone", ALIGN_IMAGE_LEFT, FALSE, FALSE, {0, 0, 100, 60}, 32, {34, 14}, {0, 0, 100, 60}},
        {"right", ALIGN_IMAGE_RIGHT, TRUE, FALSE, {0, 0, 100, 60}, 32, {65, 14}, {3, 0, 65, 60}},
        {"right alone", ALIGN_IMAGE_RIGHT, FALSE, FALSE, {0, 0, 100, 60}, 32, {34, 0}, {0, 0, 100, 60}},
        {"bottom", ALIGN_IMAGE_BOTTOM, TRUE, FALSE, {0, 0, 100, 60}, 32, {34, 25}, {0, 0, 100, 28}},
        {"bottom alone", ALIGN_IMAGE_BOTTOM, FALSE, FALSE, {0, 0, 100, 60}, 32, {34, 14}, {0, 0, 100, 60}},
        {"odd difference", ALIGN_IMAGE_TOP, FALSE, FALSE, {0, 0, 101, 60}, 32, {34, 14}, {0, 0, 101, 60}},
        {"wider than item", ALIGN_IMAGE_TOP, FALSE, FALSE, {0, 0, 30, 60}, 40, {-5, 10}, {0, 0, 30, 60}},
    };
    Open("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(button_.SetImageAlignment(c.align, FALSE), IBR_OK);
        // LayoutImage trims the caption rectangle in place, so each case starts again from the
        // full item.
        RECT caption = c.item;
        RECT image{};
        button_.LayoutImage(c.caption, &c.item, &caption, c.pressed, c.width, c.width == 40 ? 40 : 32,
                            &image);
        EXPECT_EQ(image.left, c.image.x);
        EXPECT_EQ(image.top, c.image.y);
        // The right and bottom edges stay those of the item, moved by one when pressed; they do
        // not bound the image. "top" yields (34, 3) to (100, 60), not a box of 32 by 32.
        EXPECT_EQ(image.right, c.item.right + (c.pressed ? 1 : 0));
        EXPECT_EQ(image.bottom, c.item.bottom + (c.pressed ? 1 : 0));
        EXPECT_EQ(caption.left, c.captionAfter.left);
        EXPECT_EQ(caption.top, c.captionAfter.top);
        EXPECT_EQ(caption.right, c.captionAfter.right);
        EXPECT_EQ(caption.bottom, c.captionAfter.bottom);
    }
}

TEST_F(ImagesTest, CheckModeAndPressStyleShiftTheImage) {
    Open("x");
    button_.SetImageAlignment(ALIGN_IMAGE_TOP, FALSE);
    const RECT item{0, 0, 100, 60};
    RECT caption = item, image{};
    // This style moves the image by two pixels downwards only: y goes from 3 to 5 while x stays
    // 34.
    button_.SetPressedShift(PRESS_SHIFT_DOWN, FALSE);
    button_.LayoutImage(TRUE, &item, &caption, TRUE, 32, 32, &image);
    EXPECT_EQ(image.left, 34);
    EXPECT_EQ(image.top, 5);
    // In check mode the same pressed call adds no shift, so y is back at the margin of 3.
    button_.m_checkMode = TRUE;
    caption = item;
    button_.LayoutImage(TRUE, &item, &caption, TRUE, 32, 32, &image);
    EXPECT_EQ(image.left, 34);
    EXPECT_EQ(image.top, 3);
}

TEST(ImageButtonGray, GrayCopyWeighsTheChannelsAndLeavesBlackUnwritten) {
    const COLORREF source[8] = {RGB(255, 0, 0),     RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255),
                                RGB(100, 150, 200), RGB(0, 0, 1),   RGB(0, 0, 0),   RGB(1, 0, 0)};
    // The weights are 0.299, 0.587 and 0.114, and the sum is cut rather than rounded: 255 * 0.587
    // = 149.685 gives 149, and (100, 150, 200) gives 29.9 + 88.05 + 22.8 = 140.75, so 140.
    const BYTE gray[8] = {76, 149, 29, 255, 140, 0, 0, 0};
    test::ButtonProbe button;
    // Two rows: the icon's hotspot is its centre, so its height must be even.
    std::vector<COLORREF> pixels(source, source + 8);
    pixels.insert(pixels.end(), source, source + 8);
    HICON icon = test::PixelIcon(8, 2, pixels.data());
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    HICON copy = button.MakeGrayIcon(icon);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(gdi::LiveObjectCounts().icons, before.icons + 1);
    // A bitmap left over from building the copy would raise this count.
    EXPECT_EQ(gdi::LiveObjectCounts().bitmaps, before.bitmaps);
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(test::IconPixel(copy, x, 0), RGB(gray[x], gray[x], gray[x]));
    }
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(copy, &info));
    EXPECT_EQ(info.xHotspot, 4u);
    // GetIconInfo hands out new bitmaps that belong to the caller.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(copy);
    DestroyIcon(icon);
}

TEST_F(ImagesTest, IconSlotsTakeTwiceTheHotspotAndInvalidIconsEmptyEverySlot) {
    Open("x");
    // Hotspots of (16, 16) and (10, 12) double to 32 by 32 and 20 by 24.
    EXPECT_EQ(button_.SetIcons(test::SolidIcon(32, 32, MAIN), test::SolidIcon(20, 24, IDLE)), IBR_OK);
    EXPECT_EQ(button_.m_icons[0].width, 32u);
    EXPECT_EQ(button_.m_icons[0].height, 32u);
    EXPECT_EQ(button_.m_icons[1].width, 20u);
    EXPECT_EQ(button_.m_icons[1].height, 24u);

    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    EXPECT_EQ(button_.SetIcons(reinterpret_cast<HICON>(0x5150), nullptr), IBR_BAD_ICON);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(button_.m_icons[k].hIcon, nullptr);
        EXPECT_EQ(button_.m_icons[k].width, 0u);
        EXPECT_EQ(button_.m_bitmaps[k].hBitmap, nullptr);
    }
    // Both icons counted in the snapshot were owned by the button and are destroyed, although the
    // call itself failed.
    EXPECT_EQ(gdi::LiveObjectCounts().icons, before.icons - 2);

    // The first icon is valid but is destroyed along with the rejected call, so the count stays
    // two below the snapshot. The caller must not destroy it again.
    EXPECT_EQ(button_.SetIcons(test::SolidIcon(32, 32, MAIN), reinterpret_cast<HICON>(0x5150)),
              IBR_BAD_ICON);
    EXPECT_EQ(button_.m_icons[0].hIcon, nullptr);
    EXPECT_EQ(gdi::LiveObjectCounts().icons, before.icons - 2);
}

TEST_F(ImagesTest, ProgramIconResourcesLoadAtTheirOwnSizeWithAGreyIdleCopy) {
    RegisterProgramResources();
    Open("Apply");
    for (UINT id : {134u, 135u, 136u, 138u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(button_.SetIconResources(id, 0), IBR_OK);
        EXPECT_NE(button_.m_icons[0].hIcon, nullptr);
        EXPECT_EQ(button_.m_icons[0].width, 32u);
        EXPECT_EQ(button_.m_icons[0].height, 32u);
        EXPECT_EQ(button_.m_icons[1].hIcon, nullptr);
    }
    // The id carries a bit above its low 16, and an icon is still expected: the gray copy in slot
    // 1 can exist only if the main icon was loaded.
    EXPECT_EQ(button_.SetIconResources(0x10000 | 134, static_cast<UINT>(ICON_GRAY_COPY)), IBR_OK);
    ASSERT_NE(button_.m_icons[1].hIcon, nullptr);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            COLORREF c = test::IconPixel(button_.m_icons[1].hIcon, x, y);
            ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
        }
    }
}

TEST_F(ImagesTest, MissingIconResourceLeavesNoImage) {
    Open("x");
    button_.SetIcons(test::SolidIcon(16, 16, MAIN), nullptr);
    // A missing resource still reports IBR_OK, yet the icon set before it is dropped.
    EXPECT_EQ(button_.SetIconResources(4321, 0), IBR_OK);
    EXPECT_EQ(button_.m_icons[0].hIcon, nullptr);
}

TEST_F(ImagesTest, MainDialogButtonShowsItsIconOnTopAndTheCaptionBelow) {
    Open("Apply");
    button_.SetIcons(test::SolidIcon(32, 32, MAIN), nullptr);
    button_.SetFlatLook(FALSE, TRUE);
    button_.SetImageAlignment(ALIGN_IMAGE_TOP, TRUE);
    Settle();
    EXPECT_EQ(At(34, 3), MAIN);
    // The last icon pixel: 34 + 31 = 65 across and 3 + 31 = 34 down. The caption may therefore
    // start at row 35.
    EXPECT_EQ(At(65, 34), MAIN);
    EXPECT_NE(At(33, 3), MAIN);
    EXPECT_NE(At(66, 3), MAIN);
    EXPECT_NE(At(34, 35), MAIN);
    int captionTop = 60, captionPixels = 0;
    // Inside the frames and the focus rectangle.
    for (int y = 5; y < 55; ++y) {
        for (int x = 5; x < 95; ++x) {
            if (At(x, y) == GetSysColor(COLOR_BTNTEXT)) {
                captionTop = std::min(captionTop, y);
                ++captionPixels;
            }
        }
    }
    // Without this check, a caption that was never drawn would leave captionTop at 60 and pass the
    // next one.
    EXPECT_GT(captionPixels, 0);
    EXPECT_GE(captionTop, 35);
}

TEST_F(ImagesTest, DisabledIconIsEmbossed) {
    Open("");
    button_.SetIcons(test::SolidIcon(16, 16, MAIN), nullptr);
    button_.SetFlatLook(FALSE, FALSE);
    button_.EnableWindow(FALSE);
    Settle();
    // Centred: (42, 22) to (58, 38).
    EXPECT_EQ(At(50, 30), GetSysColor(COLOR_BTNSHADOW));
    // The highlight copy lies one pixel down and right of the shadow copy, so its last pixel, (57
    // + 1, 37 + 1), is not covered by the shadow.
    EXPECT_EQ(At(58, 38), GetSysColor(COLOR_BTNHIGHLIGHT));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) ASSERT_NE(At(x, y), MAIN);
    }
}

TEST_F(ImagesTest, IconChoiceFollowsLookHoverPressAndCheck) {
    Open("");
    // The icon covers columns 42 to 57 and rows 22 to 37, so this point lies inside it even when a
    // press shifts it by one. It tells which icon is shown, not where.
    auto shown = [&] { return At(50, 30); };
    button_.SetIcons(test::SolidIcon(16, 16, MAIN), test::SolidIcon(16, 16, IDLE));
    Settle();
    EXPECT_EQ(shown(), IDLE);  // flat, at rest
    test::MouseAt(button_, WM_MOUSEMOVE, {50, 30});
    EXPECT_EQ(shown(), MAIN);  // hot
    test::MouseAt(button_, WM_LBUTTONDOWN, {50, 30}, MK_LBUTTON);
    EXPECT_EQ(At(51, 31), MAIN);  // pressed, shifted by (1, 1)
    test::MouseAt(button_, WM_LBUTTONUP, {50, 30});
    test::MouseAt(button_, WM_MOUSEMOVE, {200, 200});
    EXPECT_EQ(shown(), IDLE);

    button_.SetFlatLook(FALSE, TRUE);
    test::MouseAt(button_, WM_MOUSEMOVE, {50, 30});
    EXPECT_EQ(shown(), IDLE);  // three-dimensional: never hot
    test::MouseAt(button_, WM_LBUTTONDOWN, {50, 30}, MK_LBUTTON);
    EXPECT_EQ(At(51, 31), MAIN);
    test::MouseAt(button_, WM_LBUTTONUP, {50, 30});

    button_.m_checkMode = TRUE;
    button_.SetFlatLook(TRUE, TRUE);
    button_.SetCheckState(1, TRUE);
    // The mouse is moved off the button so that hovering cannot be the reason for the main icon.
    test::MouseAt(button_, WM_MOUSEMOVE, {200, 200});
    Settle();
    EXPECT_EQ(shown(), MAIN);  // checked counts as pressed, not shifted
    button_.SetCheckState(0, TRUE);
    test::MouseAt(button_, WM_MOUSEMOVE, {50, 30});
    EXPECT_EQ(shown(), IDLE);  // hot plays no part in check mode
}

TEST_F(ImagesTest, GrayIdleIconIsMadeFromTheMainIcon) {
    Open("");
    EXPECT_EQ(button_.SetIcons(test::SolidIcon(16, 16, RGB(100, 150, 200)), GRAY_COPY), IBR_OK);
    Settle();
    EXPECT_EQ(At(50, 30), RGB(140, 140, 140));
    EXPECT_EQ(button_.m_icons[1].width, 16u);
}

TEST_F(ImagesTest, MaskedBitmapShowsTheFaceThroughItsTransparentColour) {
    Open("");
    button_.SetFlatLook(FALSE, FALSE);
    // Blue is 0x0000FF here but 0xFF0000 as a COLORREF, while magenta is the same in both orders.
    const DWORD magenta = 0xFF00FF, blue = 0x0000FF;  // CreateBitmap pixels are 0x00RRGGBB
    std::vector<DWORD> bits(16 * 16, blue);
    for (int x = 0; x < 16; ++x) bits[x] = magenta;  // top row see-through
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, bits.data());
    EXPECT_EQ(button_.SetBitmaps(bitmap, RGB(255, 0, 255), nullptr, 0), IBR_OK);
    EXPECT_EQ(button_.m_bitmaps[0].width, 16u);
    Settle();
    // The bitmap starts at row (60 - 16) / 2 = 22, so row 22 is the see-through one and row 23 the
    // first blue one.
    EXPECT_EQ(At(50, 22), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(At(50, 23), RGB(0, 0, 255));

    button_.EnableWindow(FALSE);
    Settle();
    EXPECT_EQ(At(50, 23), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(50, 22), GetSysColor(COLOR_BTNFACE));

    // With embossing off, a disabled button draws the bitmap in its own colours.
    button_.SetEmbossDisabledBitmap(FALSE, TRUE);
    Settle();
    EXPECT_EQ(At(50, 23), RGB(0, 0, 255));

    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    button_.ReleaseImages(TRUE);
    // The button frees the bitmap it was given and a second one it held with it, so the test
    // deletes neither.
    EXPECT_EQ(gdi::LiveObjectCounts().bitmaps, before.bitmaps - 2);
}

}  // namespace
