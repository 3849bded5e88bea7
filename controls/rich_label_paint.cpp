/*
 * Paints the label and works out the text format and colours this needs. An opaque label is
 * composed in an off-screen bitmap, background first and text over it, and copied to the window in
 * one step so that half-drawn states do not show. A transparent label skips the bitmap and the
 * background and draws its text straight onto the window. Blink state, gradient and relief are
 * read from the members at each paint, so a change to them shows only once the label is painted
 * again.
 */
#include "controls/rich_label.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int FIXED_ONE = 256;

}  // namespace

UINT CRichLabel::TextFormat(DWORD style, LPCSTR text) {
    UINT format;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT;
        break;
    default:
        format = DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (std::strchr(text, '\t') != nullptr) format |= DT_EXPANDTABS;
    // Centre-image replaces the format chosen so far, including alignment and tab expansion.
    // DT_VCENTER works only together with DT_SINGLELINE, so text with a line break is centred
    // across but starts at the top.
    if (style & SS_CENTERIMAGE) {
        format = std::strstr(text, "\r\n") != nullptr ? DT_CENTER
                                                      : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
    return format;
}

COLORREF CRichLabel::OffPhaseTextColor() const {
    // The text is hidden by drawing it in the colour of the label's own brush; without such a
    // brush it turns black.
    if (m_backBrush == nullptr) return 0;
    LOGBRUSH brush{};
    ::GetObjectA(m_backBrush, sizeof(brush), &brush);
    return brush.lbColor;
}

// A background blink shows the plain dialog face in its off phase. The
// gradient runs one row further than the client area so that it also
// covers the bottom row the null-pen bands would leave out.
void CRichLabel::PaintBackground(CDC* pDC, const CRect& rect) {
    // Tested before the gradient, so that a gradient label blinks to the plain face too.
    if (m_blinkMode == BLINK_BACKGROUND && !m_blinkPhase) {
        ::FillRect(pDC->GetSafeHdc(), &rect, m_defaultBrush);
    } else if (m_gradient) {
        CRect full(rect);
        full.bottom += 1;
        PaintGradient(pDC, full, m_backFirst, m_backLast, LABEL_MAX_BANDS);
    } else {
        ::FillRect(pDC->GetSafeHdc(), &rect, m_backBrush != nullptr ? m_backBrush : m_defaultBrush);
    }
}

void CRichLabel::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    CString text;
    GetWindowText(text);

    CDC memDC;
    CBitmap bitmap;
    CBitmap* oldBitmap = nullptr;
    CDC* pDC = &dc;
    if (!m_transparent) {
        memDC.CreateCompatibleDC(&dc);
        bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
        oldBitmap = memDC.SelectObject(&bitmap);
        pDC = &memDC;
    }

    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(m_foreColor);
    CFont* oldFont = pDC->SelectObject(&m_font);

    if (!m_transparent) PaintBackground(pDC, rect);
    if (m_blinkMode == BLINK_TEXT && !m_blinkPhase) pDC->SetTextColor(OffPhaseTextColor());

    UINT format = TextFormat(GetStyle(), text);
    if (m_rotated) {
        UINT oldAlign = pDC->SetTextAlign(TA_BASELINE);
        // With the origin moved to the middle, the text's baseline starts there: at (100, 20) in a
        // label of 200 by 40. The format and the relief play no part in this branch.
        CPoint oldOrigin = pDC->SetViewportOrg(rect.Width() / 2, rect.Height() / 2);
        pDC->TextOut(0, 0, text);
        pDC->SetViewportOrg(oldOrigin);
        pDC->SetTextAlign(oldAlign);
    } else {
        CRect textRect(rect);
        pDC->DrawText(text, textRect, format);
        if (m_relief) {
            // The relief copy is drawn second, one pixel off on both axes, so its colour wins
            // where the two overlap.
            pDC->SetTextColor(m_reliefColor);
            int offset = m_reliefLowerRight ? 1 : -1;
            textRect.OffsetRect(offset, offset);
            pDC->DrawText(text, textRect, format);
        }
    }

    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColor);

    if (!m_transparent) {
        dc.BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory DC before it can be deleted.
        memDC.SelectObject(oldBitmap);
        memDC.DeleteDC();
    }
    bitmap.DeleteObject();
}

void CRichLabel::PaintGradient(CDC* pDC, const CRect& rect, COLORREF clrFirst, COLORREF clrLast,
                               int nMaxBands) {
    const int width = rect.right - rect.left;
    const int bands = std::min(nMaxBands, width);
    const int divisor = bands > 1 ? bands : 1;
    const int first[3] = {GetRValue(clrFirst), GetGValue(clrFirst), GetBValue(clrFirst)};
    const int last[3] = {GetRValue(clrLast), GetGValue(clrLast), GetBValue(clrLast)};
    int step[3];
    int value[3];
    for (int c = 0; c < 3; ++c) {
        // Colours are kept in 256ths so that small steps are not lost. From 0 to 255 in 100 bands
        // the step is 65280 / 100 = 652, and the last band gets 99 * 652 / 256 = 252, one step
        // short of the end colour. A width of 0 gives no bands, and the divisor of 1 avoids a
        // division by zero.
        step[c] = ((last[c] - first[c]) * FIXED_ONE) / divisor;
        value[c] = first[c] * FIXED_ONE;
    }
    const int bandWidth = width / divisor;
    // The null pen stays selected on return; OnPaint passes a memory DC that it deletes
    // afterwards.
    pDC->SelectStockObject(NULL_PEN);

    int x = rect.left;
    for (int i = 0; i < bands; ++i) {
        // The last band takes up the rounding: at a width of 250, 99 bands of 2 pixels end at 198
        // and the last one is 52 wide.
        int xNext = i == bands - 1 ? rect.right : x + bandWidth;
        CBrush brush(RGB(static_cast<BYTE>((value[0] / FIXED_ONE) & 0xFF),
                         static_cast<BYTE>((value[1] / FIXED_ONE) & 0xFF),
                         static_cast<BYTE>((value[2] / FIXED_ONE) & 0xFF)));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        pDC->Rectangle(x, rect.top, xNext + 1, rect.bottom);
        pDC->SelectObject(oldBrush);
        brush.DeleteObject();
        for (int c = 0; c < 3; ++c) value[c] += step[c];
        x = xNext;
    }
}
