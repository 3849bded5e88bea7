// The start-up question: which firmware generation the instrument runs.
#pragma once

#include "controls/screen_pictures.h"
#include "platform/afx/afx.h"

class CGenerationDlg : public CDialog {
public:
    explicit CGenerationDlg(CWnd* pParent = nullptr);

    // Index of the checked radio button: GEN_LEGACY (0) or GEN_CURRENT (1).
    int m_nGeneration;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CScreenPictures m_pictures;
};
