// Icons: a monochrome AND mask and a colour XOR image.
#include "platform/gdi/icon.h"

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/icon_internal.h"

using namespace gdi;

namespace gdi {

// Each target pixel takes the source pixel at its scaled position, rounded down: going from 16 to
// 32 wide, x = 5 reads column 2, and from 32 to 16 it reads column 10. Mono values stay 0 or 1
// because nothing is blended.
std::unique_ptr<Bitmap> ScaledBitmap(const Bitmap& source, int width, int height) {
    if (width == source.width && height == source.height) return CloneBitmap(source);
    auto out = std::make_unique<Bitmap>(width, height, source.isMono);
    for (int y = 0; y < height; ++y) {
        // Widening before the multiplication avoids int overflow. As y is below height, the result
        // stays below source.height.
        int sy = static_cast<int>(static_cast<long long>(y) * source.height / height);
        for (int x = 0; x < width; ++x) {
            int sx = static_cast<int>(static_cast<long long>(x) * source.width / width);
            std::size_t from = static_cast<std::size_t>(sy) * source.width + sx;
            if (source.isMono)
                out->MonoRow(y)[x] = source.mono[from];
            else
                out->Row(y)[x] = source.color[from];
        }
    }
    return out;
}

// Works backwards from the visible surface pixels to the icon pixel behind each one, so clipping
// skips pixels without shifting or rescaling the picture.
void DrawIconOnto(Painter& painter, const Icon& icon, int x, int y, int width, int height, UINT flags) {
    if (width <= 0 || height <= 0) return;
    RECT area = painter.Visible(x, y, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
    Origin offset = painter.Offset();
    Bitmap& dst = painter.Surface();
    const Bitmap& mask = *icon.mask;
    const Bitmap& image = *icon.image;
    for (int ty = area.top; ty < area.bottom; ++ty) {
        // ty is a surface row. Taking off the painter's offset and the icon's own y gives the row
        // within the stretched icon, which is then scaled to a source row.
        long long sy = (ty - offset.y - y) * image.height / height;
        for (int tx = area.left; tx < area.right; ++tx) {
            long long sx = (tx - offset.x - x) * image.width / width;
            // One index reads both mask and image, so the two must have the same dimensions.
            // CreateIconIndirect refuses pairs that differ, and CopyIcon clones an existing pair.
            std::size_t i = static_cast<std::size_t>(sy) * image.width + static_cast<std::size_t>(sx);
            bool keep = mask.mono[i] != 0;
            std::uint32_t colour = image.isMono ? (image.mono[i] ? 0xFFFFFFu : 0u) : image.color[i];
            if (dst.isMono) {
                std::uint8_t& d = dst.MonoRow(ty)[tx];
                if (flags & DI_MASK) d = keep ? d : 0;
                if (flags & DI_IMAGE) d = (flags & DI_MASK) ? (d ^ MonoBitOf(colour)) : MonoBitOf(colour);
            } else {
                std::uint32_t& d = dst.Row(ty)[tx];
                // A mask of 1 keeps the background and 0 blackens it, so the XOR below then stores
                // the image colour as it is. Under a mask of 1, a black image pixel changes
                // nothing and a white one inverts: 0x0000FF becomes 0xFFFF00.
                if (flags & DI_MASK) d = keep ? d : 0;
                // Without DI_MASK the image overwrites the surface instead of being XORed. The
                // final AND keeps the unused top byte zero.
                if (flags & DI_IMAGE) d = ((flags & DI_MASK) ? (d ^ colour) : colour) & 0xFFFFFF;
            }
        }
    }
}

}  // namespace gdi

HICON CreateIconIndirect(PICONINFO info) {
    if (!info) return nullptr;
    Bitmap* mask = FindBitmap(info->hbmMask);
    Bitmap* image = FindBitmap(info->hbmColor);
    // Handles that are not live bitmaps come back null from FindBitmap and are refused here, as
    // are a mask and image of different sizes.
    if (!mask || !image || mask->width != image->width || mask->height != image->height) return nullptr;
    auto maskCopy = std::make_unique<Bitmap>(mask->width, mask->height, true);
    if (mask->isMono) {
        maskCopy->mono = mask->mono;
    } else {
        // A colour mask counts white as transparent, as a colour-to-mono blit would.
        for (std::size_t i = 0; i < mask->color.size(); ++i) maskCopy->mono[i] = (mask->color[i] & 0xFFFFFF) == 0xFFFFFF;
    }
    return static_cast<HICON>(Register(std::make_unique<Icon>(std::move(maskCopy), CloneBitmap(*image))));
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
    Icon* icon = FindIcon(handle);
    if (!icon || !info) return FALSE;
    info->fIcon = TRUE;
    // The halves round down, so a 32-wide icon reports 16 and a 15-wide one 7.
    info->xHotspot = static_cast<DWORD>(icon->image->width / 2);
    info->yHotspot = static_cast<DWORD>(icon->image->height / 2);
    // The icon's own bitmaps have no entry in the handle table, so clones are registered to give
    // the caller handles that DeleteObject accepts.
    info->hbmMask = static_cast<HBITMAP>(Register(CloneBitmap(*icon->mask)));
    info->hbmColor = static_cast<HBITMAP>(Register(CloneBitmap(*icon->image)));
    return TRUE;
}

HICON CopyIcon(HICON handle) {
    Icon* icon = FindIcon(handle);
    if (!icon) return nullptr;
    // The copy is a new object with stock unset, so DestroyIcon accepts it even when the source
    // was a stock icon.
    return static_cast<HICON>(Register(std::make_unique<Icon>(CloneBitmap(*icon->mask), CloneBitmap(*icon->image))));
}

BOOL DestroyIcon(HICON handle) {
    Icon* icon = FindIcon(handle);
    if (!icon || icon->stock) return FALSE;
    Unregister(icon);
    return TRUE;
}

BOOL DrawIconEx(HDC handle, int x, int y, HICON iconHandle, int width, int height, UINT, HBRUSH, UINT flags) {
    Dc* dc = FindDc(handle);
    Icon* icon = FindIcon(iconHandle);
    if (!dc || !dc->Surface() || !icon || width < 0 || height < 0) return FALSE;
    // Each zero dimension is settled on its own: a 16×16 icon drawn with width 0 and height 24
    // comes out 16×24, or 32×24 with DI_DEFAULTSIZE.
    if (width == 0) width = (flags & DI_DEFAULTSIZE) ? ICON_DEFAULT_SIZE : icon->image->width;
    if (height == 0) height = (flags & DI_DEFAULTSIZE) ? ICON_DEFAULT_SIZE : icon->image->height;
    // Flags naming neither part would draw nothing, so they are taken to mean both.
    if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
    Painter painter = dc->MakePainter();
    DrawIconOnto(painter, *icon, x, y, width, height, flags);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }
