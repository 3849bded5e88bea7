// Text as it looks: compared with a reference image, because antialiased
// glyphs are the one place where exact geometry says too little.
//
// Tolerance: a pixel matches when no channel differs by more than 48; the
// image matches when at most 2 % of its pixels do not (FreeType's rounding
// may move an edge between versions, not a whole glyph). To write the
// reference anew, run with FB_GDI_UPDATE_GOLDEN=1 and look at the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/gdi/png_io.h"
#include "tests/gdi/canvas.h"

using gditest::Canvas;

namespace {

constexpr int kChannelTolerance = 48;
constexpr double kMismatchShare = 0.02;

void PaintSample(HDC dc) {
    RECT all{0, 0, 120, 44};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HFONT dialog = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    // Upright faces only: the oblique ones are not in every DejaVu installation.
    HFONT title = CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    HGDIOBJ old = SelectObject(dc, dialog);
    SetBkMode(dc, TRANSPARENT);
    RECT line{2, 1, 118, 15};
    DrawTextA(dc, "&Search Device", -1, &line, DT_LEFT | DT_SINGLELINE);
    const char* disabled = "Apply";
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(disabled), 0, 84, 1, 0, 0, DST_TEXT | DSS_DISABLED);
    RECT band{0, 16, 120, 44};
    HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FillRect(dc, &band, caption);
    DeleteObject(caption);
    SelectObject(dc, title);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, "Fieldbus", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT lifted{band.left - 4, band.top - 4, band.right, band.bottom};
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, "Fieldbus", -1, &lifted, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(dialog);
    DeleteObject(title);
}

TEST(Golden, DialogTextAndTitleLookAsTheReference) {
    const std::string path = std::string(FB_GDI_GOLDEN_DIR) + "/text_sample.png";
    Canvas c(120, 44);
    PaintSample(c.dc());
    if (const char* update = std::getenv("FB_GDI_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(gdi::SavePng(c.bitmap(), path));
        GTEST_SKIP() << "reference written to " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing reference image " << path << " (FB_GDI_UPDATE_GOLDEN=1 writes it)";
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<gdi::RgbaImage> reference = gdi::DecodePng(bytes.data(), bytes.size());
    ASSERT_TRUE(reference) << path << " is not a readable PNG";
    ASSERT_EQ(reference->width, c.width());
    ASSERT_EQ(reference->height, c.height());
    int mismatched = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const unsigned char* r = &reference->pixels[(static_cast<std::size_t>(y) * c.width() + x) * 4];
            COLORREF p = c.at(x, y);
            int worst = std::max({std::abs(GetRValue(p) - r[0]), std::abs(GetGValue(p) - r[1]),
                                  std::abs(GetBValue(p) - r[2])});
            mismatched += worst > kChannelTolerance;
        }
    EXPECT_LE(mismatched, static_cast<int>(kMismatchShare * c.width() * c.height()))
        << mismatched << " pixels differ from " << path;
    if (HasFailure()) gdi::SavePng(c.bitmap(), testing::TempDir() + "text_sample_actual.png");
}

}  // namespace
