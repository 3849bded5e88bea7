/*
 * Checks CTitleBanner in a host dialog on a headless display by comparing painted pixels with
 * computed colours. A test opens a banner of a chosen size, sets gradient and title, and calls
 * Repaint, which is needed because the setters do not invalidate. The gradient is 60 vertical
 * bands that leave the bottom pixel row free, so loops over the bands or the title often stop one
 * row short. Other tests count live GDI objects to show that painting and destruction release what
 * was created.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/title_banner.h"
#include "platform/gdi/surface.h"
#include "tests/controls/host.h"

namespace {

constexpr WORD BANNER_ID = 1016;
constexpr COLORREF BAND_START = RGB(255, 0, 0);
constexpr COLORREF BAND_END = RGB(50, 50, 50);

struct Bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // Pixel coordinates are never negative, so right stays at -1 only if nothing was added.
    bool empty() const { return right < 0; }
};

class TitleBannerTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        host_ = std::make_unique<test::HostDialog>(std::vector<test::HostItem>{
            {"Static", "Static", BANNER_ID, SS_LEFT, {0, 0, width, height}, &banner_}});
        host_->Open();
    }
    // The banner as the pages set it up.
    void PageColours(const char* title) {
        banner_.SetGradientStart(BAND_START);
        banner_.SetGradientEnd(BAND_END);
        banner_.SetTitleColor(RGB(255, 255, 255));
        banner_.SetTitle(title);
    }
    void Repaint() {
        banner_.Invalidate();
        test::Pump(*host_);
    }
    COLORREF At(int x, int y) { return test::Pixel(banner_, x, y); }

    // Destroyed in reverse order: the host first, while the banner it points to still exists, and
    // the display last.
    display::HeadlessDisplay screen_;
    CTitleBanner banner_;
    std::unique_ptr<test::HostDialog> host_;
};

// Band i of 60 runs start + i * step, step = (end - start) / 59 per channel.
COLORREF BandColour(int band) {
    // Integer division drops the fraction: red steps by -205 / 59 = -3, and the other channels by
    // 50 / 59 = 0. Band 59 is therefore 255 - 177 = 78 red with no green or blue, short of
    // BAND_END.
    int red = 255 + band * ((50 - 255) / 59);
    int rest = band * (50 / 59);
    return RGB(static_cast<BYTE>(red), static_cast<BYTE>(rest), static_cast<BYTE>(rest));
}

TEST_F(TitleBannerTest, BandsCoverTheWidthWithTheLastBandTakingTheRemainder) {
    struct Case {
        int width;
        int bandWidth;
    };
    // Band width is width / 60, rounded down. At 130 it is 2, so band 59 starts at column 118 and
    // takes the last 12 columns. At 40 it is 0, and the last band fills the whole banner.
    for (Case c : {Case{300, 5}, Case{130, 2}, Case{40, 0}}) {
        SCOPED_TRACE(c.width);
        Open(c.width, 22);
        PageColours("");
        Repaint();
        for (int x = 0; x < c.width; ++x) {
            // The zero case is taken first because it would otherwise divide by zero.
            int band = c.bandWidth == 0 ? 59 : std::min(x / c.bandWidth, 59);
            ASSERT_EQ(At(x, 0), BandColour(band)) << "column " << x;
            ASSERT_EQ(At(x, 20), BandColour(band)) << "column " << x;
            // The bottom row is outside the bands and shows the active caption colour.
            ASSERT_EQ(At(x, 21), GetSysColor(COLOR_ACTIVECAPTION)) << "column " << x;
        }
        host_.reset();
    }
}

TEST_F(TitleBannerTest, PagesGradientRunsFromRedToSeventyEight) {
    Open(300, 22);
    PageColours("");
    Repaint();
    EXPECT_EQ(At(0, 5), RGB(255, 0, 0));
    // Column 5 opens band 1, one step of 3 below 255; column 295 opens band 59.
    EXPECT_EQ(At(5, 5), RGB(252, 0, 0));
    EXPECT_EQ(At(295, 5), RGB(78, 0, 0));
    EXPECT_EQ(At(299, 5), RGB(78, 0, 0));
}

TEST_F(TitleBannerTest, TitleSitsTwoPixelsUpAndLeftOfItsShadow) {
    Open(300, 40);
    // Equal start and end colours give one flat blue, so white can only be title and black only
    // shadow.
    banner_.SetGradientStart(RGB(0, 0, 255));
    banner_.SetGradientEnd(RGB(0, 0, 255));
    banner_.SetTitleColor(RGB(255, 255, 255));
    banner_.SetTitle("Fieldbus Manager");
    Repaint();
    Bounds title, shadow;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 300; ++x) {
            COLORREF c = At(x, y);
            if (c == RGB(255, 255, 255)) title.Add(x, y);
            if (c == RGB(0, 0, 0)) shadow.Add(x, y);
        }
    }
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(shadow.empty());
    // Only the right and bottom edges are compared: they lie outside the title's box, while the
    // shadow's left and top may be hidden under the title.
    EXPECT_EQ(shadow.right, title.right + 2);
    EXPECT_EQ(shadow.bottom, title.bottom + 2);
    // Centred: the title's middle lies 2 pixels left of the banner's.
    EXPECT_NEAR((title.left + title.right) / 2.0, 150 - 2, 2.0);
}

TEST_F(TitleBannerTest, EmptyTitleAndTheStaticsOwnTextShowOnlyBands) {
    Open(130, 22);
    // SetTitle is not called, and the window's own text "Static" must not appear in its place.
    banner_.SetGradientStart(RGB(10, 20, 30));
    banner_.SetGradientEnd(RGB(10, 20, 30));
    Repaint();
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 130; ++x) ASSERT_EQ(At(x, y), RGB(10, 20, 30)) << x << "," << y;
    }
}

TEST_F(TitleBannerTest, AmpersandMarksAMnemonicAndIsNotDrawn) {
    Open(300, 40);
    auto titleColumns = [&](const char* title) {
        PageColours(title);
        Repaint();
        Bounds box;
        for (int y = 0; y < 39; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (At(x, y) == RGB(255, 255, 255)) box.Add(x, y);
            }
        }
        // Only the columns are returned, so an underline below the marked letter cannot affect the
        // comparison.
        return std::make_pair(box.left, box.right);
    };
    EXPECT_EQ(titleColumns("P&rofibus"), titleColumns("Profibus"));
}

TEST_F(TitleBannerTest, TitleWiderThanTheBannerStaysCentredAndIsCutAtBothEdges) {
    Open(60, 30);
    PageColours("Fieldbus Manager");
    Repaint();
    int leftEdge = 0, rightEdge = 0;
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 4; ++x) {
            leftEdge += At(x, y) == RGB(255, 255, 255);
            // Counts white pixels in the last four columns, mirroring the first four; a title that
            // fitted would leave both margins empty.
            rightEdge += At(59 - x, y) == RGB(255, 255, 255);
        }
    }
    EXPECT_GT(leftEdge, 0);
    EXPECT_GT(rightEdge, 0);
}

TEST_F(TitleBannerTest, SettersShowOnlyAtTheNextPaint) {
    Open(300, 22);
    PageColours("");
    Repaint();
    banner_.SetGradientStart(RGB(0, 255, 0));
    banner_.SetTitle("Profibus");
    // Pumps without invalidating, so the old colour must still be there.
    test::Pump(*host_);
    EXPECT_EQ(At(0, 0), RGB(255, 0, 0));
    Repaint();
    EXPECT_EQ(At(0, 0), RGB(0, 255, 0));
}

TEST_F(TitleBannerTest, PaintsReleaseEverythingTheyCreate) {
    Open(300, 22);
    PageColours("Profibus");
    Repaint();
    // Taken after a first paint, so that only objects left behind by later paints can change the
    // counts.
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    for (int i = 0; i < 20; ++i) Repaint();
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

TEST(TitleBannerLifetime, FontLivesExactlyAsLongAsTheBanner) {
    gdi::ObjectCounts before = gdi::LiveObjectCounts();
    {
        CTitleBanner banner;
        // The constructor creates the font, before there is any window; the outer check runs once
        // the destructor has released it.
        EXPECT_EQ(gdi::LiveObjectCounts().fonts, before.fonts + 1);
    }
    EXPECT_EQ(gdi::LiveObjectCounts(), before);
}

}  // namespace
