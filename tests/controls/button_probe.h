// CImageButton with its protected parts opened to the tests, a count of
// face paints (one per DrawItem), and icons made in memory.
#pragma once

#include "controls/image_button.h"

namespace test {

class ButtonProbe : public CImageButton {
public:
    int faces = 0;

    using CImageButton::LayoutImage;
    using CImageButton::MakeGrayIcon;
    using CImageButton::m_bitmaps;
    using CImageButton::m_checkMode;
    using CImageButton::m_defaultButton;
    using CImageButton::m_hover;
    using CImageButton::m_icons;
    using CImageButton::m_imageAlign;
    using CImageButton::m_linkTarget;
    using CImageButton::m_menuOpen;
    using CImageButton::m_snapDC;
    using CImageButton::m_tipCtrl;

protected:
    DWORD PaintFace(CDC* pDC, RECT* rect) override {
        ++faces;
        return CImageButton::PaintFace(pDC, rect);
    }
};

// An opaque icon of one colour, or of the given pixels row by row.
HICON SolidIcon(int width, int height, COLORREF color);
HICON PixelIcon(int width, int height, const COLORREF* pixels);
// The colour bitmap's pixel of an icon.
COLORREF IconPixel(HICON icon, int x, int y);

}  // namespace test
