// Reading and writing a dialog's controls by id.
#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/user/control_codes.h"
#include "platform/user/dialog_api.h"
#include "platform/user/message_api.h"
#include "platform/user/window_api.h"

// A missing control gives 0, which the caller cannot tell from a control that answered 0.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND ctl = GetDlgItem(dialog, id);
    return ctl ? SendMessageA(ctl, msg, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND ctl = GetDlgItem(dialog, id);
    return ctl ? SetWindowTextA(ctl, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND ctl = GetDlgItem(dialog, id);
    if (!ctl) {
        // Leaves an empty string, so a caller that ignores the return value does not read old
        // buffer contents.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(ctl, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", needs 12 characters with its terminator.
    char text[16];
    // The same bits print differently: 0xFFFFFFFF gives "-1" when signed and "4294967295" when
    // not.
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}

// Leading and trailing blanks are allowed; anything else but digits (and a
// minus sign when signed) fails, as does a value out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Set to FALSE first, so the early returns below all report failure. This flag is what tells a
    // failed 0 from a real one.
    if (translated) *translated = FALSE;
    HWND ctl = GetDlgItem(dialog, id);
    if (!ctl) return 0;
    int length = GetWindowTextLengthA(ctl);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(ctl, text.data(), length + 1);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (isSigned && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value never grows far enough to overflow long long, however
        // long the text is.
        if (value > 0xFFFFFFFFLL) return 0;
        ++i;
        ++digits;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    // At least one digit is needed, and after the blanks only the terminator may follow: "12 "
    // passes, while "12a" and "-" fail.
    if (digits == 0 || (i < text.size() && text[i] != '\0')) return 0;
    if (negative) value = -value;
    // With the sign applied, "-2147483648" passes and "2147483648" fails. An unsigned read accepts
    // up to 4294967295.
    if (isSigned && (value < INT_MIN || value > INT_MAX)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Ids in the range without a control are skipped. A checkId outside the range leaves all the
    // buttons unchecked.
    for (int id = firstId; id <= lastId; ++id) {
        if (HWND ctl = GetDlgItem(dialog, id))
            SendMessageA(ctl, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND ctl = GetDlgItem(dialog, id);
    return ctl ? static_cast<UINT>(SendMessageA(ctl, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND ctl = GetDlgItem(dialog, id);
    if (!ctl) return FALSE;
    SendMessageA(ctl, BM_SETCHECK, check, 0);
    return TRUE;
}
