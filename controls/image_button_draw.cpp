/*
 * Paints the button's whole face in answer to an owner-draw request. DrawItem first turns the
 * request's state bits into m_pressed, m_focused and m_disabled, because the helpers that follow
 * read these members. The layers go on from back to front: default frame, face, edges, image,
 * caption, focus rectangle. One caption rectangle travels through the image painters, which cut it
 * down to the room they leave, and ends in PaintCaption.
 */
#include "controls/image_button.h"

namespace {

constexpr UINT CAPTION_FORMAT = DT_WORDBREAK | DT_CENTER;
constexpr int FOCUS_INSET = 3;

// LineTo leaves out its end pixel, so callers pass a last point one step beyond the pixel they
// want painted.
void Line(CDC* pDC, int fromX, int fromY, int midX, int midY, int toX, int toY) {
    pDC->MoveTo(fromX, fromY);
    pDC->LineTo(midX, midY);
    pDC->LineTo(toX, toY);
}

}  // namespace

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    UINT state = lpDrawItemStruct->itemState;
    if (m_checkMode) {
        // A checked button keeps the pressed look after the mouse is released.
        m_pressed = (state & ODS_SELECTED) || m_checked;
    } else {
        m_pressed = (state & ODS_SELECTED) || (m_hDropMenu != nullptr && m_menuOpen);
    }
    m_focused = (state & ODS_FOCUS) != 0;
    m_disabled = (state & ODS_DISABLED) != 0;

    const RECT item = lpDrawItemStruct->rcItem;
    CRect r(item);
    pDC->SetBkMode(TRANSPARENT);

    // The frame is taken out of r, so face, edges and focus rectangle stay inside it, while image
    // and caption are still laid out in the full item.
    if (!m_flat && (m_focused || m_defaultButton)) {
        CBrush black(RGB(0, 0, 0));
        pDC->FrameRect(&r, &black);
        r.DeflateRect(1, 1);
    }

    if (m_parentBackground) {
        CopyParentBackground(pDC);
    } else {
        PaintFace(pDC, &r);
    }

    if (m_pressed) {
        if (m_flat) {
            if (m_flatBorder) PaintHotBorder(pDC, &r);
        } else {
            CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
            pDC->FrameRect(&r, &shadow);
        }
    } else if (m_flat) {
        if (m_hover && m_flatBorder) PaintHotBorder(pDC, &r);
    } else {
        // The dark lines must come after the light ones, since they overwrite the shared corners.
        // With r from 0,0 to 100,30 the highlight paints 99,0 first and the dark shadow, running
        // up to 99,-1, then covers it.
        CPen highlight(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        CPen light(PS_SOLID, 0, ::GetSysColor(COLOR_3DLIGHT));
        CPen darkShadow(PS_SOLID, 0, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen shadow(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
        CPen* previous = pDC->SelectObject(&highlight);
        Line(pDC, r.left, r.bottom - 1, r.left, r.top, r.right, r.top);
        pDC->SelectObject(&light);
        Line(pDC, r.left + 1, r.bottom - 1, r.left + 1, r.top + 1, r.right, r.top + 1);
        pDC->SelectObject(&darkShadow);
        Line(pDC, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, r.right - 1, r.top - 1);
        pDC->SelectObject(&shadow);
        Line(pDC, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, r.right - 2, r.top);
        // The old pen goes back in before the four local pens are destroyed, as a pen must not be
        // deleted while selected.
        pDC->SelectObject(previous);
    }

    CString text;
    GetWindowText(text);
    RECT caption = item;
    BOOL hasCaption = !text.IsEmpty();
    if (m_icons[0].hIcon != nullptr) {
        PaintIcon(pDC, hasCaption, &item, &caption, m_pressed, m_disabled);
    }
    if (m_bitmaps[0].hBitmap != nullptr) {
        // Set bits of a monochrome mask are drawn in the target's background colour. White makes
        // the AND step in PaintBitmap keep the face there.
        pDC->SetBkColor(RGB(255, 255, 255));
        PaintBitmap(pDC, hasCaption, &item, &caption, m_pressed, m_disabled);
    }
    if (hasCaption) {
        PaintCaption(pDC, text, &item, &caption, m_pressed, m_disabled);
    }

    if ((!m_flat || m_focusWhenFlat) && m_focused) {
        CRect focus(r);
        focus.DeflateRect(FOCUS_INSET, FOCUS_INSET);
        pDC->DrawFocusRect(&focus);
    }
}

DWORD CImageButton::PaintFace(CDC* pDC, RECT* rect) {
    COLORREF color = m_normalBack;
    // Hover and press win over focus, and focus over the normal colour.
    if (m_hover || m_pressed) {
        color = m_hotBack;
    } else if (m_focused) {
        color = m_focusBack;
    }
    CBrush brush(color);
    pDC->FillRect(rect, &brush);
    return 0;
}

DWORD CImageButton::PaintHotBorder(CDC* pDC, RECT* rect) {
    COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_pressed) {
        pDC->Draw3dRect(rect, shadow, highlight);
    } else {
        pDC->Draw3dRect(rect, highlight, shadow);
    }
    return 0;
}

void CImageButton::PaintCaption(CDC* pDC, LPCSTR text, const RECT*, RECT* caption, BOOL pressed,
                                BOOL disabled) {
    // LayoutImage tests the same condition, so image and caption shift together.
    if (pressed && !m_checkMode) ::OffsetRect(caption, m_pressShiftX, m_pressShiftY);
    // Keeps the offered area, because DT_CALCRECT shrinks caption to the text's size. Half the
    // difference then centres it: an area 100 wide and text 40 wide give a shift of 30.
    RECT k = *caption;
    pDC->DrawText(text, -1, caption, CAPTION_FORMAT | DT_CALCRECT);
    ::OffsetRect(caption, ((k.right - k.left) - (caption->right - caption->left)) / 2,
                 ((k.bottom - k.top) - (caption->bottom - caption->top)) / 2);
    pDC->SetBkMode(TRANSPARENT);
    if (disabled) {
        ::OffsetRect(caption, 1, 1);
        // A highlight copy one pixel to the lower right, then the shadow copy on top, gives the
        // engraved look.
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(text, -1, caption, CAPTION_FORMAT);
        ::OffsetRect(caption, -1, -1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        pDC->DrawText(text, -1, caption, CAPTION_FORMAT);
        return;
    }
    if (m_hover || pressed) {
        pDC->SetTextColor(m_hotText);
        pDC->SetBkColor(m_hotBack);
    } else {
        pDC->SetTextColor(m_normalText);
        pDC->SetBkColor(m_normalBack);
    }
    pDC->DrawText(text, -1, caption, CAPTION_FORMAT);
}

void CImageButton::CopyParentBackground(CDC* pDC) {
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    CClientDC parentDC(parent);
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    parent->ScreenToClient(&window);
    // The parent's pixels are read just while no snapshot exists. After the first paint the screen
    // shows the button's own face at this place, so later paints reuse the stored copy.
    if (m_snapDC.GetSafeHdc() == nullptr) {
        m_snapDC.CreateCompatibleDC(&parentDC);
        m_snapBitmap.CreateCompatibleBitmap(&parentDC, client.Width(), client.Height());
        m_pSnapOldBitmap = m_snapDC.SelectObject(&m_snapBitmap);
        m_snapDC.BitBlt(0, 0, client.Width(), client.Height(), &parentDC, window.left, window.top,
                        SRCCOPY);
    }
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &m_snapDC, 0, 0, SRCCOPY);
}
