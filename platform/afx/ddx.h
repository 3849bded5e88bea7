// Dialog data exchange: DoDataExchange binds controls to members and moves
// values between them, towards the controls (UpdateData(FALSE), as in
// OnInitDialog) or towards the members (UpdateData(TRUE), as in OnOK).
#pragma once

#include "platform/afx/cwnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // Set when a binding could not be made; UpdateData then returns FALSE.
    BOOL failed_ = FALSE;

    // The control's window, or null (and the exchange marked failed).
    HWND PrepareCtrl(int nIDC);
    void Fail();
};

// Attaches the control with id nIDC to rControl by subclassing it (running
// its PreSubclassWindow), once per window; later exchanges leave it alone.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The group of radio buttons starting at nIDC (up to the next WS_GROUP):
// value is the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Refuses (and marks the exchange failed) text that is not a number.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
