// Memory DCs and the state every DC carries.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

using namespace gdi;

namespace gdi {

// Keeps the drawing state behind an HDC and carries out the calls that read or change it. Two
// records must stay in step: an object's selections, raised for the current state and again for
// each saved state that names it, and a non-stock bitmap's selectedInto, which names the memory DC
// holding it. Clip rectangles are kept in surface coordinates, and Offset() links them to the
// logical ones callers use.
Dc::Dc(Type t) : Object(Kind::Dc), type(t) {
    state.pen = DefaultPen();
    state.brush = DefaultBrush();
    state.font = DefaultFont();
    if (type == Type::Memory) state.bitmap = DefaultBitmap();
    Hold(state);
}

// Clears selectedInto so the bitmap can go into another DC, then gives back the counts of the
// current state and of each saved one, since SaveDC took those separately.
Dc::~Dc() {
    if (state.bitmap && state.bitmap->selectedInto == this) state.bitmap->selectedInto = nullptr;
    Release(state);
    for (const DcState& s : saved) Release(s);
    if (target && type == Type::Target) --target->selections;
}

void Dc::Hold(const DcState& s) {
    for (Object* o : std::initializer_list<Object*>{s.bitmap, s.pen, s.brush, s.font})
        if (o) ++o->selections;
}

void Dc::Release(const DcState& s) {
    for (Object* o : std::initializer_list<Object*>{s.bitmap, s.pen, s.brush, s.font})
        if (o) --o->selections;
}

// Starts from the whole surface and narrows it by baseClip, except for memory DCs, then by the
// user's rectangle. Rectangles that don't overlap leave crossed edges, which are pulled together:
// left 50 with right 20 becomes 50 to 50, an empty width.
RECT Dc::Clip() const {
    const Bitmap* s = Surface();
    RECT r{0, 0, s ? s->width : 0, s ? s->height : 0};
    auto narrow = [&r](const RECT& by) {
        r.left = std::max(r.left, by.left);
        r.top = std::max(r.top, by.top);
        r.right = std::min(r.right, by.right);
        r.bottom = std::min(r.bottom, by.bottom);
    };
    if (type != Type::Memory) narrow(baseClip);
    if (state.userClip) narrow(*state.userClip);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace gdi

HDC CreateCompatibleDC(HDC) {
    return static_cast<HDC>(Register(std::make_unique<Dc>(Dc::Type::Memory)));
}

BOOL DeleteDC(HDC handle) {
    Dc* dc = FindDc(handle);
    if (!dc || dc->type != Dc::Type::Memory) return FALSE;
    Unregister(dc);
    return TRUE;
}

int SaveDC(HDC handle) {
    Dc* dc = FindDc(handle);
    if (!dc) return 0;
    // The copy names the same objects again, so they are counted once more until RestoreDC or the
    // destructor releases it.
    dc->saved.push_back(dc->state);
    Dc::Hold(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative levels count from the top: with three saved states, -1 means level 3 and -3 means
    // level 1. Level 0 is refused below.
    int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth) return FALSE;
    DcState restored = dc->saved[static_cast<std::size_t>(target - 1)];
    Bitmap* bitmap = restored.bitmap;
    // The saved bitmap may have been selected into another DC since. Checking before anything
    // changes means a refusal leaves the DC and its saved states as they were.
    if (bitmap && bitmap != dc->state.bitmap && !bitmap->stock && bitmap->selectedInto &&
        bitmap->selectedInto != dc)
        return FALSE;
    // The restored level is removed along with those above it: going back to level 1 empties the
    // stack.
    for (int i = depth; i >= target; --i) {
        Dc::Release(dc->saved.back());
        dc->saved.pop_back();
    }
    // The current bitmap is let go before the restored one is claimed; if both are the same, the
    // claim below marks it again.
    if (dc->state.bitmap && dc->state.bitmap->selectedInto == dc) dc->state.bitmap->selectedInto = nullptr;
    Dc::Release(dc->state);
    dc->state = restored;
    Dc::Hold(dc->state);
    if (bitmap && !bitmap->stock) bitmap->selectedInto = dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    Dc* dc = FindDc(handle);
    Object* o = Find(object);
    if (!dc || !o) return nullptr;
    // Returns the replaced object so the caller can select it back later. Reselecting the current
    // object lowers and raises the same count, leaving it unchanged.
    auto swap = [](auto*& slot, auto* next) -> HGDIOBJ {
        auto* previous = slot;
        --previous->selections;
        ++next->selections;
        slot = next;
        return previous;
    };
    switch (o->kind) {
        case Kind::Pen: return swap(dc->state.pen, static_cast<Pen*>(o));
        case Kind::Brush: return swap(dc->state.brush, static_cast<Brush*>(o));
        case Kind::Font: return swap(dc->state.font, static_cast<Font*>(o));
        case Kind::Bitmap: {
            auto* bitmap = static_cast<Bitmap*>(o);
            if (dc->type != Dc::Type::Memory) return nullptr;
            // A bitmap sits in one memory DC at a time; stock bitmaps are exempt and never get
            // selectedInto set here.
            if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
            Bitmap* previous = dc->state.bitmap;
            if (previous->selectedInto == dc) previous->selectedInto = nullptr;
            if (!bitmap->stock) bitmap->selectedInto = dc;
            return swap(dc->state.bitmap, bitmap);
        }
        case Kind::Dc:
        case Kind::Icon: return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    Dc* dc = FindDc(handle);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->state.pen;
        case OBJ_BRUSH: return dc->state.brush;
        case OBJ_FONT: return dc->state.font;
        // Other DC types have no selected bitmap, so the surface they draw on is given instead.
        case OBJ_BITMAP: return dc->type == Dc::Type::Memory ? static_cast<Object*>(dc->state.bitmap) : dc->target;
        default: return nullptr;
    }
}

namespace {

// Swaps one field of the state, picked by member pointer, for a new value. Field is deduced apart
// from T, so the field's type may differ from the one the caller sees.
template <class T, class Field>
T Exchange(HDC handle, Field DcState::*field, T value, T failure) {
    Dc* dc = FindDc(handle);
    if (!dc) return failure;
    T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

template <class T, class Field>
T Read(HDC handle, Field DcState::*field, T failure) {
    Dc* dc = FindDc(handle);
    return dc ? static_cast<T>(dc->state.*field) : failure;
}

}  // namespace

// The mask clears the top byte, so a colour stored here can't be mistaken for CLR_INVALID.
COLORREF SetTextColor(HDC dc, COLORREF c) { return Exchange<COLORREF>(dc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read<COLORREF>(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return Exchange<COLORREF>(dc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read<COLORREF>(dc, &DcState::bkColor, CLR_INVALID); }
UINT SetTextAlign(HDC dc, UINT align) { return Exchange<UINT>(dc, &DcState::textAlign, align, GDI_ERROR); }
UINT GetTextAlign(HDC dc) { return Read<UINT>(dc, &DcState::textAlign, GDI_ERROR); }
int GetBkMode(HDC dc) { return Read<int>(dc, &DcState::bkMode, 0); }

int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange<int>(dc, &DcState::bkMode, mode, 0);
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.viewport;
    dc->state.viewport = {x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT origin) {
    Dc* dc = FindDc(handle);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.viewport;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.viewport;
    // Adds in 64 bits and holds the sum at the LONG limits, so a large offset stops there instead
    // of wrapping.
    auto moved = [](LONG v, int d) {
        return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(v) + d, std::numeric_limits<LONG>::min(),
                                                       std::numeric_limits<LONG>::max()));
    };
    dc->state.viewport.x = moved(dc->state.viewport.x, dx);
    dc->state.viewport.y = moved(dc->state.viewport.y, dy);
    return TRUE;
}

// Only the viewport counts here, not the DC's own origin that Offset() adds: with the viewport at
// (10, 5), device (30, 25) becomes logical (20, 20).
BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
    Dc* dc = FindDc(handle);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x -= dc->state.viewport.x;
        points[i].y -= dc->state.viewport.y;
    }
    return TRUE;
}

BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
    Dc* dc = FindDc(handle);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x += dc->state.viewport.x;
        points[i].y += dc->state.viewport.y;
    }
    return TRUE;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(handle);
    if (!dc) return ERROR;
    Origin o = dc->Offset();
    auto held = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    };
    // Fixed to the surface, so a later viewport move leaves the clip in place. With an offset of
    // (10, 5), logical 0, 0, 20, 20 becomes 10, 5, 30, 25.
    RECT wanted{held(left + o.x), held(top + o.y), held(right + o.x), held(bottom + o.y)};
    // Repeated calls can only shrink the clip; RestoreDC can bring back a larger one. Crossed
    // edges may be stored, as Clip() turns them into an empty area.
    if (dc->state.userClip) {
        const RECT& now = *dc->state.userClip;
        wanted = {std::max(wanted.left, now.left), std::max(wanted.top, now.top),
                  std::min(wanted.right, now.right), std::min(wanted.bottom, now.bottom)};
    }
    dc->state.userClip = wanted;
    RECT effective = dc->Clip();
    return effective.right > effective.left && effective.bottom > effective.top ? SIMPLEREGION : NULLREGION;
}

int GetClipBox(HDC handle, LPRECT rc) {
    Dc* dc = FindDc(handle);
    if (!dc || !rc) return ERROR;
    RECT c = dc->Clip();
    Origin o = dc->Offset();
    bool empty = c.right <= c.left || c.bottom <= c.top;
    auto logical = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    };
    *rc = empty ? RECT{0, 0, 0, 0}
                : RECT{logical(c.left - o.x), logical(c.top - o.y), logical(c.right - o.x), logical(c.bottom - o.y)};
    return empty ? NULLREGION : SIMPLEREGION;
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    Dc* dc = FindDc(handle);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    // Kept as given, in logical units, without adding Offset().
    dc->state.position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
    Dc* dc = FindDc(handle);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    Dc* dc = FindDc(handle);
    if (!dc) return 0;
    const Bitmap* s = dc->Surface();
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case BITSPIXEL: return dc->DrawsMono() ? 1 : 32;
        case PLANES: return 1;
        case HORZRES: return s ? s->width : 0;
        case VERTRES: return s ? s->height : 0;
        default: return 0;
    }
}
