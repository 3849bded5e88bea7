// CPoint, CSize and CRect: the records of Windows with their usual members.
// Each is layout-identical to its record, so a CRect* passes for an LPRECT.
// Rectangles are half-open: right and bottom lie just outside.
#pragma once

#include <algorithm>

#include "platform/base/wintypes.h"

// Arithmetic works on each component and may go negative: CSize(3, 4) - CSize(5, 1) is (-2, 3).
class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int x, int y) : SIZE{x, y} {}
    constexpr CSize(SIZE s) : SIZE(s) {}

    constexpr bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    constexpr CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
    constexpr CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    CSize& operator+=(SIZE o) { cx += o.cx; cy += o.cy; return *this; }
    CSize& operator-=(SIZE o) { cx -= o.cx; cy -= o.cy; return *this; }
};

// The operand type decides what a subtraction means: point minus point is the CSize between them,
// point minus size is a moved point. CPoint(10, 8) - CPoint(4, 5) gives CSize(6, 3).
class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    // Explicit, so a size becomes a point only where the caller asks for it.
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // The packed form mouse messages carry: signed x in the low word.
    explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void SetPoint(int x0, int y0) { x = x0; y = y0; }

    constexpr bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    constexpr CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    constexpr CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    constexpr CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
    CPoint& operator+=(SIZE s) { x += s.cx; y += s.cy; return *this; }
    CPoint& operator+=(POINT p) { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(SIZE s) { x -= s.cx; y -= s.cy; return *this; }
    CPoint& operator-=(POINT p) { x -= p.x; y -= p.y; return *this; }
};

// Edges are stored as given, not put in order, so Width and Height can be negative until
// NormalizeRect is called. Crossed edges count as empty in the tests and in the union.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rc) : RECT(rc) {}
    // Null gives the all-zero rectangle. The members below that take an LPCRECT dereference it
    // unchecked and need a real one.
    CRect(LPCRECT rc) : RECT(rc ? *rc : RECT{0, 0, 0, 0}) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Points at this object itself, so a call that fills an LPRECT writes straight into the
    // rectangle.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    // A view into the rectangle, not a copy: writing through it moves the corner. It relies on
    // left and top lying next to each other as x and y do in a POINT. The const versions return
    // copies.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Weaker than IsRectNull: (5, 5, 5, 5) is empty but not null, as null needs all four edges to
    // be zero.
    constexpr BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Of two rectangles meeting at x = 10, only the right-hand one can contain a point there.
    constexpr BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr BOOL EqualRect(LPCRECT rc) const {
        return left == rc->left && top == rc->top && right == rc->right && bottom == rc->bottom;
    }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT rc) { *static_cast<RECT*>(this) = *rc; }

    // Each edge moves outwards, so the width grows by twice dx: (10, 10, 20, 20) inflated by 2 and
    // 3 becomes (8, 7, 22, 23).
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // The fields of rc serve as four amounts, one per edge, not as a position.
    void InflateRect(LPCRECT rc) { InflateRect(rc->left, rc->top, rc->right, rc->bottom); }
    // Nothing stops the edges from crossing: (0, 0, 4, 4) deflated by 3 becomes (3, 3, 1, 1),
    // which IsRectEmpty reports as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(LPCRECT rc) { DeflateRect(rc->left, rc->top, rc->right, rc->bottom); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Shifts by the distance to the target, which keeps the size: (5, 5, 15, 10) moved to 0, 0
    // becomes (0, 0, 10, 5).
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // An empty result (and FALSE) when the two do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) {
        // All four values are computed before SetRect stores the first, so a or b may be this
        // rectangle, as in operator&=.
        SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        // Without overlap the edges cross: spans 0..4 and 6..9 give left 6 and right 4. Such
        // leftovers are replaced by zeros.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // An empty operand does not widen the result.
    BOOL UnionRect(LPCRECT a, LPCRECT b) {
        const CRect ra(*a), rb(*b);
        // With a all zero and b (5, 5, 8, 8), plain minima would stretch the result to (0, 0, 8,
        // 8); taking b alone avoids that.
        if (ra.IsRectEmpty()) *this = rb;
        else if (rb.IsRectEmpty()) *this = ra;
        else SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                     std::max(a->bottom, b->bottom));
        // True only when both operands are empty; the edges copied from b are then cleared.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }

    // Compares edges, not areas, so two empty rectangles with different edges are unequal.
    bool operator==(const RECT& o) const { return EqualRect(&o); }
    CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
    CRect& operator+=(SIZE s) { OffsetRect(s); return *this; }
    CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
    CRect& operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); return *this; }
    // The BOOL is dropped here, so test IsRectEmpty afterwards to learn whether the two
    // overlapped.
    CRect& operator&=(const RECT& o) { IntersectRect(this, &o); return *this; }
    CRect& operator|=(const RECT& o) { UnionRect(this, &o); return *this; }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& o) const { CRect r; r.IntersectRect(this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; r.UnionRect(this, &o); return r; }
};

// The LPRECT conversions and the casts in TopLeft and BottomRight depend on this; an added data
// member would stop the build here.
static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE));
