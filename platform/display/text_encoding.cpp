/*
 * Turns UTF-8 into single bytes in two steps: the lead byte tells how many continuation bytes to
 * fold into a code point, and ByteFor then finds the byte for it. A null pointer gives an empty
 * string.
 */
#include "platform/display/text_encoding.h"

#include <array>

namespace display {
namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F (0 where the byte is unused).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ByteFor(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    // The unused zero entries cannot match, as code 0 has already returned above. The euro sign,
    // E2 82 AC, decodes to 0x20AC, entry 0, and becomes byte 0x80.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string ToWindows1252(const char* utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (p && *p) {
        char32_t code;
        int extra;
        if (*p < 0x80) { code = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { code = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { code = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { code = *p & 0x07; extra = 3; }
        else { out += '?'; ++p; continue; }
        ++p;
        bool broken = false;
        for (int i = 0; i < extra; ++i, ++p) {
            // The offending byte is not consumed, so it is read again as a start of its own: E2 82
            // 41 gives "?A". The closing zero also fails this test, which keeps a cut-off sequence
            // from running past the end.
            if ((*p & 0xC0) != 0x80) { broken = true; break; }
            code = (code << 6) | (*p & 0x3F);
        }
        out += broken ? '?' : ByteFor(code);
    }
    return out;
}

}  // namespace display
