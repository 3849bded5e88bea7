// Text through FreeType: metrics, and where DrawText and TextOut put ink.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "tests/gdi/canvas.h"

using gditest::Canvas;
using gditest::Selected;

namespace {

// A canvas with an 8-point dialog font selected, black on white, transparent.
class TextCanvas : public testing::Test {
protected:
    // The metrics are read last because GetTextMetrics describes whichever font is selected at
    // that moment. At 96 DPI, 11 pixels of character height is 8 points.
    TextCanvas() : canvas_(200, 60) {
        font_ = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
        previous_ = SelectObject(dc(), font_);
        SetBkMode(dc(), TRANSPARENT);
        GetTextMetricsA(dc(), &tm_);
    }
    // The old font is selected again before this one is deleted. The DC is still alive here, as
    // members are destroyed after the destructor's body has run.
    ~TextCanvas() override {
        SelectObject(dc(), previous_);
        DeleteObject(font_);
    }
    HDC dc() const { return canvas_.dc(); }
    // Measures the string as given, with no special meaning for ampersands, so it serves as the
    // reference for what DrawText measures.
    SIZE extent(const std::string& s) {
        SIZE size{};
        GetTextExtentPoint32A(dc(), s.data(), static_cast<int>(s.size()), &size);
        return size;
    }
    // Measures without drawing: DT_CALCRECT makes DrawText resize the rectangle, here the
    // function's own copy, to fit the text. The default is wide enough to keep short texts from
    // wrapping.
    RECT calc(const char* text, UINT format, RECT rc = {0, 0, 1000, 0}) {
        DrawTextA(dc(), text, -1, &rc, format | DT_CALCRECT);
        return rc;
    }

