/*
 * Builds a dialog template in memory and runs it modally, writing what the user did into the
 * caller's DialogRecord. The record's address travels as the init parameter, WM_INITDIALOG stores
 * it in DWLP_USER, and later commands read it back from there. The record must therefore outlive
 * the modal call, and it is not usable before WM_INITDIALOG.
 */
#include "tests/display/test_dialog.h"

namespace display_test {
namespace {

INT_PTR SmallDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: {
        char text[64] = {};
        GetDlgItemTextA(dialog, kEdit, text, sizeof text);
        record->editTextAtOk = text;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    // Esc and the title bar's close button arrive here too, as the dialog manager turns both into
    // IDCANCEL.
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case kAsk:
        // Other notifications from the button are consumed without asking the question again.
        if (HIWORD(wParam) == BN_CLICKED)
            record->answer = MessageBoxA(dialog, kAskText, "Small", MB_YESNO | MB_ICONQUESTION);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

user::DialogTemplate SmallDialog() {
    user::DialogTemplate tmpl =
        user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT, 180, 80,
                           "Small", 8, "Tahoma");
    tmpl.x = 20;
    tmpl.y = 20;
    tmpl.items = {
        {"Edit", "", 0, kEdit, 7, 7, 100, 14, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"Button", "&Ask", 0, kAsk, 7, 30, 50, 14, WS_TABSTOP, 0},
        {"Button", "OK", 0, IDOK, 66, 58, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", "Cancel", 0, IDCANCEL, 123, 58, 50, 14, WS_TABSTOP, 0},
    };
    return tmpl;
}

INT_PTR RunSmallDialog(DialogRecord& record, HWND owner) {
    user::DialogTemplate tmpl = SmallDialog();
    return DialogBoxIndirectParamA(nullptr, &tmpl, owner, SmallDialogProc, reinterpret_cast<LPARAM>(&record));
}

}  // namespace display_test
