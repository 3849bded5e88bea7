// The dialog manager's calls for dialog units (platform/dialog measures them).
#include "platform/dialog/dialog_template.h"
#include "platform/user/dialog_api.h"
#include "platform/user/dialog_state.h"
#include "platform/user/internal.h"

BOOL MapDialogRect(HWND dialog, LPRECT rc) {
    user::Window* w = user::FromHandle(dialog);
    if (!w || !w->dialog || !rc) return FALSE;
    *rc = user::DialogUnitsToPixels(*rc, w->dialog->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    static const SIZE base = user::FontBaseUnits(nullptr);
    return MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy));
}
