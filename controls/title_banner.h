// A static control painted as a title bar: a left-to-right gradient of
// vertical bands with a centred one-line title over a black shadow.
#pragma once

#include "platform/afx/afx.h"

constexpr int BANNER_BANDS = 60;

class CTitleBanner : public CStatic {
public:
    CTitleBanner();
    virtual ~CTitleBanner();

    // These only store the value; it shows at the next paint.
    void SetTitle(CString text);
    void SetTitleColor(COLORREF color);
    void SetGradientStart(COLORREF color);
    void SetGradientEnd(COLORREF color);

protected:
    void PaintBands(CDC* pDC, const CRect& rect, int nBands, COLORREF clrStart, COLORREF clrEnd);

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

protected:
    COLORREF m_titleColor;
    COLORREF m_shadowColor;
    COLORREF m_gradientStart;
    COLORREF m_gradientEnd;
    CString m_faceName;
    int m_fontHeight;
    CFont m_font;
    CString m_title;
};
