// One Present of the SDL display to an X window: the dirty rectangles of a
// 400 x 300 back buffer sent to the X server, the whole window and one
// button's worth, at scale 1 and 2. Needs an X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/display/display_bench --benchmark_filter=Present
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/sdl_display.h"
#include "platform/gdi/gdi.h"

namespace {

void BM_Present(benchmark::State& state) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) {
        state.SkipWithError("needs an X server: run under xvfb-run -a");
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    std::string error;
    std::unique_ptr<display::SdlDisplay> sdl = display::SdlDisplay::Open(scale, &error);
    if (!sdl) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A window the window system never sees: only the display's side is measured.
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5eed));
    user::NativeWindowInfo info;
    info.hwnd = hwnd;
    info.screenRect = {100, 100, 500, 400};
    info.decorated = true;
    info.title = "present";
    sdl->CreateNative(info);
    sdl->ShowNative(hwnd, user::NativeShow::Normal);
    HBITMAP back = CreateBitmap(400, 300, 1, 32, nullptr);
    const std::vector<RECT> dirty = {whole ? RECT{0, 0, 400, 300} : RECT{20, 200, 100, 224}};
    for (auto _ : state) sdl->Present(hwnd, back, dirty);
    DeleteObject(back);
    sdl->DestroyNative(hwnd);
}
BENCHMARK(BM_Present)->ArgNames({"scale", "whole"})->Args({1, 1})->Args({1, 0})->Args({2, 1})->Args({2, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
