// The dialog manager: creation from templates, modal loops, the dialog
// procedure's defaults and keyboard navigation.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

namespace user {
struct DialogTemplate;
}
using LPCDLGTEMPLATEA = const user::DialogTemplate*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEA;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

constexpr UINT DM_GETDEFID = 0x0400;
constexpr UINT DM_SETDEFID = 0x0401;
constexpr UINT DM_REPOSITION = 0x0402;
// High word of DM_GETDEFID's answer when a default id exists.
constexpr WORD DC_HASDEFID = 0x534B;

// Dialog window extra bytes: the message result, the dialog procedure and
// a user value, one pointer each.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int DWL_DLGPROC = DWLP_DLGPROC;
constexpr int DWL_USER = DWLP_USER;
constexpr int DLGWINDOWEXTRA = 30;

// The dialog window class, "#32770".
#define WC_DIALOG MAKEINTRESOURCEA(0x8002)

// Templates are looked up by MAKEINTRESOURCE id among those registered with
// user::RegisterDialogTemplate (dialog_template.h).
HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam);
HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc,
                                LPARAM initParam);
#define CreateDialogParam CreateDialogParamA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
// Modal: the owner (parent's top-level window) is disabled while the nested
// loop runs and enabled again before the dialog is destroyed. -1 when the
// template is missing or the dialog cannot be created.
INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM initParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA tmpl, HWND parent, DLGPROC proc,
                                LPARAM initParam);
#define DialogBoxParam DialogBoxParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
// Ends a modal loop with the result (the dialog is hidden; DialogBox
// destroys it). On a modeless dialog it only hides it.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA
// Handles navigation keys for the dialog (Tab, arrows, Enter, Esc) and
// dispatches every other message meant for it or its controls.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageA

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
#define SendDlgItemMessage SendDlgItemMessageA
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);

// Dialog units to pixels through the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rc);
// Base units of the system font: width in the low word, height in the high.
LONG GetDialogBaseUnits();
