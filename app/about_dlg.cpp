#include "app/about_dlg.h"

#include "app/app_ids.h"
#include "resources/program_resources.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pictures.Fit(this, 0, IDR_MAINFRAME);
    return TRUE;
}
