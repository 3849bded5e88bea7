// Icon drawing shared by DrawIconEx and DrawStateA.
#pragma once

#include "platform/gdi/objects_internal.h"
#include "platform/gdi/painter.h"

namespace gdi {

// Mask ANDed (DI_MASK), then image XORed (DI_IMAGE) onto the painter's
// surface at logical (x, y), stretched to width × height (nearest pixel).
void DrawIconOnto(Painter& painter, const Icon& icon, int x, int y, int width, int height, UINT flags);

// A copy at another size, nearest pixel; the same format.
std::unique_ptr<Bitmap> ScaledBitmap(const Bitmap& source, int width, int height);

}  // namespace gdi
