#include "controls/image_button.h"

#include "controls/screen_pictures.h"

namespace {

// Compares the low 32 bits alone, so the marker is recognised whether -2 was widened to a 64-bit
// handle with leading ones or with zeros; both end in FFFFFFFE.
bool IsGrayCopy(HICON icon) {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(icon)) ==
           static_cast<DWORD>(ICON_GRAY_COPY);
}

// Produces a marker and not an icon; SetIcons exchanges it for the result of MakeGrayIcon.
HICON GrayCopyHandle() {
    return reinterpret_cast<HICON>(static_cast<ULONG_PTR>(static_cast<DWORD>(ICON_GRAY_COPY)));
}

// Size of an icon as twice its hotspot; the information's bitmaps are
// released at once.
bool ReadIconSize(HICON icon, DWORD* width, DWORD* height) {
    ICONINFO info{};
    // For an icon the system reports the centre as the hotspot, so a 32-pixel icon yields 16 and
    // doubling restores 32. On failure the caller's width and height stay untouched.
    if (!::GetIconInfo(icon, &info)) return false;
    *width = 2 * info.xHotspot;
    *height = 2 * info.yHotspot;
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    return true;
}

// The weights add up to 1, so the result fits a byte. Pure red gives 255 * 0.299 = 76.245, cut to
// 76.
BYTE GrayLevel(COLORREF pixel) {
    double gray = GetGValue(pixel) * 0.587 + GetBValue(pixel) * 0.114 + GetRValue(pixel) * 0.299;
    return static_cast<BYTE>(static_cast<int>(gray));
}

// The icon resource at its own size, or at the screen's size for it where
// the screen is denser than 96 DPI.
HICON LoadScreenIcon(UINT iconId) {
    WORD id = static_cast<WORD>(iconId & 0xFFFF);
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_GROUP_ICON);
    HICON icon = static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR));
    DWORD width = 0, height = 0;
    if (!icon || !ReadIconSize(icon, &width, &height) || ScaleToScreen(static_cast<int>(width)) == static_cast<int>(width))
        return icon;
    HICON scaled = static_cast<HICON>(LoadScreenImage(id, IMAGE_ICON, static_cast<int>(width), static_cast<int>(height)));
    if (!scaled) return icon;
    ::DestroyIcon(icon);
    return scaled;
}

}  // namespace

DWORD CImageButton::SetIconResources(UINT iconId, UINT idleIconId) {
    HICON icon = LoadScreenIcon(iconId);
    HICON idle = nullptr;
    if (idleIconId == static_cast<UINT>(ICON_GRAY_COPY)) {
        idle = GrayCopyHandle();
    } else if (idleIconId != 0) {
        idle = LoadScreenIcon(idleIconId);
    }
    return SetIcons(icon, idle);
}

DWORD CImageButton::SetIcons(HICON icon, HICON idleIcon) {
    ReleaseImages(TRUE);
    // A null main icon is a valid way to clear the button. An idle icon is not kept without a main
    // one.
    if (icon == nullptr) {
        // The button owns what it is given, kept or not.
        if (idleIcon != nullptr && !IsGrayCopy(idleIcon)) ::DestroyIcon(idleIcon);
        Repaint();
        return IBR_OK;
    }
    m_icons[0].hIcon = icon;
    if (!ReadIconSize(icon, &m_icons[0].width, &m_icons[0].height)) {
        ReleaseImages(TRUE);
        return IBR_BAD_ICON;
    }
    if (idleIcon != nullptr) {
        // The grey copy needs the main icon, already measured above. If it can't be made, the null
        // handle fails in ReadIconSize and the call ends with IBR_BAD_ICON, giving up the main
        // icon too.
        if (IsGrayCopy(idleIcon)) idleIcon = MakeGrayIcon(icon);
        // Stored before it is measured, so the release on failure finds the icon in its slot.
        m_icons[1].hIcon = idleIcon;
        if (!ReadIconSize(idleIcon, &m_icons[1].width, &m_icons[1].height)) {
            ReleaseImages(TRUE);
            return IBR_BAD_ICON;
        }
    }
    Repaint();
    return IBR_OK;
}

