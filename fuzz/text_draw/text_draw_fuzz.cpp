// Text drawn with arbitrary bytes, DrawText formats, alignments, fonts and
// rectangles on a small bitmap: no crash, no write outside the bitmap, no
// object left behind. The first 24 bytes are the parameters, the rest is
// the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::int32_t Int() {
        std::int32_t v = 0;
        const std::size_t n = size < 4 ? size : 4;
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    std::uint8_t Byte() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

constexpr const char* kFaces[] = {"Tahoma", "MS Sans Serif", "Arial", "Courier New", "no such face", ""};
HFONT g_fonts[12];

// Any int, out to both ends (sizes and centres of such rectangles overflow
// 32-bit arithmetic), and often near the bitmap.
int Coordinate(Reader& r) {
    const std::int32_t v = r.Int();
    return (v & 0x100) ? v : v % 200 - 60;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int i = 0; i < 12; ++i) {
        const int height = i % 2 ? -(8 + i) : 13 + 2 * i;
        g_fonts[i] = CreateFontA(height, 0, 0, 0, i % 3 ? FW_NORMAL : FW_BOLD, i % 4 == 1, i % 5 == 2, i % 7 == 3,
                                 DEFAULT_CHARSET, 0, 0, 0, 0, kFaces[i % 6]);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r{data, size};
    const std::uint8_t which = r.Byte();
    const std::uint8_t fontIndex = r.Byte();
    const UINT format = static_cast<UINT>(r.Int());
    RECT rc{Coordinate(r), Coordinate(r), Coordinate(r), Coordinate(r)};
    const UINT align = static_cast<UINT>(r.Byte());
    const std::uint8_t modes = r.Byte();
    const char* text = reinterpret_cast<const char*>(r.data);
    const int count = modes & 0x80 ? -1 : static_cast<int>(r.size);
    // With count -1 the text must end in a zero: keep one.
    std::string owned(text, r.size);

    const gdi::ObjectCounts before = gdi::LiveObjectCounts();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(48, 32, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, g_fonts[fontIndex % 12]);
    SetBkMode(dc, modes & 1 ? OPAQUE : TRANSPARENT);
    SetTextAlign(dc, align);
    switch (which % 3) {
        case 0:
            DrawTextA(dc, owned.c_str(), count, &rc, format);
            break;
        case 1:
            TextOutA(dc, rc.left, rc.top, owned.c_str(), count < 0 ? static_cast<int>(owned.size()) : count);
            break;
        default:
            ExtTextOutA(dc, rc.left, rc.top, format, &rc, owned.c_str(), static_cast<UINT>(owned.size()), nullptr);
            break;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (!(gdi::LiveObjectCounts() == before)) std::abort();
    return 0;
}
