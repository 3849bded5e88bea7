// Statics: the parent's colours, where text lands for each alignment, a
// picture from the resources, the sunken edge, and whether clicks stop.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/base/resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kText = 10;
constexpr WORD kPicture = 11;
constexpr WORD kNotify = 12;
constexpr WORD kUnder = 13;
constexpr WORD kPlain = 14;
constexpr WORD kBitmapId = 901;
constexpr WORD kIconId = 902;
constexpr WORD kIcon = 15;
constexpr COLORREF kPictureColor = RGB(10, 200, 30);

// A 20 × 10 bitmap of one colour, registered as a PNG resource.
void RegisterTestBitmap() {
    // The picture is drawn and encoded once per process and kept in a static vector, so the
    // pointers registered below stay valid after this function returns. Later calls only register
    // the same bytes again.
    static std::vector<unsigned char> png;
    if (png.empty()) {
        HBITMAP bitmap = gdi::CreateSurface(20, 10);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(kPictureColor);
        RECT all{0, 0, 20, 10};
        FillRect(dc, &all, brush);
        // The brush was never selected into the DC, so it can go at once. The bitmap has to be
        // selected out before the DC is deleted and the picture is saved.
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        std::string path = ::testing::TempDir() + "stdctl_picture.png";
        ASSERT_TRUE(gdi::SavePng(bitmap, path));
        DeleteObject(bitmap);
        std::ifstream in(path, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
        std::remove(path.c_str());
    }
    res::RegisterBitmap(kBitmapId, res::PngBlob{png.data(), png.size()});
    // The icon group holds the same PNG as its single image, which is why the icon test looks for
    // the bitmap's colour.
    res::RegisterIcon(kIconId, res::IconGroup{{res::PngBlob{png.data(), png.size()}}});
}

// The first and last columns holding a pixel other than the background.
std::pair<int, int> InkColumns(display::Driver& d, HWND control, COLORREF background) {
    RECT rc;
    GetClientRect(control, &rc);
    // Both stay -1 when nothing differs from the background, so callers check first before they
    // work out gaps.
    int first = -1;
    int last = -1;
    for (int x = 0; x < rc.right; ++x) {
        for (int y = 0; y < rc.bottom; ++y) {
            if (Pixel(d, control, x, y) != background) {
                if (first < 0) first = x;
                last = x;
                // One pixel is enough to count the column.
                break;
            }
        }
    }
    return {first, last};
}

class StaticTest : public DialogTest {
protected:
    // The text static must stay the first item, because tests change its style through items[0].
    // kPlain has the same origin and width as the button kUnder but only 12 of its 30 units in
    // height, so every point of it also lies over the button.
    void SetUp() override {
        RegisterTestBitmap();
        user::DialogItemTemplate picture = Item("Static", "", kPicture, 10, 40, 60, 30, SS_BITMAP | SS_SUNKEN);
        picture.imageId = kBitmapId;
        user::DialogItemTemplate icon = Item("Static", "", kIcon, 80, 80, 20, 20, SS_ICON);
        icon.imageId = kIconId;
        items = {
            Item("Static", "Hi", kText, 10, 10, 100, 10, SS_LEFT),
            picture,
            icon,
            Item("Button", "Under", kUnder, 120, 40, 60, 30, BS_PUSHBUTTON),
            Item("Static", "Plain over the button", kPlain, 120, 40, 60, 12, SS_LEFT),
            Item("Static", "Notifying", kNotify, 120, 80, 60, 12, SS_LEFT | SS_NOTIFY),
        };
    }
};

TEST_F(StaticTest, TextAlignmentsPlaceTheText) {
    struct Case {
        DWORD style;
        const char* what;
    };
    for (Case c : {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"},
                   Case{SS_SIMPLE, "simple"}, Case{SS_LEFTNOWORDWRAP, "no wrap"}}) {
        SCOPED_TRACE(c.what);
        // Each pass runs a new dialog within the same test, so the record of the previous pass is
        // cleared.
        host = Host{};
        items[0].style = c.style;
        Run(display::Script().Do([&](display::Driver& d) {
            HWND text = d.Control(kText);
            RECT rc;
            GetClientRect(text, &rc);
            auto [first, last] = InkColumns(d, text, GetSysColor(COLOR_BTNFACE));
            ASSERT_GE(first, 0) << "nothing drawn";
            int leftGap = first;
            // The right gap counts blank columns after the last inked one: in a client 150 wide,
            // ink from 1 to 10 gives a left gap of 1 and a right gap of 139.
            int rightGap = rc.right - 1 - last;
            if (c.style == SS_CENTER) {
                EXPECT_LE(std::abs(leftGap - rightGap), 2);
            } else if (c.style == SS_RIGHT) {
                EXPECT_LT(rightGap, 3);
            } else {
                EXPECT_LT(leftGap, 3);
            }
        }));
    }
}

TEST_F(StaticTest, ParentBrushAndTextColour) {
    // HostProc hands out this brush each time a static asks for its colours, so it must outlive
    // the dialog and is deleted only after Run returns.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    host.staticBrush = red;
    host.staticText = RGB(0, 0, 255);
    Run(display::Script().Do([&](display::Driver& d) {
        HWND text = d.Control(kText);
        RECT rc;
        GetClientRect(text, &rc);
        // "Hi" is short and starts at the left, so the bottom right corner shows only the parent's
        // brush.
        EXPECT_EQ(Pixel(d, text, rc.right - 1, rc.bottom - 1), RGB(255, 0, 0));
        // Glyph edges blend into the red; the strokes' cores are blue.
        bool blue = false;
        for (int x = 0; x < 20 && !blue; ++x) {
            for (int y = 0; y < rc.bottom && !blue; ++y) {
                COLORREF p = Pixel(d, text, x, y);
                // A pure stroke pixel (0, 0, 255) passes. The bare background (255, 0, 0) fails,
                // and so does an even blend of the two, at about 127 each.
                blue = GetBValue(p) > 200 && GetRValue(p) < 100;
            }
        }
        EXPECT_TRUE(blue) << "text in the parent's colour";
    }));
    DeleteObject(red);
}

TEST_F(StaticTest, DefaultColoursWithoutAnAnswer) {
    // staticBrush is still null here, so HostProc returns FALSE and the default colours apply.
    Run(display::Script().Do([&](display::Driver& d) {
        HWND text = d.Control(kText);
        RECT rc;
        GetClientRect(text, &rc);
        EXPECT_EQ(Pixel(d, text, rc.right - 1, rc.bottom - 1), GetSysColor(COLOR_BTNFACE));
    }));
}

TEST_F(StaticTest, BitmapFromResourcesInASunkenEdge) {
    Run(display::Script().Do([&](display::Driver& d) {
        HWND picture = d.Control(kPicture);
        RECT client;
        GetClientRect(picture, &client);
        // The template asks for 60 by 30 dialog units, but the control takes the size of its 20 by
        // 10 bitmap instead.
        EXPECT_EQ(client.right, 20) << "sized to the picture";
        EXPECT_EQ(client.bottom, 10);
        RECT window = WindowRectIn(picture, GetParent(picture));
        // 20 columns of picture plus one for the edge on each side.
        EXPECT_EQ(window.right - window.left, 22) << "one-pixel edge on each side";
        EXPECT_EQ(Pixel(d, picture, 0, 0), kPictureColor);
        // The far corner of the picture: together with (0, 0), it shows that the bitmap fills the
        // client area with no offset.
        EXPECT_EQ(Pixel(d, picture, 19, 9), kPictureColor);
        EXPECT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    }));
}

TEST_F(StaticTest, IconAtTheSystemSize) {
    Run(display::Script().Do([&](display::Driver& d) {
        HWND icon = d.Control(kIcon);
        RECT client;
        GetClientRect(icon, &client);
        // The template's 20 by 20 units don't decide the size; the system's icon metrics do.
        EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON));
        EXPECT_EQ(Pixel(d, icon, client.right / 2, client.bottom / 2), kPictureColor);
        EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
    }));
}

