// Each icon is a stack of filled shapes given by signed distance functions in
// a 32-unit square; every pixel is sampled 4×4 times, its colour is the mean
// of the covered samples and it is opaque when at least half are covered.
#include "platform/user/message_box_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"

namespace user {
namespace {

// Layers turns an icon kind into a list of coloured shapes, each a function that tells how far a
// point lies from the shape's edge. CreateBoxIcon asks these functions about sample points in
// every pixel, lets the last matching layer win, and collects a colour bitmap and a transparency
// mask from which it builds the icon. The shapes work in 32-unit coordinates with y pointing down,
// so only the rasteriser knows the real size.
struct Rgb {
    float r, g, b;
};

// Negative inside, in icon units.
using Distance = std::function<float(float x, float y)>;

struct Layer {
    Distance shape;
    Rgb color;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A line with round ends: the distance to the nearest point of the segment, less half the
// thickness. The two ends must differ, as the squared length is a divisor.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    float dx = bx - ax, dy = by - ay;
    // Position of the nearest point along the segment, 0 at a and 1 at b; without the clamp the
    // line would run on for ever.
    float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
}

// An arc of the circle (cx, cy, r) from angle a0 to a1 (radians, clockwise
// on screen, 0 pointing right), stroked halfWidth thick.
float Arc(float x, float y, float cx, float cy, float r, float a0, float a1, float halfWidth) {
    // atan2 gives -pi to pi, so the loop below lifts the angle to a0 or more before it is compared
    // with a1. For an arc from pi to 2.5 pi, straight up is -pi/2, becomes 1.5 pi and lies on the
    // arc.
    float angle = std::atan2(y - cy, x - cx);
    while (angle < a0) angle += 2 * static_cast<float>(M_PI);
    if (angle <= a1) return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth;
    // Beyond the sweep the nearest point is one of the two ends, which makes the stroke's ends
    // round.
    float ex0 = cx + r * std::cos(a0), ey0 = cy + r * std::sin(a0);
    float ex1 = cx + r * std::cos(a1), ey1 = cy + r * std::sin(a1);
    return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - halfWidth;
}

// Convex polygon, points in clockwise screen order.
float Triangle(float x, float y, const float (&p)[6]) {
    // Starts below any real distance, so the first edge replaces it. The largest of the three edge
    // distances counts: a point is inside only if it is behind every edge.
    float worst = -1e9f;
    for (int i = 0; i < 3; ++i) {
        float ax = p[2 * i], ay = p[2 * i + 1];
        float bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
        // The edge's outward normal, given clockwise points. For (16, 1) to (31, 30) it is (29,
        // -15), pointing up and to the right; reversed order would turn the triangle inside out.
        float nx = by - ay, ny = ax - bx;
        float len = std::hypot(nx, ny);
        worst = std::max(worst, ((x - ax) * nx + (y - ay) * ny) / len);
    }
    return worst;
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kDarkRed{128, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGrey{128, 128, 128};

// Bottom layer first. Rims come from stacking: a disc of radius 13.5 over one of 15 leaves a ring
// 1.5 units wide. The minimum of two distances is the union of their shapes.
std::vector<Layer> Layers(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error:
        return {
            {[](float x, float y) { return Circle(x, y, 16, 16, 15); }, kDarkRed},
            {[](float x, float y) { return Circle(x, y, 16, 16, 13.5f); }, kRed},
            {[](float x, float y) {
                 return std::min(Segment(x, y, 10.5f, 10.5f, 21.5f, 21.5f, 2.0f),
                                 Segment(x, y, 21.5f, 10.5f, 10.5f, 21.5f, 2.0f));
             },
             kWhite},
        };
    case BoxIcon::Warning: {
        // Static, so the lambdas can use the arrays without capturing them and the arrays outlive
        // this call.
        static constexpr float outer[6] = {16, 1, 31, 30, 1, 30};
        static constexpr float inner[6] = {16, 3.8f, 29.2f, 28.8f, 2.8f, 28.8f};
        return {
            {[](float x, float y) { return Triangle(x, y, outer); }, kBlack},
            {[](float x, float y) { return Triangle(x, y, inner); }, kYellow},
            {[](float x, float y) {
                 return std::min(Segment(x, y, 16, 11, 16, 20, 1.8f), Circle(x, y, 16, 25, 1.9f));
             },
             kBlack},
        };
    }
    case BoxIcon::Information:
        return {
            {[](float x, float y) { return Circle(x, y, 16, 16, 15); }, kGrey},
            {[](float x, float y) { return Circle(x, y, 16, 16, 13.8f); }, kWhite},
            {[](float x, float y) {
                 return std::min(Segment(x, y, 16, 14, 16, 24, 2.0f), Circle(x, y, 16, 8.5f, 2.2f));
             },
             kBlue},
        };
    case BoxIcon::Question:
        return {
            {[](float x, float y) { return Circle(x, y, 16, 16, 15); }, kGrey},
            {[](float x, float y) { return Circle(x, y, 16, 16, 13.8f); }, kWhite},
            {[](float x, float y) {
                 // Runs from the left, over the top and round to the bottom of the circle at (16,
                 // 17), where the straight stem begins.
                 float hook = Arc(x, y, 16, 12, 5, static_cast<float>(M_PI), static_cast<float>(2.5 * M_PI), 1.8f);
                 return std::min({hook, Segment(x, y, 16, 17, 16, 19.5f, 1.8f), Circle(x, y, 16, 24.5f, 1.9f)});
             },
             kBlue},
        };
    case BoxIcon::None:
        break;
    }
    return {};
}

}  // namespace

BoxIcon BoxIconFromStyle(UINT style) {
    // The four bits are compared as one number, since 0x30 contains both 0x10 and 0x20. A style of
    // 0x31 gives 0x30, the warning icon.
    switch (style & 0xF0u) {
    case 0x10: return BoxIcon::Error;
    case 0x20: return BoxIcon::Question;
    case 0x30: return BoxIcon::Warning;
    case 0x40: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

HICON CreateBoxIcon(BoxIcon icon, int size) {
    std::vector<Layer> layers = Layers(icon);
    if (layers.empty() || size <= 0) return nullptr;

    constexpr int kSamples = 4;
    // Mask rows hold one bit per pixel and are padded to 16 bits, as CreateBitmap expects: size 20
    // gives 35 / 16 * 2 = 4 bytes.
    std::size_t maskRowBytes = static_cast<std::size_t>((size + 15) / 16 * 2);
    std::vector<std::uint32_t> color(static_cast<std::size_t>(size) * size, 0);
    std::vector<std::uint8_t> mask(maskRowBytes * size, 0);
    float scale = 32.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4×4 grid within the pixel. At size 16 the
                    // scale is 2, so the first sample of pixel 0 is at 0.125 * 2 = 0.25 units.
                    float x = (px + (sx + 0.5f) / kSamples) * scale;
                    float y = (py + (sy + 0.5f) / kSamples) * scale;
                    const Layer* top = nullptr;
                    // No early exit: later layers lie on top, so the last hit is the visible one.
                    for (const Layer& layer : layers)
                        if (layer.shape(x, y) <= 0) top = &layer;
                    if (!top) continue;
                    r += top->color.r;
                    g += top->color.g;
                    b += top->color.b;
                    ++covered;
                }
            }
            std::size_t at = static_cast<std::size_t>(py) * size + px;
            // At least 8 of 16 samples, so the division by covered below can't be by zero.
            if (covered * 2 >= kSamples * kSamples) {
                auto channel = [covered](float sum) { return static_cast<std::uint32_t>(std::lround(sum / covered)); };
                color[at] = (channel(r) << 16) | (channel(g) << 8) | channel(b);
            } else {
                // A set mask bit lets the background through, and the colour there stays 0. The
                // leftmost pixel is the high bit: px 10 sets 0x20 in byte 1.
                mask[py * maskRowBytes + px / 8] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
            }
        }
    }

    HBITMAP colorBitmap = CreateBitmap(size, size, 1, 32, color.data());
    HBITMAP maskBitmap = CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colorBitmap};
    HICON result = (colorBitmap && maskBitmap) ? CreateIconIndirect(&info) : nullptr;
    // Our own bitmaps are released whether or not the icon could be made; the caller gets only the
    // icon.
    if (colorBitmap) DeleteObject(colorBitmap);
    if (maskBitmap) DeleteObject(maskBitmap);
    return result;
}

}  // namespace user
