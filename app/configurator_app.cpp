#include "app/configurator_app.h"

#include <cstdlib>

#include "app/app_resources.h"
#include "app/configurator_dlg.h"
#include "app/configurator_options.h"
#include "app/generation_dlg.h"

BEGIN_MESSAGE_MAP(CConfiguratorApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CConfiguratorApp::CConfiguratorApp() = default;

BOOL CConfiguratorApp::InitApplication() {
    ConfiguratorOptions options;
    const std::string error = ParseConfiguratorOptions(afx::CommandLineArguments(), options);
    if (!error.empty()) {
        AfxShowCommandLineText(std::string(kProgramName) + ": " + error + "\n" + ConfiguratorUsage(), true);
        m_nExitCode = kExitBadCommandLine;
        return FALSE;
    }
    if (options.help) {
        AfxShowCommandLineText(ConfiguratorUsage());
        return FALSE;
    }
    if (options.version) {
        AfxShowCommandLineText(std::string(kProgramName) + " " + kProgramVersion + "\n");
        return FALSE;
    }
    // A file that cannot be written is said on stderr; the tool still runs.
    const std::string strTrace = CLineTrace::ChooseTarget(options.traceFile, std::getenv("FIELDBUS_TRACE"));
    if (!strTrace.empty()) m_trace.Start(strTrace.c_str());
    return TRUE;
}

int CConfiguratorApp::ExitInstance() { return m_nExitCode != 0 ? m_nExitCode : CWinApp::ExitInstance(); }

BOOL CConfiguratorApp::InitInstance() {
    RegisterConfiguratorResources();
    Enable3dControls();

    CGenerationDlg generationDlg;
    if (generationDlg.DoModal() != IDOK) return FALSE;

    CConfiguratorDlg dlg;
    dlg.m_nGeneration = generationDlg.m_nGeneration;
    dlg.m_device.m_master.SetTrace(&m_trace);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
