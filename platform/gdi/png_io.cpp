/*
 * Decodes PNG bytes in memory to RGBA pixels and writes bitmaps to RGB PNG files, both through
 * libpng's simplified API. SavePng resolves a bitmap or DC handle and hands the bitmap to
 * WritePng, which unpacks either pixel format to three bytes per pixel before encoding. Failures
 * come back as an empty optional or false.
 */
#include "platform/gdi/png_io.h"

#include <png.h>

#include <cstring>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/surface.h"

namespace gdi {

std::optional<RgbaImage> DecodePng(const unsigned char* data, std::size_t size) {
    if (!data || size == 0) return std::nullopt;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
    // Set after the header is read and before the size is computed: it makes libpng convert
    // whatever the file holds to 8-bit RGBA, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGBA;
    // The limit is checked before allocating; at 16384 by 16384 the pixels already take 1 GiB.
    // Leaving here must free what begin_read allocated.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return std::nullopt;
    }
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(bitmap.width) * bitmap.height; i < n; ++i) {
        if (bitmap.isMono) {
            std::uint8_t v = bitmap.mono[i] ? 255 : 0;
            rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = v;
        } else {
            std::uint32_t c = bitmap.color[i];
            // Red is the lowest byte, so 0x0000FF00 is written as 0, 255, 0.
            rgb[i * 3] = static_cast<std::uint8_t>(c);
            rgb[i * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
            rgb[i * 3 + 2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool SavePng(HBITMAP handle, const std::string& path) {
    Bitmap* bitmap = FindBitmap(handle);
    return bitmap && WritePng(*bitmap, path);
}

bool SavePng(HDC handle, const std::string& path) {
    Dc* dc = FindDc(handle);
    return dc && dc->Surface() && WritePng(*dc->Surface(), path);
}

}  // namespace gdi
