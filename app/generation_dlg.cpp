#include "app/generation_dlg.h"

#include "app/app_ids.h"
#include "app/window_title.h"
#include "resources/program_resources.h"

// Zero checks the first button, GEN_LEGACY.
CGenerationDlg::CGenerationDlg(CWnd* pParent) : CDialog(IDD_GENERATION, pParent), m_nGeneration(0) {}

void CGenerationDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_GEN_LEGACY, m_nGeneration);
}

BOOL CGenerationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(kWindowTitle);
    m_pictures.Fit(this, IDB_VORN_LOGO, 0);
    return TRUE;
}
