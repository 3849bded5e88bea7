// The about box the system menu opens: the program's icon, version and
// what it does.
#pragma once

#include "platform/afx/afx.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
