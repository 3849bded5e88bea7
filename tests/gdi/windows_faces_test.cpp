// "MS Sans Serif" and "Tahoma" come from fonts-wine with the metrics the
// dialog templates were laid out for; every other name stays the desktop's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/font_match.h"
#include "tests/gdi/canvas.h"

using gditest::Canvas;
using gditest::Selected;

namespace {

constexpr char kFontsWine[] = "/usr/share/wine/fonts/";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

LOGFONTA Describe(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

HFONT Make(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA lf = Describe(face, height, weight);
    return CreateFontIndirectA(&lf);
}

LONG Width(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

TEST(WindowsFaces, TemplateFacesComeFromFontsWineAndOtherNamesFromTheDesktop) {
    struct Case {
        const char* face;
        LONG weight;
        gdi::FaceShape shape;
        const char* file;  // nullptr: anything but fonts-wine
    } cases[] = {
        {"MS Sans Serif", FW_NORMAL, gdi::FaceShape::Any, "ms_sans_serif.ttf"},
        {"ms sans serif", FW_NORMAL, gdi::FaceShape::Any, "ms_sans_serif.ttf"},
        {"Tahoma", FW_NORMAL, gdi::FaceShape::Any, "tahoma.ttf"},
        {"Tahoma", FW_BOLD, gdi::FaceShape::Any, "tahomabd.ttf"},
        // The bitmap-only face at a size it has no strike for: the outlines of ours nearest to it.
        {"MS Sans Serif", FW_NORMAL, gdi::FaceShape::Outline, "tahoma.ttf"},
        {"Courier New", FW_NORMAL, gdi::FaceShape::Any, nullptr},
        {"System", FW_BOLD, gdi::FaceShape::Any, nullptr},
        {"Arial", FW_NORMAL, gdi::FaceShape::Any, nullptr},
        {"", FW_NORMAL, gdi::FaceShape::Any, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight));
        std::optional<gdi::FaceMatch> match = gdi::MatchFace(Describe(c.face, -11, c.weight), c.shape);
        ASSERT_TRUE(match);
        if (c.file) {
            EXPECT_EQ(match->file, std::string(kFontsWine) + c.file);
            EXPECT_FALSE(match->embolden);
        } else {
            EXPECT_EQ(match->file.rfind(kFontsWine, 0), std::string::npos) << match->file;
        }
    }
    // Bold from a face that has none is drawn bolder by the painter.
    EXPECT_TRUE(gdi::MatchFace(Describe("MS Sans Serif", -11, FW_BOLD), gdi::FaceShape::Any)->embolden);
}

// 8 points at 96 DPI: a 13-pixel cell with 2 pixels of internal leading, and
// letters averaging 6 pixels, which makes dialog base units of 6 x 13.
// Tahoma's letters measure as Win32 measures them, by the grid-fitted
// outlines (its strike draws them in 309 pixels).
TEST(WindowsFaces, EightPointFacesHaveTheWindowsMetrics) {
    struct Case {
        const char* face;
        LONG letters;  // the 52 letters, in pixels
        LONG average;  // the face's own average width, as Windows reports it
    } cases[] = {{"MS Sans Serif", 323, 5}, {"Tahoma", 330, 7}};
    Canvas c(4, 4);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        HFONT f = Make(k.face, -11);
        Selected s(c.dc(), f);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, 13);
        EXPECT_EQ(tm.tmAscent, 11);
        EXPECT_EQ(tm.tmInternalLeading, 2);
        EXPECT_EQ(tm.tmAveCharWidth, k.average);
        EXPECT_EQ(Width(c.dc(), kLetters), k.letters);
        EXPECT_EQ((Width(c.dc(), kLetters) + 26) / 52, 6);
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

// Strikes are one bit a pixel, and so are outlines at the sizes Tahoma's
// grid-fitting table keeps black and white (up to 16 pixels); larger ones
// are smoothed.
TEST(WindowsFaces, SmallSizesAreBlackAndWhiteAndLargeOnesSmoothed) {
    struct Case {
        const char* face;
        LONG height;
        LONG weight;
        bool grey;
    } cases[] = {
        {"MS Sans Serif", -11, FW_NORMAL, false}, {"MS Sans Serif", 16, FW_NORMAL, false},
        {"MS Sans Serif", -16, FW_BOLD, false},   {"MS Sans Serif", 24, FW_NORMAL, false},
        {"Tahoma", -11, FW_NORMAL, false},        {"Tahoma", -11, FW_BOLD, false},
        {"Tahoma", -14, FW_NORMAL, false},        {"Tahoma", -17, FW_NORMAL, true},
        {"Tahoma", -20, FW_BOLD, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.face) + " " + std::to_string(k.height) + " " + std::to_string(k.weight));
        Canvas c(300, 40);
        HFONT f = Make(k.face, k.height, k.weight);
        Selected s(c.dc(), f);
        SetBkMode(c.dc(), TRANSPARENT);
        TextOutA(c.dc(), 2, 2, "Search Device", 13);
        int grey = 0, ink = 0;
        for (int y = 0; y < c.height(); ++y) {
            for (int x = 0; x < c.width(); ++x) {
                COLORREF p = c.at(x, y);
                if (p != RGB(255, 255, 255)) ++ink;
                if (p != RGB(255, 255, 255) && p != RGB(0, 0, 0)) ++grey;
            }
        }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(grey > 0, k.grey) << grey << " grey pixels of " << ink;
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(WindowsFaces, BoldIsWiderThanRegularAndABoldStrikeByAPixelAGlyph) {
    Canvas c(4, 4);
    auto letters = [&](const char* face, LONG height, LONG weight) {
        HFONT f = Make(face, height, weight);
        Selected s(c.dc(), f);
        LONG width = Width(c.dc(), kLetters);
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
        return width;
    };
    EXPECT_EQ(letters("MS Sans Serif", -11, FW_BOLD), letters("MS Sans Serif", -11, FW_NORMAL) + 52);
    EXPECT_GT(letters("Tahoma", -13, FW_BOLD), letters("Tahoma", -13, FW_NORMAL));
    // Beyond twice its largest strike, the nearest outline face at the size asked for.
    EXPECT_EQ(letters("MS Sans Serif", 48, FW_NORMAL), letters("Tahoma", 48, FW_NORMAL));
}

}  // namespace
