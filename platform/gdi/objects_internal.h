// The objects behind GDI handles, and the table that tells live handles
// from stale or foreign ones. A handle is the address of its object, but
// every lookup goes through the table, so a bad handle fails cleanly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/font.h"

namespace gdi {

enum class Kind { Dc, Bitmap, Pen, Brush, Font, Icon };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const Kind kind;
    bool stock = false;
    int selections = 0;  // DCs (and saved DC states) holding the object
};

struct Bitmap : Object {
    Bitmap(int w, int h, bool monochrome);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t* Row(int y) { return color.data() + static_cast<std::size_t>(y) * width; }
    std::uint8_t* MonoRow(int y) { return mono.data() + static_cast<std::size_t>(y) * width; }

    const int width;
    const int height;
    const bool isMono;
    std::vector<std::uint32_t> color;  // 0x00BBGGRR, colour bitmaps only
    std::vector<std::uint8_t> mono;    // 0 or 1 per pixel, monochrome bitmaps only
    struct Dc* selectedInto = nullptr;
};

struct Pen : Object {
    Pen(int s, int w, COLORREF c) : Object(Kind::Pen), style(s), width(w), color(c) {}
    const int style;
    const int width;
    const COLORREF color;
};

struct Brush : Object {
    Brush(UINT s, COLORREF c) : Object(Kind::Brush), style(s), color(c) {}
    const UINT style;
    COLORREF color;  // system colour brushes follow their colour
};

class FontFace;

struct Font : Object {
    explicit Font(const LOGFONTA& description) : Object(Kind::Font), lf(description) {}
    // The realised face at its size; resolved on first use.
    const FontFace& Face() const;

    const LOGFONTA lf;
    mutable std::shared_ptr<const FontFace> realised;
};

struct Icon : Object {
    Icon(std::unique_ptr<Bitmap> m, std::unique_ptr<Bitmap> c)
        : Object(Kind::Icon), mask(std::move(m)), image(std::move(c)) {}
    // Owned outside the handle table: an icon's bitmaps are not handles.
    std::unique_ptr<Bitmap> mask;
    std::unique_ptr<Bitmap> image;
};

// Takes ownership and returns the handle.
void* Register(std::unique_ptr<Object> object);
// Marks a registered object as a stock object (never counted, never deleted).
void MarkStock(Object* object);
// Removes and destroys the object.
void Unregister(Object* object);
Object* Find(const void* handle);

template <class T>
T* FindAs(const void* handle, Kind kind) {
    Object* object = Find(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline Bitmap* FindBitmap(const void* h) { return FindAs<Bitmap>(h, Kind::Bitmap); }
inline Pen* FindPen(const void* h) { return FindAs<Pen>(h, Kind::Pen); }
inline Brush* FindBrush(const void* h) { return FindAs<Brush>(h, Kind::Brush); }
inline Font* FindFont(const void* h) { return FindAs<Font>(h, Kind::Font); }
inline Icon* FindIcon(const void* h) { return FindAs<Icon>(h, Kind::Icon); }

template <class H>
H HandleOf(Object* object) {
    return reinterpret_cast<H>(object);
}

// An independent copy of a bitmap's pixels, format and size.
std::unique_ptr<Bitmap> CloneBitmap(const Bitmap& source);

// Bitmaps (and scratch images) are held well inside what memory allows:
// 64 Mi pixels, a 256 MiB colour bitmap.
constexpr long long kMaxPixels = 1LL << 26;
inline bool AcceptableSize(long long width, long long height) {
    return width > 0 && height > 0 && width * height <= kMaxPixels;
}

// Colour of a mono pixel and mono bit of a colour as plain fills use them.
constexpr COLORREF kMonoWhite = 0xFFFFFF;
inline std::uint8_t MonoBitOf(COLORREF c) {
    int luma = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
    return luma >= 12750 ? 1 : 0;
}

// Stores a colour at a surface pixel already known to be inside it.
inline void StorePixel(Bitmap& surface, int x, int y, COLORREF c) {
    if (surface.isMono)
        surface.MonoRow(y)[x] = MonoBitOf(c);
    else
        surface.Row(y)[x] = c & 0xFFFFFF;
}

}  // namespace gdi
