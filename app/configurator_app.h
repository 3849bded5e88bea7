// The application object: asks for the firmware generation, then runs the
// main dialog with it. All the work happens inside the two modal loops.
#pragma once

#include "platform/afx/afx.h"

class CConfiguratorApp : public CWinApp {
public:
    CConfiguratorApp();

    // Always FALSE: the program ends when the dialogs are done.
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
