// Dialog base units, measured as the dialog manager does, on either
// system's painter.
#include "platform/dialog/dialog_template.h"
#include "platform/gdi/gdi.h"

namespace user {

SIZE FontBaseUnits(HFONT font) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE extent{};
    GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{(extent.cx + 26) / 52, tm.tmHeight};
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base) {
    return RECT{MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
                MulDiv(units.bottom, base.cy, 8)};
}

}  // namespace user
