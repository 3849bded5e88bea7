// A static text painted by itself: own colours and font, a solid, gradient
// or see-through background, relief, rotation, blinking, and clicks that
// open a web or mail link or notify the parent.
#pragma once

#include "platform/afx/afx.h"

constexpr UINT_PTR BLINK_TIMER_ID = 1;
constexpr UINT BLINK_INTERVAL_MS = 500;
constexpr UINT RLN_CLICKED = 0x8200;
constexpr int LABEL_MAX_BANDS = 100;

constexpr int LINK_NONE = 0;
constexpr int LINK_WEB = 1;
constexpr int LINK_MAIL = 2;

constexpr int BLINK_NONE = 0;
constexpr int BLINK_TEXT = 1;
constexpr int BLINK_BACKGROUND = 2;

class CRichLabel : public CStatic {
public:
    CRichLabel();
    virtual ~CRichLabel();

    // Called before the label has a window, these store their value and
    // draw nothing.
    virtual CRichLabel& SetBackground(COLORREF clrFirst, COLORREF clrLast, BOOL bGradient);
    virtual CRichLabel& SetForeColor(COLORREF clr);
    virtual CRichLabel& SetCaption(const CString& text);
    virtual CRichLabel& SetBold(BOOL bBold);
    // A face longer than the description holds is cut to its first 31 characters.
    virtual CRichLabel& SetFaceName(const CString& face, BYTE nCharSet);
    virtual CRichLabel& SetUnderline(BOOL b);
    virtual CRichLabel& SetItalic(BOOL b);
    virtual CRichLabel& SetPointSize(int nPoints);
    virtual CRichLabel& SetStaticEdge(BOOL b);
    virtual CRichLabel& ShowBorder(BOOL b);
    virtual CRichLabel& SetTransparentMode(BOOL b);
    virtual CRichLabel& BlinkText(BOOL bOn);
    virtual CRichLabel& BlinkBackground(BOOL bOn);
    virtual CRichLabel& EnableWebLink(BOOL bEnable, BOOL bNotify);
    virtual CRichLabel& SetControlCursor(HCURSOR hCursor);
    virtual CRichLabel& SetRelief(BOOL bEnable, BOOL bLowerRight);
    virtual CRichLabel& SetTextAngle(int nDegrees, BOOL bRotate);
    virtual CRichLabel& SetReliefColor(COLORREF clr);
    virtual CRichLabel& SetFontDescription(LOGFONT lf);
    virtual CRichLabel& EnableMailLink(BOOL bEnable, BOOL bNotify);
    virtual CRichLabel& SetLinkTarget(const CString& target);

    void RebuildFont();
    void RedrawWithParent();

    // The DrawText format for a static of this style showing this text.
    static UINT TextFormat(DWORD style, LPCSTR text);

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PaintGradient(CDC* pDC, const CRect& rect, COLORREF clrFirst, COLORREF clrLast,
                       int nMaxBands);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSysColorChange();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

protected:
    COLORREF m_foreColor;
    COLORREF m_reliefColor;
    HBRUSH m_defaultBrush;
    HBRUSH m_backBrush;
    LOGFONT m_logFont;
    CFont m_font;
    BOOL m_blinkPhase;
    BOOL m_timerStarted;
    int m_linkMode;
    BOOL m_transparent;
    BOOL m_relief;
    BOOL m_notifyParent;
    BOOL m_rotated;
    int m_blinkMode;
    HCURSOR m_cursor;
    BOOL m_reliefLowerRight;
    BOOL m_gradient;
    COLORREF m_backLast;
    COLORREF m_backFirst;
    CString m_linkTarget;

private:
    void StartBlink(int mode);
    void SetLinkMode(int mode, BOOL bNotify);
    void PaintBackground(CDC* pDC, const CRect& rect);
    COLORREF OffPhaseTextColor() const;
};