TEST_F(StaticTest, OnlyNotifyingStaticsStopClicks) {
    Run(display::Script()
            .Click(kPlain)
            .Click(kNotify)
            .Do([&](display::Driver&) {
                // STN_CLICKED and BN_CLICKED have the same value, so only the control id tells
                // these counts apart. The click aimed at kPlain must turn up under the button's id
                // and not under its own.
                EXPECT_EQ(host.Count(kUnder, BN_CLICKED), 1) << "the plain static let the click through";
                EXPECT_EQ(host.Count(kPlain, STN_CLICKED), 0);
                EXPECT_EQ(host.Count(kNotify, STN_CLICKED), 1);
            }));
}

TEST_F(StaticTest, DisabledTextIsEmbossed) {
    // The style has to change before Run, which copies the items into the template the dialog is
    // created from.
    items[0].style |= WS_DISABLED;
    Run(display::Script().Do([&](display::Driver& d) {
        HWND text = d.Control(kText);
        RECT rc;
        GetClientRect(text, &rc);
        bool highlight = false;
        bool shadow = false;
        for (int x = 0; x < 30; ++x) {
            for (int y = 0; y < rc.bottom; ++y) {
                // Lighter than the face where only the highlight copy shows, darker under the shadow copy.
                int level = GetGValue(Pixel(d, text, x, y));
                // The test relies on a face colour whose green level lies between the two limits.
                // A face of 212, for example, sets neither flag, so each flag needs pixels from
                // its own copy of the text.
                highlight |= level > 230;
                shadow |= level < 150;
            }
        }
        EXPECT_TRUE(highlight && shadow);
    }));
}

}  // namespace
}  // namespace stdctl_test
