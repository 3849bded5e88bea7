// The application object: answers --help and --version from the command
// line, or asks for the firmware generation and runs the main dialog with
// it. All the work happens inside the two modal loops.
#pragma once

#include "device/line_trace.h"
#include "platform/afx/afx.h"

class CConfiguratorApp : public CWinApp {
public:
    CConfiguratorApp();

    // The command line (configurator_options.h): FALSE when it has been
    // answered (--help, --version) or refused, before any window.
    BOOL InitApplication() override;
    // Always FALSE: the program ends when the dialogs are done.
    BOOL InitInstance() override;
    // 2 after a command line that was refused, else the framework's code.
    int ExitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int m_nExitCode = 0;
    // Outlives the main dialog's port, whose closing it records.
    CLineTrace m_trace;
};
