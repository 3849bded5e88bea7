// Dialog base units.
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialog_api.h"
#include "platform/user/dialog_state.h"
#include "platform/user/dialog_template.h"
#include "platform/user/internal.h"

namespace user {

// Measures the system font when font is null.
SIZE FontBaseUnits(HFONT font) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = gdi::CreateScreenDC();
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE extent{};
    GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
    // The earlier font goes back before the device context is deleted, so the measured font is not
    // left selected.
    SelectObject(dc, old);
    gdi::DeleteTargetDC(dc);
    // Adding half of 52 rounds the average width to the nearest pixel: an extent of 340 gives 366
    // / 52 = 7, and 320 gives 346 / 52 = 6.
    return SIZE{(extent.cx + 26) / 52, tm.tmHeight};
}

RECT DialogUnitsToPixels(const RECT& units, SIZE base) {
    return RECT{MulDiv(units.left, base.cx, 4), MulDiv(units.top, base.cy, 8), MulDiv(units.right, base.cx, 4),
                MulDiv(units.bottom, base.cy, 8)};
}

}  // namespace user

BOOL MapDialogRect(HWND dialog, LPRECT rc) {
    user::Window* w = user::FromHandle(dialog);
    if (!w || !w->dialog || !rc) return FALSE;
    *rc = user::DialogUnitsToPixels(*rc, w->dialog->baseUnits);
    return TRUE;
}

// Measured once, on the first call, and always for the system font; a dialog with its own font
// needs MapDialogRect. The width is in the low word, the height in the high word.
LONG GetDialogBaseUnits() {
    static const SIZE base = user::FontBaseUnits(nullptr);
    return MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy));
}
