// CDialog: a dialog built from a template by id, modal (DoModal, with its
// own loop so every message passes PreTranslateMessage) or modeless
// (Create, e.g. a child page inside another window). The dialog's window
// procedure is ours from its first message, so WM_INITDIALOG reaches
// OnInitDialog, which binds the controls (DoDataExchange) before it returns.
#pragma once

#include "platform/afx/cwnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // The owner (pParentWnd, else the main window) is disabled while the
    // dialog runs. Returns the EndDialog result, -1 when the template is
    // missing or the window cannot be made.
    virtual INT_PTR DoModal();
    // Modeless; a WS_CHILD template becomes a child of pParentWnd. Not
    // shown unless the template is visible.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // Ends the modal loop; on a modeless dialog hides it.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

protected:
    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleNextDlgCtl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleClose(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    HWND CreateFromTemplate(HWND hParent);
    bool LendsItsControls() const;
    HWND BorrowingDialog() const;
};
