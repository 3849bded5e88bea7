// A static text whose background and text colours the program chooses: it
// answers the dialog's colour request for itself through reflection.
#pragma once

#include "platform/afx/afx.h"

class CColorField : public CStatic {
public:
    CColorField();
    virtual ~CColorField();

    void SetBackColor(COLORREF color);
    void SetTextColor(COLORREF color);
    void SetText(LPCSTR text);

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

protected:
    HBRUSH m_brush;
    COLORREF m_backColor;
    COLORREF m_textColor;

private:
    void Repaint();
};