// Builds the grey icon pixel by pixel from the colour bitmap and reuses the original mask, so the
// outline stays the same. The caller owns the result; null means that some step failed.
HICON CImageButton::MakeGrayIcon(HICON icon) {
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info)) return nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC colorDC = screen != nullptr ? ::CreateCompatibleDC(screen) : nullptr;
    HDC grayDC = screen != nullptr ? ::CreateCompatibleDC(screen) : nullptr;
    HBITMAP gray = nullptr;
    HICON result = nullptr;
    BITMAP description{};
    // A monochrome icon has no colour bitmap, so GetObjectA returns 0 and the result stays null.
    if (screen != nullptr && colorDC != nullptr && grayDC != nullptr &&
        ::GetObjectA(info.hbmColor, sizeof(description), &description) != 0) {
        int width = static_cast<int>(2 * info.xHotspot);
        int height = static_cast<int>(2 * info.yHotspot);
        gray = ::CreateBitmap(width, height, description.bmPlanes, description.bmBitsPixel,
                              nullptr);
        if (gray != nullptr) {
            HGDIOBJ oldColor = ::SelectObject(colorDC, info.hbmColor);
            HGDIOBJ oldGray = ::SelectObject(grayDC, gray);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    COLORREF pixel = ::GetPixel(colorDC, x, y);
                    if (pixel == 0) continue;
                    BYTE level = GrayLevel(pixel);
                    ::SetPixel(grayDC, x, y, RGB(level, level, level));
                }
            }
            ::SelectObject(colorDC, oldColor);
            ::SelectObject(grayDC, oldGray);
            // The hotspot fields can stay zero, since the system ignores them when fIcon is TRUE.
            ICONINFO grayInfo{};
            grayInfo.fIcon = TRUE;
            grayInfo.hbmMask = info.hbmMask;
            grayInfo.hbmColor = gray;
            result = ::CreateIconIndirect(&grayInfo);
        }
    }
    // CreateIconIndirect copies its bitmaps, so the grey one and the two from GetIconInfo are
    // still ours to delete, with or without a result.
    if (gray != nullptr) ::DeleteObject(gray);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    if (grayDC != nullptr) ::DeleteDC(grayDC);
    if (colorDC != nullptr) ::DeleteDC(colorDC);
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return result;
}

// Builds the mask and blackens the see-through pixels in the given bitmap itself. The slot is
// written on success alone; SetBitmaps relies on this to tell which bitmaps it must still delete.
DWORD CImageButton::PlaceBitmap(int slot, HBITMAP bitmap, COLORREF transparent) {
    BITMAP description{};
    if (::GetObjectA(bitmap, sizeof(description), &description) == 0) return IBR_BAD_BITMAP;
    int width = description.bmWidth;
    int height = description.bmHeight;
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, nullptr);
    HDC imageDC = ::CreateCompatibleDC(nullptr);
    HDC maskDC = ::CreateCompatibleDC(nullptr);
    if (mask == nullptr || imageDC == nullptr || maskDC == nullptr) {
        if (mask != nullptr) ::DeleteObject(mask);
        if (imageDC != nullptr) ::DeleteDC(imageDC);
        if (maskDC != nullptr) ::DeleteDC(maskDC);
        return IBR_BAD_BITMAP;
    }
    // A blit from colour to monochrome sets a bit just where the pixel equals the source's
    // background colour. The match is exact: in a 24-bit bitmap with transparent RGB(255,0,255), a
    // pixel of RGB(254,0,255) stays opaque.
    HGDIOBJ oldImage = ::SelectObject(imageDC, bitmap);
    HGDIOBJ oldMask = ::SelectObject(maskDC, mask);
    // White in the mask where the image has the transparent colour...
    ::SetBkColor(imageDC, transparent);
    ::BitBlt(maskDC, 0, 0, width, height, imageDC, 0, 0, SRCCOPY);
    // ...and the image black wherever the mask is white.
    ::SetTextColor(imageDC, RGB(255, 255, 255));
    ::SetBkColor(imageDC, RGB(0, 0, 0));
    ::BitBlt(imageDC, 0, 0, width, height, maskDC, 0, 0, SRCAND);
    ::SelectObject(maskDC, oldMask);
    ::SelectObject(imageDC, oldImage);
    ::DeleteDC(maskDC);
    ::DeleteDC(imageDC);
    // Both bitmaps have left their device contexts by now, which matters because a bitmap can be
    // selected into one at a time and PaintBitmap selects them again.
    m_bitmaps[slot] = BitmapImage{bitmap, static_cast<DWORD>(width), static_cast<DWORD>(height),
                                  mask};
    return IBR_OK;
}

