// Painter time of the program's typical paints.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

// A memory DC with its own 32-bit bitmap.
struct Target {
    // The bitmap that came with the DC is kept in previous, since the destructor has to put it
    // back.
    Target(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(gdi::CreateSurface(w, h)) {
        previous = SelectObject(dc, bitmap);
    }
    ~Target() {
        // A bitmap cannot be deleted while a DC has it selected, so the old one goes back in
        // first, then the bitmap and the DC are released.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// The title banner: caption fill, 60 gradient bands, a shadowed title.
void BM_BannerPaint(benchmark::State& state) {
    Target t(600, 40);
    HFONT font = CreateFontA(24, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    for (auto _ : state) {
        RECT rect{0, 0, 600, 40};
        HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        FillRect(t.dc, &rect, caption);
        DeleteObject(caption);
        SetBkMode(t.dc, TRANSPARENT);
        SelectObject(t.dc, GetStockObject(NULL_PEN));
        int x = 0;
        for (int i = 0; i < 60; ++i) {
            // Bands are 10 pixels wide: x runs 0, 10, 20 and reaches 590 at i = 59, where the band
            // ends on the banner's right edge, 600.
            int next = i == 59 ? 600 : x + 10;
            // Red falls by 3 a band, from 255 at i = 0 to 255 - 177 = 78 at i = 59, so it stays
            // within a byte.
            HBRUSH band = CreateSolidBrush(RGB(255 - 3 * i, 0, 0));
            HGDIOBJ old = SelectObject(t.dc, band);
            // With the null pen Rectangle fills one pixel less on the right, so next + 1 makes
            // neighbouring bands meet without a gap.
            Rectangle(t.dc, x, 0, next + 1, 40);
            // The band's brush must leave the DC before it is deleted.
            SelectObject(t.dc, old);
            DeleteObject(band);
            x = next;
        }
        HGDIOBJ oldFont = SelectObject(t.dc, font);
        SetTextColor(t.dc, RGB(0, 0, 0));
        DrawTextA(t.dc, "PROFIBUS", -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        // Starting at -4 moves the centre by half of that: 300 becomes 298 across and 20 becomes
        // 18 down. The white title thus lies 2 pixels up and left of the black one, which shows as
        // its shadow.
        RECT title{-4, -4, 600, 40};
        SetTextColor(t.dc, RGB(255, 255, 255));
        DrawTextA(t.dc, "PROFIBUS", -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        SelectObject(t.dc, oldFont);
        // Makes the compiler treat the painted memory as read, so the writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
}
BENCHMARK(BM_BannerPaint)->Unit(benchmark::kMicrosecond);

// A dialog-sized clear and twenty lines of 8-point text.
void BM_DialogText(benchmark::State& state) {
    Target t(700, 460);
    // A negative height asks for the character height: 8 points at 96 dots per inch is 8 * 96 / 72
    // = 10.7, rounded to 11.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    std::string lines[20];
    for (int i = 0; i < 20; ++i)
        lines[i] = "Line " + std::to_string(i + 1) + ": Exchange table <" + std::to_string(i) +
                   "> real-time measures and results";
    for (auto _ : state) {
        RECT all{0, 0, 700, 460};
        // The system owns this brush, so unlike the caption brush of the banner it is not deleted.
        FillRect(t.dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        HGDIOBJ old = SelectObject(t.dc, font);
        SetBkMode(t.dc, TRANSPARENT);
        for (int i = 0; i < 20; ++i) {
            // Rows are 20 pixels apart; the last one, i = 19, spans 390 to 410 and still fits the
            // 460 of the surface.
            RECT line{10, 10 + i * 20, 690, 30 + i * 20};
            DrawTextA(t.dc, lines[i].c_str(), -1, &line, DT_LEFT | DT_WORDBREAK);
        }
        SelectObject(t.dc, old);
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
}
BENCHMARK(BM_DialogText)->Unit(benchmark::kMicrosecond);

// Composing: a back buffer of dialog size copied whole.
void BM_CopyBackBuffer(benchmark::State& state) {
    Target src(700, 460), dst(700, 460);
    for (auto _ : state) {
        // At four bytes a pixel this moves 700 * 460 * 4 = 1,288,000 bytes an iteration.
        BitBlt(dst.dc, 0, 0, 700, 460, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
