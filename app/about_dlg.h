// The about box the system menu opens: the program's icon, version and
// what it does.
#pragma once

#include "controls/screen_pictures.h"
#include "platform/afx/afx.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    BOOL OnInitDialog() override;

private:
    CScreenPictures m_pictures;
};
