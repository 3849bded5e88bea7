/*
 * Moves values between a dialog's controls and variables: m_bSaveAndValidate true reads the
 * controls, false fills them. The value functions get their control from PrepareCtrl and leave the
 * variable alone when it is missing. A failure only sets a flag in the exchange object, so later
 * transfers still run and earlier ones stand.
 */
#include "platform/afx/ddx.h"

#include <cerrno>
#include <cstdlib>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (!control) Fail();
    return control;
}

void CDataExchange::Fail() { failed_ = TRUE; }

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Later exchanges, in either direction, find the handle set and keep the existing subclassing.
    if (rControl.m_hWnd) return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (control && !rControl.SubclassWindow(control)) pDX->Fail();
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND button = pDX->PrepareCtrl(nIDC);
    if (!button) return;
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    // The first button's own WS_GROUP is not tested; the next sibling with that style ends the
    // walk. Siblings that are not radio buttons take no index, so radio, label, radio gives 0 and
    // 1. Filling with -1 clears the whole group.
    do {
        if (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(button, BM_GETCHECK, 0, 0) != BST_UNCHECKED) value = index;
            } else {
                ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        button = ::GetWindow(button, GW_HWNDNEXT);
    } while (button && !(GetWindowLongPtrA(button, GWL_STYLE) & WS_GROUP));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        const int length = ::GetWindowTextLengthA(control);
        ::GetWindowTextA(control, value.GetBufferSetLength(length), length + 1);
        value.ReleaseBuffer();
    } else {
        ::SetWindowTextA(control, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) {
        CString text;
        const int length = ::GetWindowTextLengthA(control);
        ::GetWindowTextA(control, text.GetBufferSetLength(length), length + 1);
        text.ReleaseBuffer();
        text.Trim();
        char* end = nullptr;
        // strtol sets errno on overflow but does not reset it on success.
        errno = 0;
        const long parsed = std::strtol(text, &end, 10);
        // Empty text needs its own test because *end is '\0' there too, while "12a" stops at the
        // 'a'. ERANGE catches overflow where long is no wider than int, the comparisons where it
        // is wider. On failure value keeps its old number.
        if (text.IsEmpty() || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) {
            pDX->Fail();
            return;
        }
        value = static_cast<int>(parsed);
    } else {
        CString text;
        text.Format("%d", value);
        ::SetWindowTextA(control, text);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!control) return;
    if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
