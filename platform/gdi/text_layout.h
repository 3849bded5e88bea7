// Breaking DrawText's text into lines: prefix characters, line breaks, tab
// expansion and word wrapping. Pure geometry over a table of advances.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace gdi {

struct TextCell {
    unsigned char c = 0;
    bool underlined = false;  // marked by a '&' prefix
    bool hidden = false;      // an expanded tab: space, no glyph
    int x = 0;                // from the start of the line
    int advance = 0;
};

struct TextLine {
    std::vector<TextCell> cells;
    int width = 0;
    bool placed = false;  // every cell where the caller said (ExtTextOut's dx)
};

struct TextLayoutInput {
    std::string_view text;
    UINT format = 0;
    int maxWidth = 0;  // used with DT_WORDBREAK
    const std::array<int, 256>* advances = nullptr;
    int tabWidth = 8;
};

// At least one line for a non-empty text; none for an empty one.
std::vector<TextLine> LayoutText(const TextLayoutInput& input);

}  // namespace gdi