DWORD CImageButton::SetBitmaps(HBITMAP bitmap, COLORREF transparent, HBITMAP idleBitmap,
                               COLORREF idleTransparent) {
    ReleaseImages(TRUE);
    DWORD result = IBR_OK;
    if (bitmap != nullptr) result = PlaceBitmap(0, bitmap, transparent);
    // The idle bitmap is tried after the main one has succeeded, so slot 1 is not filled while
    // slot 0 is empty.
    if (bitmap != nullptr && result == IBR_OK && idleBitmap != nullptr) {
        result = PlaceBitmap(1, idleBitmap, idleTransparent);
    }
    // A null main bitmap also comes through here with IBR_OK: the idle bitmap is discarded, and
    // the button is repainted without an image.
    if (bitmap == nullptr || result != IBR_OK) {
        // The button owns what it is given, kept or not.
        if (m_bitmaps[0].hBitmap == nullptr && bitmap != nullptr) ::DeleteObject(bitmap);
        // A bitmap already in its slot is left to ReleaseImages, so it is not deleted twice.
        if (m_bitmaps[1].hBitmap == nullptr && idleBitmap != nullptr) ::DeleteObject(idleBitmap);
        ReleaseImages(TRUE);
        if (result != IBR_OK) return result;
    }
    Repaint();
    return IBR_OK;
}

// Returns 1 just when an idle image exists, so an empty slot is not painted. In check mode
// hovering makes no difference: the idle image shows until the button is pressed or checked.
int CImageButton::ChooseImage(bool idleSet, BOOL pressed) const {
    if (m_checkMode) {
        if (pressed) return 0;
        return idleSet ? 1 : 0;
    }
    if (pressed || m_hover) return 0;
    return idleSet ? 1 : 0;
}

void CImageButton::LayoutImage(BOOL hasCaption, const RECT* item, RECT* caption, BOOL pressed,
                               DWORD width, DWORD height, RECT* image) {
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    *image = *item;
    // An item 100 wide and an image 32 wide give an offset of 34. An image wider than the item
    // gets a negative offset and overhangs both sides. Just left and top are set; right and bottom
    // keep the item's edges, so the rectangle does not give the image's size.
    auto centreHorizontally = [&] { image->left = item->left + (item->right - item->left - w) / 2; };
    auto centreVertically = [&] { image->top = item->top + (item->bottom - item->top - h) / 2; };
    switch (m_imageAlign) {
    case ALIGN_IMAGE_LEFT:
        if (hasCaption) {
            // With an item starting at 0, a margin of 3 and an image 32 wide, the image covers 3
            // to 35 and the caption begins at 35.
            image->left = item->left + m_imageMarginX;
            caption->left = caption->left + w + m_imageMarginX;
        } else {
            centreHorizontally();
        }
        centreVertically();
        break;
    case ALIGN_IMAGE_TOP:
        centreHorizontally();
        if (hasCaption) {
            image->top = m_imageMarginY;
            caption->top = caption->top + h;
        } else {
            centreVertically();
        }
        break;
    case ALIGN_IMAGE_RIGHT:
        if (hasCaption) {
            CRect client;
            GetClientRect(&client);
            // The right edge must be worked out first, as it needs the old left. For a caption of
            // 0 to 100, a margin of 3 and an image 32 wide, the caption becomes 3 to 65 and, in a
            // client area 100 wide, the image starts at 65.
            caption->right = caption->right - caption->left - m_imageMarginX - w;
            caption->left = m_imageMarginX;
            image->left = client.right - m_imageMarginX - w;
            centreVertically();
        } else {
            centreHorizontally();
        }
        break;
    case ALIGN_IMAGE_BOTTOM:
        centreHorizontally();
        if (hasCaption) {
            image->top = item->bottom - m_imageMarginY - h;
            caption->bottom = caption->bottom - h;
        } else {
            centreVertically();
        }
        break;
    default:
        break;
    }
    if (pressed && !m_checkMode) ::OffsetRect(image, m_pressShiftX, m_pressShiftY);
}

