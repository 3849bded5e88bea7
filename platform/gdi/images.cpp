// Icons and bitmaps loaded from the program's resources (PNG bytes).
#include <cstdlib>
#include <limits>

#include "platform/base/resources.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/icon_internal.h"
#include "platform/gdi/png_io.h"

using namespace gdi;

namespace {

// Below half coverage a pixel of an icon is transparent: icons are drawn
// through a one-bit mask, as Windows draws them.
constexpr std::uint8_t kOpaqueAlpha = 128;

// Pixels are four bytes with alpha last. Icons need black where transparent, because their colour
// is XORed onto a kept background and any other value would alter it. An alpha of 127 turns black
// and 128 keeps its colour.
std::unique_ptr<Bitmap> ColourOf(const RgbaImage& image, bool blackWhereTransparent) {
    auto bitmap = std::make_unique<Bitmap>(image.width, image.height, false);
    for (std::size_t i = 0; i < bitmap->color.size(); ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        bool transparent = blackWhereTransparent && p[3] < kOpaqueAlpha;
        bitmap->color[i] = transparent ? 0 : RGB(p[0], p[1], p[2]);
    }
    return bitmap;
}

// A 1 marks a transparent pixel, the value DrawIconOnto reads as keeping the background. The
// threshold must stay the one ColourOf uses, so that masked pixels are also the black ones.
std::unique_ptr<Bitmap> MaskOf(const RgbaImage& image) {
    auto mask = std::make_unique<Bitmap>(image.width, image.height, true);
    for (std::size_t i = 0; i < mask->mono.size(); ++i) mask->mono[i] = image.pixels[i * 4 + 3] < kOpaqueAlpha;
    return mask;
}

bool OurModule(HINSTANCE module) { return !module || module == res::ProgramModule(); }

HICON LoadIconSized(WORD id, int width, int height) {
    const res::IconGroup* group = res::FindIcon(id);
    if (!group) return nullptr;
    std::optional<RgbaImage> chosen;
    long best = std::numeric_limits<long>::max();
    for (const res::PngBlob& blob : group->images) {
        std::optional<RgbaImage> image = DecodePng(blob.data, blob.size);
        // An image that cannot be decoded is passed over, so the icon still loads if another in
        // the group decodes.
        if (!image) continue;
        if (width == 0 && height == 0) {
            chosen = std::move(image);
            break;
        }
        // Distance adds the differences in width and height. For a wanted 32×32, images of 16×16
        // and 48×48 both score 32, and the strict comparison below keeps whichever comes first.
        long distance = std::labs(image->width - width) + std::labs(image->height - height);
        if (distance < best) best = distance, chosen = std::move(image);
    }
    if (!chosen) return nullptr;
    if (width == 0) width = chosen->width;
    if (height == 0) height = chosen->height;
    if (!AcceptableSize(width, height)) return nullptr;
    // Mask and colour are made at the chosen image's size and then scaled alike, so each target
    // pixel takes both from the same source pixel and the pair keeps equal dimensions.
    auto mask = ScaledBitmap(*MaskOf(*chosen), width, height);
    auto colour = ScaledBitmap(*ColourOf(*chosen, true), width, height);
    return static_cast<HICON>(Register(std::make_unique<Icon>(std::move(mask), std::move(colour))));
}

HBITMAP LoadBitmapSized(WORD id, int width, int height) {
    const res::PngBlob* blob = res::FindBitmap(id);
    if (!blob) return nullptr;
    std::optional<RgbaImage> image = DecodePng(blob->data, blob->size);
    if (!image) return nullptr;
    if (!AcceptableSize(width ? width : image->width, height ? height : image->height)) return nullptr;
    // Alpha is ignored for bitmaps: a transparent pixel keeps its stored colour.
    auto bitmap = ColourOf(*image, false);
    // A zero dimension keeps the image's own, without preserving proportions: a 100×50 image asked
    // for at width 200 and height 0 becomes 200×50.
    if ((width && width != image->width) || (height && height != image->height))
        bitmap = ScaledBitmap(*bitmap, width ? width : image->width, height ? height : image->height);
    return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

}  // namespace

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int width, int height, UINT flags) {
    // Only numeric ids carried in the pointer value are accepted; a name given as a real string
    // fails.
    if (!OurModule(module) || !name || !IS_INTRESOURCE(name) || width < 0 || height < 0) return nullptr;
    WORD id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    // LR_DEFAULTSIZE fills in zero dimensions for icons only, so a bitmap loaded with it keeps its
    // own size.
    if (type == IMAGE_ICON && (flags & LR_DEFAULTSIZE)) {
        if (width == 0) width = ICON_DEFAULT_SIZE;
        if (height == 0) height = ICON_DEFAULT_SIZE;
    }
    switch (type) {
        case IMAGE_ICON: return LoadIconSized(id, width, height);
        case IMAGE_BITMAP: return LoadBitmapSized(id, width, height);
        default: return nullptr;
    }
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

HICON LoadIconA(HINSTANCE module, LPCSTR name) {
    return static_cast<HICON>(LoadImageA(module, name, IMAGE_ICON, ICON_DEFAULT_SIZE, ICON_DEFAULT_SIZE, 0));
}
