// The surface contract: back buffers and the DCs that draw into them.
#include "platform/gdi/surface.h"

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/objects.h"

namespace gdi {

HBITMAP CreateSurface(int width, int height) { return CreateBitmap(width, height, 1, 32, nullptr); }

PixelView Pixels(HBITMAP handle) {
    Bitmap* bitmap = FindBitmap(handle);
    if (!bitmap || bitmap->isMono) return {};
    // The view points into the bitmap's own storage, so it must not be used after the bitmap is
    // gone.
    return {bitmap->color.data(), bitmap->width, bitmap->height, bitmap->width};
}

MonoView MonoPixels(HBITMAP handle) {
    Bitmap* bitmap = FindBitmap(handle);
    if (!bitmap || !bitmap->isMono) return {};
    return {bitmap->mono.data(), bitmap->width, bitmap->height, bitmap->width};
}

HDC CreateTargetDC(HBITMAP handle, POINT origin, const RECT& clip) {
    Bitmap* bitmap = FindBitmap(handle);
    if (!bitmap || bitmap->isMono) return nullptr;
    auto dc = std::make_unique<Dc>(Dc::Type::Target);
    // The DC only borrows the bitmap and records its use in the selection count.
    dc->target = bitmap;
    dc->origin = origin;
    dc->baseClip = clip;
    ++bitmap->selections;
    return static_cast<HDC>(Register(std::move(dc)));
}

BOOL DeleteTargetDC(HDC handle) {
    Dc* dc = FindDc(handle);
    // Memory DCs are refused; target and screen DCs both pass, so this also releases what
    // CreateScreenDC returns.
    if (!dc || dc->type == Dc::Type::Memory) return FALSE;
    Unregister(dc);
    return TRUE;
}

HDC CreateScreenDC() {
    auto dc = std::make_unique<Dc>(Dc::Type::Screen);
    // The DC owns this one-pixel surface and target merely points at it. The clip admits just that
    // pixel, so other drawing is dropped.
    dc->screenSurface = std::make_unique<Bitmap>(1, 1, false);
    dc->target = dc->screenSurface.get();
    dc->baseClip = {0, 0, 1, 1};
    return static_cast<HDC>(Register(std::move(dc)));
}

}  // namespace gdi
