#include "pages/color_field.h"

BEGIN_MESSAGE_MAP(CColorField, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorField::CColorField() : m_brush(nullptr), m_backColor(RGB(255, 255, 255)), m_textColor(0) {}

// A brush made before any window was attached has had no WM_DESTROY to
// release it; after a destroyed window m_brush is already none.
CColorField::~CColorField() {
    if (m_brush != nullptr) ::DeleteObject(m_brush);
}

void CColorField::Repaint() {
    if (GetSafeHwnd() != nullptr) InvalidateRect(nullptr, TRUE);
}

void CColorField::SetBackColor(COLORREF color) {
    m_backColor = color;
    if (m_brush != nullptr) {
        ::DeleteObject(m_brush);
        m_brush = nullptr;
    }
    m_brush = ::CreateSolidBrush(m_backColor);
    Repaint();
}

void CColorField::SetTextColor(COLORREF color) {
    m_textColor = color;
    Repaint();
}

void CColorField::SetText(LPCSTR text) {
    SetWindowText(text);
    Repaint();
}

// A null brush tells the reflection the request was not handled, so the
// parent's own colours apply until SetBackColor has made one.
HBRUSH CColorField::CtlColor(CDC* pDC, UINT) {
    pDC->SetBkColor(m_backColor);
    pDC->SetTextColor(m_textColor);
    return m_brush;
}

void CColorField::OnDestroy() {
    CStatic::OnDestroy();
    if (m_brush != nullptr) {
        ::DeleteObject(m_brush);
        m_brush = nullptr;
    }
}
