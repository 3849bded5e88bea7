// A memory DC with a colour bitmap of its own, and ways to read its pixels
// back: as a picture of characters, or as the box that the ink covers.
#pragma once

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace gdi {
inline void PrintTo(const ObjectCounts& c, std::ostream* os) {
    *os << "{dcs " << c.dcs << ", bitmaps " << c.bitmaps << ", pens " << c.pens << ", brushes " << c.brushes
        << ", fonts " << c.fonts << ", icons " << c.icons << ", total " << c.total << "}";
}
}  // namespace gdi

namespace gditest {

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(width, height, 1, 32, nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        clear(fill);
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void clear(COLORREF colour) {
        gdi::PixelView v = gdi::Pixels(bitmap_);
        for (int i = 0; i < v.width * v.height; ++i) v.data[i] = colour;
    }
    COLORREF at(int x, int y) const { return gdi::Pixels(bitmap_).data[y * width_ + x] & 0xFFFFFF; }

    // One string per row; each colour is looked up in the legend, '?' if absent.
    std::vector<std::string> picture(const std::map<COLORREF, char>& legend) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                auto found = legend.find(at(x, y));
                row += found == legend.end() ? '?' : found->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The smallest rectangle holding every pixel that differs from background;
    // empty (all zero) when there is none.
    RECT ink(COLORREF background = RGB(255, 255, 255)) const {
        RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right == 0 ? RECT{0, 0, 0, 0} : box;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Selects an object for a scope and puts the previous one back.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace gditest
