#include "app/configurator_app.h"

#include "app/app_resources.h"
#include "app/configurator_dlg.h"
#include "app/generation_dlg.h"

BEGIN_MESSAGE_MAP(CConfiguratorApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CConfiguratorApp::CConfiguratorApp() = default;

BOOL CConfiguratorApp::InitInstance() {
    RegisterConfiguratorResources();
    Enable3dControls();

    CGenerationDlg generationDlg;
    if (generationDlg.DoModal() != IDOK) return FALSE;

    CConfiguratorDlg dlg;
    dlg.m_nGeneration = generationDlg.m_nGeneration;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
