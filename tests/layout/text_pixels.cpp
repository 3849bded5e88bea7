// Prints how the dialog faces measure and draw, so that our painter can be
// held against Win32's pixel for pixel (scripts/wine-test runs
// both builds and compares; the stand-in's output is also held against a
// capture from Win32 in cases/win32_text.txt). For each case:
//   case FACE HEIGHT WEIGHT HOW
//   extent W H          the size of the line TextOut draws, measured
//   widths W32 ... W126 each printable character's measured width
//   rows of '#' (ink) and '.' (paper), as wide as the picture
// HOW is "text" (TextOut at the origin) or "centred" (DrawText, centred in
// the picture with tabs expanded): the second shows where measured text is
// placed and the first how a run of glyphs follows on.
#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 24;
constexpr char kText[] = "FieldBus Compatibility : (1.18L <= Ver) Search & Exit, DEVICENET";

struct Case {
    const char* face;
    int height;
    int weight;
    bool centred;
};

// The sizes and weights the program's windows use at 96 DPI, and one of
// each kind besides: strikes of either Tahoma file, outlines drawn black
// and white, and the bitmap-only face between its strikes.
constexpr Case kCases[] = {
    {"Tahoma", -11, FW_NORMAL, false}, {"Tahoma", -11, FW_NORMAL, true}, {"Tahoma", -11, FW_BOLD, false},
    {"Tahoma", -13, FW_NORMAL, false}, {"Tahoma", -13, FW_BOLD, false},  {"Tahoma", -13, FW_BOLD, true},
    {"Tahoma", -14, FW_NORMAL, false}, {"Tahoma", -16, FW_BOLD, false},  {"MS Sans Serif", -11, FW_NORMAL, false},
    {"MS Sans Serif", 24, FW_DONTCARE, false}, {"MS Sans Serif", 24, FW_DONTCARE, true},
};

void Print(HDC dc, const Case& c) {
    HFONT font = CreateFontA(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, c.face);
    HGDIOBJ old = SelectObject(dc, font);
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &all, white);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (c.centred)
        DrawTextA(dc, "Plexa\t(1.03m <= Ver <= 1.03p)", -1, &all, DT_CENTER | DT_EXPANDTABS | DT_NOPREFIX);
    else
        TextOutA(dc, 0, 0, kText, static_cast<int>(sizeof kText - 1));
    SIZE extent{};
    GetTextExtentPoint32A(dc, kText, static_cast<int>(sizeof kText - 1), &extent);
    std::printf("case %s %d %d %s\nextent %ld %ld\nwidths", c.face, c.height, c.weight, c.centred ? "centred" : "text",
                static_cast<long>(extent.cx), static_cast<long>(extent.cy));
    for (int ch = 32; ch < 127; ++ch) {
        char one = static_cast<char>(ch);
        SIZE size{};
        GetTextExtentPoint32A(dc, &one, 1, &size);
        std::printf(" %ld", static_cast<long>(size.cx));
    }
    std::printf("\n");
    for (int y = 0; y < kHeight; ++y) {
        std::string row(kWidth, '.');
        for (int x = 0; x < kWidth; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) row[static_cast<std::size_t>(x)] = '#';
        std::printf("%s\n", row.c_str());
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

int main() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (const Case& c : kCases) Print(dc, c);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
