// The classic colour scheme, as Windows ships it.
#include <array>

#include "platform/gdi/colors.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/objects_internal.h"
#include "platform/gdi/surface.h"

using namespace gdi;

namespace {

// COLOR_MENUBAR is the last index, 30, which gives 31 entries.
constexpr int kColorCount = COLOR_MENUBAR + 1;

// The position in the table is the COLOR_ index, so entries cannot be reordered or dropped; the
// unused entry 25 keeps those after it in place.
constexpr std::array<COLORREF, kColorCount> kClassic = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25, unused by Windows
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};

// Holds the current colours and one solid brush for each. The two arrays must agree, so changes go
// through Set.
struct Scheme {
    std::array<COLORREF, kColorCount> colors = kClassic;
    std::array<Brush*, kColorCount> brushes{};

    Scheme() {
        for (int i = 0; i < kColorCount; ++i) {
            auto brush = std::make_unique<Brush>(BS_SOLID, colors[i]);
            // The raw pointer is taken first because the move leaves the unique_ptr empty. From
            // then on the array only refers to the brush.
            brushes[i] = brush.get();
            Register(std::move(brush));
            MarkStock(brushes[i]);
        }
    }
    void Set(int index, COLORREF color) {
        colors[index] = color & 0xFFFFFF;
        // The brush is recoloured in place, so handles handed out earlier stay valid and paint in
        // the new colour.
        brushes[index]->color = colors[index];
    }
};

Scheme& TheScheme() {
    // Built on first use, so the brushes are registered at the first valid query or change and not
    // during static initialisation.
    static Scheme instance;
    return instance;
}

bool Known(int index) { return index >= 0 && index < kColorCount; }

}  // namespace

// An unknown index gives 0, which is also black; GetSysColorBrush tells the two apart by returning
// null.
DWORD GetSysColor(int index) { return Known(index) ? TheScheme().colors[index] : 0; }

HBRUSH GetSysColorBrush(int index) { return Known(index) ? HandleOf<HBRUSH>(TheScheme().brushes[index]) : nullptr; }

namespace gdi {

void SetSysColorForTesting(int index, COLORREF color) {
    if (Known(index)) TheScheme().Set(index, color);
}

void ResetSysColors() {
    // Goes through Set rather than copying the table, so that the brushes are reset along with the
    // colours.
    for (int i = 0; i < kColorCount; ++i) TheScheme().Set(i, kClassic[i]);
}

}  // namespace gdi