void CImageButton::PaintIcon(CDC* pDC, BOOL hasCaption, const RECT* item, RECT* caption,
                             BOOL pressed, BOOL disabled) {
    const IconImage& icon = m_icons[ChooseImage(m_icons[1].hIcon != nullptr, pressed)];
    RECT image;
    LayoutImage(hasCaption, item, caption, pressed, icon.width, icon.height, &image);
    UINT flags = DST_ICON | (disabled ? DSS_DISABLED : 0);
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0,
                 image.left, image.top, image.right - image.left, image.bottom - image.top, flags);
}

void CImageButton::PaintBitmap(CDC* pDC, BOOL hasCaption, const RECT* item, RECT* caption,
                               BOOL pressed, BOOL disabled) {
    const BitmapImage& b = m_bitmaps[ChooseImage(m_bitmaps[1].hBitmap != nullptr, pressed)];
    RECT image;
    LayoutImage(hasCaption, item, caption, pressed, b.width, b.height, &image);
    const int w = static_cast<int>(b.width);
    const int h = static_cast<int>(b.height);

    HDC imageDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ oldImage = ::SelectObject(imageDC, b.hBitmap);
    HDC maskDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = ::SelectObject(maskDC, b.hMask);

    // The embossed look is left to DrawStateA, which needs one picture and takes no mask. Image
    // and mask are therefore merged on white first, since white areas count as background in the
    // disabled effect.
    if (disabled && m_embossDisabledBitmap) {
        HDC scratchDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
        HBITMAP scratch = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), w, h);
        HGDIOBJ oldScratch = ::SelectObject(scratchDC, scratch);
        RECT fill{0, 0, image.right + 1, image.bottom + 1};
        ::FillRect(scratchDC, &fill, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // White for set mask bits keeps the see-through area white, while the new context's black
        // text colour clears the opaque area for the OR that follows. The scratch bitmap must
        // leave its context before DrawStateA can use it.
        COLORREF oldBack = ::SetBkColor(scratchDC, RGB(255, 255, 255));
        ::BitBlt(scratchDC, 0, 0, w, h, maskDC, 0, 0, SRCAND);
        ::BitBlt(scratchDC, 0, 0, w, h, imageDC, 0, 0, SRCPAINT);
        ::SetBkColor(scratchDC, oldBack);
        ::SelectObject(scratchDC, oldScratch);
        ::DeleteDC(scratchDC);
        ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(scratch), 0,
                     image.left, image.top, w, h, DST_BITMAP | DSS_DISABLED);
        ::DeleteObject(scratch);
    } else {
        // The AND clears the opaque pixels to black and keeps the face elsewhere. The OR then adds
        // the image, whose see-through pixels PlaceBitmap made black, so they change nothing.
        // Swapping the two steps would spoil the picture.
        pDC->BitBlt(image.left, image.top, w, h, CDC::FromHandle(maskDC), 0, 0, SRCAND);
        pDC->BitBlt(image.left, image.top, w, h, CDC::FromHandle(imageDC), 0, 0, SRCPAINT);
    }

    ::SelectObject(maskDC, oldMask);
    ::SelectObject(imageDC, oldImage);
    ::DeleteDC(maskDC);
    ::DeleteDC(imageDC);
}