    Canvas canvas_;
    HFONT font_;
    HGDIOBJ previous_;
    TEXTMETRICA tm_{};
};

// The bitmap-only face, as Win32 maps a raster face: a negative height is
// the character height and a positive one the cell; between strikes the
// largest below, below every strike the smallest.
TEST(FontSize, NegativeHeightIsCharacterHeightAndPositiveIsCell) {
    Canvas c(4, 4);
    struct Case {
        LONG lfHeight;
        LONG cell;
    } cases[] = {{-11, 13}, {-16, 20}, {24, 20}, {13, 13}, {15, 13}, {-8, 13}, {8, 13}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lfHeight);
        HFONT f = CreateFontA(k.lfHeight, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        Selected s(c.dc(), f);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmHeight, k.cell);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
}

TEST(FontDescription, ComesBackWholeAndBoldIsWider) {
    // Zeroed in full, so the bytes after the short face name are defined and the memcmp below can
    // compare the whole structure.
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    // In tenths of a degree, so 45 degrees.
    lf.lfEscapement = 450;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT bold = CreateFontIndirectA(&lf);
    LOGFONTA back{};
    ASSERT_EQ(GetObjectA(bold, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(std::memcmp(&lf, &back, sizeof lf), 0);
    // The same description is reused, so both fonts share face, height, italic and underline when
    // their widths are compared.
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = 0;
    HFONT normal = CreateFontIndirectA(&lf);
    Canvas c(4, 4);
    SIZE wide{}, narrow{};
    SelectObject(c.dc(), bold);
    GetTextExtentPoint32A(c.dc(), "Apply", 5, &wide);
    SelectObject(c.dc(), normal);
    GetTextExtentPoint32A(c.dc(), "Apply", 5, &narrow);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    EXPECT_GT(wide.cx, narrow.cx);
    DeleteObject(bold);
    DeleteObject(normal);
}

struct AlignCase {
    UINT format;
    int expectedLeft;  // of the ink, ±2 px for side bearings; -1: centred, -2: against the right
};

class DrawTextAlign : public TextCanvas, public testing::WithParamInterface<AlignCase> {};

// Test names show the format, not the case's bytes.
void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << (c.format == DT_CENTER ? "DT_CENTER" : c.format == DT_RIGHT ? "DT_RIGHT" : "DT_LEFT");
}

TEST_P(DrawTextAlign, PutsTheLineWhereTheFormatSays) {
    RECT rc{20, 0, 180, 30};
    SIZE size = extent("Read");
    DrawTextA(dc(), "Read", -1, &rc, GetParam().format);
    RECT ink = canvas_.ink();
    int left = GetParam().expectedLeft;
    if (left == -1) left = (20 + 180 - size.cx) / 2;
    if (left == -2) left = 180 - size.cx;
    EXPECT_NEAR(ink.left, left, 2);
    // The line is placed by its measured width; a face drawn from a strike
    // may ink a few pixels less (see FontFace::DrawnAdvance).
    EXPECT_LE(ink.right, left + size.cx + 2);
    EXPECT_GE(ink.right, left + size.cx - 6);
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawTextAlign,
                         testing::Values(AlignCase{DT_LEFT, 20}, AlignCase{DT_CENTER, -1},
                                         AlignCase{DT_RIGHT, -2}));

// DrawText returns the distance from the rectangle's top to the bottom of the text, so the offset
// of a centred or bottom line is part of the result. With a 13-pixel cell, the centred top is (60
// - 13) / 2 = 23 and the result 36; for DT_BOTTOM it is the full 60.
TEST_F(TextCanvas, VerticalCentringAndBottomApplyToASingleLine) {
    RECT rc{0, 0, 200, 60};
    int result = DrawTextA(dc(), "Search", -1, &rc, DT_SINGLELINE | DT_VCENTER);
    int top = (60 - tm_.tmHeight) / 2;
    EXPECT_EQ(result, top + tm_.tmHeight);
    RECT ink = canvas_.ink();
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + tm_.tmHeight);
    // ink() looks at the whole canvas, so the earlier text must go before each new measurement.
    canvas_.clear(RGB(255, 255, 255));
    result = DrawTextA(dc(), "Search", -1, &rc, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_EQ(result, 60);
    EXPECT_GE(canvas_.ink().top, 60 - tm_.tmHeight);
    canvas_.clear(RGB(255, 255, 255));
    DrawTextA(dc(), "Search", -1, &rc, DT_VCENTER);  // ignored without DT_SINGLELINE
    // Centred text would start at row 23 or lower; ink above the first line's baseline shows that
    // it stayed at the top.
    EXPECT_LT(canvas_.ink().top, tm_.tmAscent);
}

TEST_F(TextCanvas, CalcRectMeasuresWrappedLinesAndKeepsTheLeftEdge) {
    const char* text = "Search Device now";
    SIZE whole = extent(text);
    // Wide enough for a single line, so the rectangle shrinks to the text while left and top stay:
    // right becomes 5 plus the width, bottom 7 plus one line.
    RECT one = calc(text, DT_WORDBREAK, {5, 7, 1000, 7});
    EXPECT_EQ(one.left, 5);
    EXPECT_EQ(one.right, 5 + whole.cx);
    EXPECT_EQ(one.bottom, 7 + tm_.tmHeight);
    // Room for the widest word only: three lines, as wide as that word.
    int widestWord = std::max(extent("Search").cx, extent("Device").cx);
    // The two spare pixels are too few for a second word, so each word gets its own line.
    int narrow = widestWord + 2;
    RECT three = calc(text, DT_WORDBREAK | DT_CENTER, {0, 0, narrow, 0});
    EXPECT_EQ(three.bottom, 3 * tm_.tmHeight);
    // DT_CENTER must not shift the measured rectangle: it still begins at 0 and is as wide as the
    // widest line.
    EXPECT_EQ(three.right, widestWord);
    RECT drawnHeight{0, 0, narrow, 60};
    EXPECT_EQ(DrawTextA(dc(), text, -1, &drawnHeight, DT_WORDBREAK), 3 * tm_.tmHeight);
    EXPECT_EQ(calc("a\r\nb\nc", 0).bottom, 3 * tm_.tmHeight);
    // An empty text has neither width nor height, so right and bottom fall back onto left and top.
    RECT empty = calc("", 0, {3, 4, 50, 50});
    EXPECT_EQ(empty.right, 3);
    EXPECT_EQ(empty.bottom, 4);
}

// The stop is counted from the start of the line, so the width of "a" does not add to it: with an
// average width of 7, "b" starts at 56.
TEST_F(TextCanvas, TabsExpandToEightAverageCharacters) {
    RECT expanded = calc("a\tb", DT_EXPANDTABS);
    EXPECT_EQ(expanded.right, 8 * tm_.tmAveCharWidth + extent("b").cx);
    // The ink of "b" starts at the tab stop.
    RECT rc{0, 0, 200, 30};
    DrawTextA(dc(), "\tb", -1, &rc, DT_EXPANDTABS);
    EXPECT_NEAR(canvas_.ink().left, 8 * tm_.tmAveCharWidth, 2);
}

// A single ampersand takes no room and a doubled one takes the room of one. DT_NOPREFIX turns this
// off and measures the character like any other.
TEST_F(TextCanvas, AmpersandUnderlinesInsteadOfDrawing) {
    EXPECT_EQ(calc("&Read", 0).right, extent("Read").cx);
    EXPECT_EQ(calc("&Read", DT_NOPREFIX).right, extent("&Read").cx);
    EXPECT_EQ(calc("R&&D", 0).right, extent("R&D").cx);

    RECT rc{0, 0, 200, 30};
    DrawTextA(dc(), "Read", -1, &rc, 0);
    RECT plain = canvas_.ink();
    canvas_.clear(RGB(255, 255, 255));
    DrawTextA(dc(), "&Read", -1, &rc, 0);
    RECT marked = canvas_.ink();
    // The same glyphs, plus a line under the R's whole cell below the baseline.
    EXPECT_EQ(marked.left, 0);
    EXPECT_EQ(marked.right, plain.right);
    EXPECT_GT(marked.bottom, plain.bottom);
    // The bottom of the ink is exclusive, and "Read" has no descenders, so the last inked row
    // belongs to the underline alone. Counting its pixels gives the underline's length, which must
    // be the advance of the R.
    int underlineRow = marked.bottom - 1;
    int inked = 0;
    for (int x = 0; x < 200; ++x) inked += canvas_.at(x, underlineRow) != RGB(255, 255, 255);
    EXPECT_EQ(inked, extent("R").cx);
}

TEST_F(TextCanvas, WideTextIsClippedUnlessNoClip) {
    // Only 20 pixels wide, far less than the text. With DT_NOCLIP the ink must pass the right edge
    // by more than 30 pixels.
    RECT rc{50, 10, 70, 40};
    DrawTextA(dc(), "Download Complete", -1, &rc, DT_SINGLELINE);
    RECT clipped = canvas_.ink();
    EXPECT_GE(clipped.left, 50);
    EXPECT_LE(clipped.right, 70);
    canvas_.clear(RGB(255, 255, 255));
    DrawTextA(dc(), "Download Complete", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(canvas_.ink().right, 70 + 30);
}

// In opaque mode the background covers the advance width by the full cell height, so the ink box
// equals the text cell exactly, with no allowance for side bearings.
TEST_F(TextCanvas, OpaqueModeFillsTheWholeCell) {
    SetBkMode(dc(), OPAQUE);
    COLORREF previous = SetBkColor(dc(), RGB(0, 0, 0));
    EXPECT_EQ(previous, RGB(255, 255, 255));
    SetTextColor(dc(), RGB(250, 250, 0));
    TextOutA(dc(), 10, 5, "FW 1.2", 6);
    SIZE size = extent("FW 1.2");
    EXPECT_EQ(canvas_.ink(), (RECT{10, 5, 10 + size.cx, 5 + tm_.tmHeight}));
    EXPECT_EQ(canvas_.at(10, 5), RGB(0, 0, 0));
}

// Each case gives the cell that must surround the same point. Opaque mode makes the ink equal that
// cell, so the comparison can be exact.
TEST_F(TextCanvas, TextOutAlignmentPlacesTheReferencePoint) {
    SIZE size = extent("Info");
    struct Case {
        UINT align;
        RECT cell;  // where the text cell must land for the point (100, 30)
    } cases[] = {{TA_LEFT | TA_TOP, {100, 30, 100 + size.cx, 30 + tm_.tmHeight}},
                 {TA_RIGHT | TA_TOP, {100 - size.cx, 30, 100, 30 + tm_.tmHeight}},
                 {TA_CENTER | TA_BASELINE,
                  {100 - size.cx / 2, 30 - tm_.tmAscent, 100 - size.cx / 2 + size.cx, 30 + tm_.tmDescent}},
                 {TA_LEFT | TA_BOTTOM, {100, 30 - tm_.tmHeight, 100 + size.cx, 30}}};
    SetBkMode(dc(), OPAQUE);
    SetBkColor(dc(), RGB(0, 0, 255));
    for (const Case& k : cases) {
        canvas_.clear(RGB(255, 255, 255));
        UINT before = SetTextAlign(dc(), k.align);
        TextOutA(dc(), 100, 30, "Info", 4);
        EXPECT_EQ(canvas_.ink(), k.cell) << "align " << k.align;
        // SetTextAlign returns the setting it replaces, so this restores the old one and confirms
        // that the case's alignment was in force.
        EXPECT_EQ(SetTextAlign(dc(), before), k.align);
    }
}

TEST_F(TextCanvas, ExtTextOutOpaqueFillsTheRectangleAndClippedKeepsTextInside) {
    // The solid-rectangle fill: background colour, no text at all.
    SetBkColor(dc(), RGB(0, 128, 0));
    RECT fill{3, 4, 9, 6};
    // A null string of length 0 is valid here, because ETO_OPAQUE needs only the rectangle and the
    // background colour.
    ASSERT_TRUE(ExtTextOutA(dc(), 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
    EXPECT_EQ(canvas_.ink(), fill);
    EXPECT_EQ(canvas_.at(3, 4), RGB(0, 128, 0));
    canvas_.clear(RGB(255, 255, 255));
    RECT box{20, 10, 40, 30};
    ExtTextOutA(dc(), 20, 10, ETO_CLIPPED, &box, "Information", 11, nullptr);
    RECT ink = canvas_.ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 40);
    // ETO_OPAQUE without a rectangle has nothing to fill and must fail, even though there is text.
    EXPECT_FALSE(ExtTextOutA(dc(), 0, 0, ETO_OPAQUE, nullptr, "x", 1, nullptr));
}

struct RotationCase {
    // In tenths of a degree, counterclockwise, so 900 runs up the screen, towards smaller y.
    int escapement;
    // Ink relative to the start point (100, 30): which way the text runs.
    bool runsRight, runsLeft, runsUp, runsDown;
};

class RotatedTextOut : public testing::TestWithParam<RotationCase> {};

// Test names show the angle, not the case's bytes.
void PrintTo(const RotationCase& c, std::ostream* out) { *out << "escapement " << c.escapement; }

TEST_P(RotatedTextOut, RunsAlongTheEscapement) {
    Canvas c(200, 200);
    HFONT f = CreateFontA(-14, 0, GetParam().escapement, GetParam().escapement, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                          0, 0, "Tahoma");
    Selected s(c.dc(), f);
    SetTextAlign(c.dc(), TA_BASELINE);
    SetBkMode(c.dc(), TRANSPARENT);
    // Starting in the middle of the canvas leaves 100 pixels in each direction.
    TextOutA(c.dc(), 100, 100, "Fieldbus card", 13);
    RECT ink = c.ink();
    // The ink must reach more than 40 pixels from the start to count as running that way. The
    // height of 14-pixel letters stays below that, so only the direction of the line can pass.
    const int far = 40;
    EXPECT_EQ(ink.right > 100 + far, GetParam().runsRight);
    EXPECT_EQ(ink.left < 100 - far, GetParam().runsLeft);
    EXPECT_EQ(ink.top < 100 - far, GetParam().runsUp);
    EXPECT_EQ(ink.bottom > 100 + far, GetParam().runsDown);
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// At 450 the text must pass the mark on both axes at once, right and up; the quarter turns pass it
// on one axis only.
INSTANTIATE_TEST_SUITE_P(Angles, RotatedTextOut,
                         testing::Values(RotationCase{0, true, false, false, false},
                                         RotationCase{900, false, false, true, false},
                                         RotationCase{1800, false, true, false, false},
                                         RotationCase{2700, false, false, false, true},
                                         RotationCase{450, true, false, true, false}));

TEST_F(TextCanvas, BytesWithoutGlyphsDrawAReplacementAndNeverBreak) {
    std::string every;
    // Zero is left out because it would end the string for DrawText, which is called with length
    // -1. The rest includes tab, line ends, space and the ampersand, so layout and glyph lookup
    // are both exercised.
    for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
    RECT rc{0, 0, 200, 60};
    EXPECT_GT(DrawTextA(dc(), every.c_str(), -1, &rc, DT_WORDBREAK | DT_EXPANDTABS), 0);
    EXPECT_TRUE(TextOutA(dc(), 0, 0, every.data(), static_cast<int>(every.size())));
    canvas_.clear(RGB(255, 255, 255));
    TextOutA(dc(), 10, 10, "\x01\x81", 2);
    // Ink to the right of the start shows that something was drawn for these two bytes.
    EXPECT_GT(canvas_.ink().right, 10);
    // A null text, rectangle or DC gives 0, even when a length is passed with the null text.
    EXPECT_EQ(DrawTextA(dc(), nullptr, 5, &rc, 0), 0);
    EXPECT_EQ(DrawTextA(dc(), "x", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &rc, 0), 0);
}

}  // namespace
