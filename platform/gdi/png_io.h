// PNG in and out, through libpng.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

struct Bitmap;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // R, G, B, A per pixel, top row first
};

// Empty optional for bytes that are not a PNG libpng can read.
std::optional<RgbaImage> DecodePng(const unsigned char* data, std::size_t size);
bool WritePng(const Bitmap& bitmap, const std::string& path);

}  // namespace gdi
