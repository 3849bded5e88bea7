// The paint cycle: update areas, paint DCs on the top-level back buffer,
// clipping, and presenting what was drawn.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/rect_ops.h"
#include "platform/gdi/surface.h"
#include "platform/user/display_port.h"
#include "platform/user/internal.h"
#include "platform/user/messages.h"
#include "platform/user/paint_api.h"
#include "platform/user/styles.h"
#include "platform/user/window_api.h"

namespace user {
namespace {

// Pixels a paint must not touch (children under WS_CLIPCHILDREN, higher
// siblings under WS_CLIPSIBLINGS): saved when the DC is made, put back when
// it is released.
struct SavedBlock {
    // In root-buffer coordinates and already cut to the DC's clip, so it can be used to index the
    // buffer directly.
    RECT rect{};
    // Rows packed without padding: a block 20 wide and 5 high holds 100 values, row 1 starting at
    // index 20.
    std::vector<std::uint32_t> pixels;
};

// What a live DC needs at release. The root is kept as a handle, not a pointer, so a window
// destroyed in the meantime is noticed by the lookup.
struct DcRecord {
    HWND root = nullptr;
    // Compared with the root's current buffer at release; a difference means the surface was
    // replaced or dropped while the DC was out.
    HBITMAP buffer = nullptr;
    // In root coordinates. It limits what Save copies and later becomes the dirty rectangle.
    RECT clip{};
    std::vector<SavedBlock> saved;
};

std::unordered_map<HDC, DcRecord>& TheDcs() {
    static std::unordered_map<HDC, DcRecord> table;
    return table;
}

// Right and bottom are exclusive, so rectangles that only touch do not overlap: {0,0,10,10} and
// {10,0,20,10} give left = right = 10 and return the zero rectangle.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The bounding box of both. Empty inputs are skipped first, since a zero rectangle would otherwise
// stretch {50,50,60,60} back to the origin as {0,0,60,60}.
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, POINT d) {
    r.left += d.x;
    r.right += d.x;
    r.top += d.y;
    r.bottom += d.y;
    return r;
}

RECT ClientInRoot(const Window* w) {
    POINT o = ClientOriginInRoot(w);
    return Offset(w->ClientRect(), o);
}

RECT WindowInRoot(const Window* w) {
    POINT o = WindowOriginInRoot(w);
    return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

// Needs rec.buffer and rec.clip set beforehand. Only the part of area inside the clip is copied,
// because the DC cannot draw elsewhere.
void Save(DcRecord& rec, const RECT& area) {
    gdi::PixelView view = gdi::Pixels(rec.buffer);
    RECT r = Intersect(area, rec.clip);
    if (!view.data || Empty(r)) return;
    SavedBlock block;
    block.rect = r;
    int width = r.right - r.left;
    block.pixels.resize(static_cast<std::size_t>(width) * (r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y) {
        // The stride is added to the offset as a count of pixels; only the length of the copy is
        // in bytes.
        std::memcpy(&block.pixels[static_cast<std::size_t>(y - r.top) * width],
                    view.data + static_cast<std::size_t>(y) * view.stride + r.left, width * sizeof(std::uint32_t));
    }
    rec.saved.push_back(std::move(block));
}

// MakeDC takes all blocks before any drawing through the DC, so where blocks overlap they hold the
// same pixels and the later copy does no harm.
void Restore(const DcRecord& rec) {
    gdi::PixelView view = gdi::Pixels(rec.buffer);
    if (!view.data) return;
    for (auto it = rec.saved.rbegin(); it != rec.saved.rend(); ++it) {
        const RECT& r = it->rect;
        int width = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) {
            std::memcpy(view.data + static_cast<std::size_t>(y) * view.stride + r.left,
                        &it->pixels[static_cast<std::size_t>(y - r.top) * width], width * sizeof(std::uint32_t));
        }
    }
}

// Builds a DC that draws straight into the root's buffer with its origin at w's client or window
// corner. Returns null while the root has no buffer, so callers must expect that.
HDC MakeDC(Window* w, bool clientArea, const RECT* localClip) {
    Window* root = RootOf(w);
    if (!root->surface || !root->surface->buffer) return nullptr;
    POINT origin = clientArea ? ClientOriginInRoot(w) : WindowOriginInRoot(w);
    RECT clip = clientArea ? ClientInRoot(w) : WindowInRoot(w);
    // A child may lie partly outside its parent, so the clip is narrowed by each ancestor's client
    // area in turn.
    for (Window* a = w->parent; a; a = a->parent) clip = Intersect(clip, ClientInRoot(a));
    // localClip is relative to the DC's origin: {0,0,5,5} with the origin at (10,20) becomes
    // {10,20,15,25} in the root.
    if (localClip) clip = Intersect(clip, Offset(*localClip, origin));
    // A hidden window still gets a DC, but one with an empty clip: callers can draw and release as
    // usual, and nothing is marked dirty.
    if (!IsVisibleChain(w)) clip = RECT{0, 0, 0, 0};
    DcRecord rec;
    rec.root = root->handle;
    rec.buffer = root->surface->buffer;
    rec.clip = clip;
    if (clientArea && (w->style & WS_CLIPCHILDREN)) {
        for (Window* c : w->children) {
            if (c->style & WS_VISIBLE) Save(rec, WindowInRoot(c));
        }
    }
    // The child list runs from the top of the z-order down, so the siblings met before w are the
    // ones above it. The loop stops at w because those below may be painted over.
    if ((w->style & WS_CLIPSIBLINGS) && w->parent) {
        for (Window* s : w->parent->children) {
            if (s == w) break;
            if (s->style & WS_VISIBLE) Save(rec, WindowInRoot(s));
        }
    }
    HDC dc = gdi::CreateTargetDC(rec.buffer, origin, clip);
    // Recorded only if the DC was made; ReleaseRecorded recognises window DCs by this entry.
    if (dc) TheDcs().emplace(dc, std::move(rec));
    return dc;
}

// Returns false for a DC that is not in the table, which lets ReleaseDC go on to treat it as a
// screen DC.
bool ReleaseRecorded(HDC dc) {
    auto& table = TheDcs();
    auto it = table.find(dc);
    if (it == table.end()) return false;
    Window* root = FromHandle(it->second.root);
    // Pixels are put back only if the root still exists with the same buffer. After a resize the
    // saved blocks describe a buffer that is gone, so only the DC and its record are dropped.
    if (root && root->surface && root->surface->buffer == it->second.buffer) {
        Restore(it->second);
        // The whole clip counts as dirty, however little was drawn. It waits in the list until the
        // next Present.
        if (!Empty(it->second.clip)) root->surface->dirty.push_back(it->second.clip);
    }
    gdi::DeleteTargetDC(dc);
    table.erase(it);
    return true;
}

// Searches a window before its children, and the children from the bottom up. A hidden window ends
// the search of its whole subtree, while one that merely fails the filter is still descended into.
Window* FindPaint(Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (w->hasUpdate && (!filter || w->handle == filter || IsChild(filter, w->handle))) return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        if (Window* found = FindPaint(*it, filter)) return found;
    }
    return nullptr;
}

void PaintOne(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !w->hasUpdate || !IsVisibleChain(w)) return;
    // BeginPaint raises this count, so comparing it after delivery shows whether the handler
    // called BeginPaint.
    int paints = w->beginPaintCount;
    Deliver(hwnd, WM_PAINT, 0, 0);
    // A handler that never called BeginPaint would leave the update pending, and NextPaintWindow
    // would return the same window again and again. If BeginPaint did run, a remaining update was
    // added during the paint and must stay.
    if ((w = FromHandle(hwnd)) && w->hasUpdate && w->beginPaintCount == paints) Validate(w, nullptr, true);
}

void PaintTree(HWND hwnd) {
    PaintOne(hwnd);
    Window* w = FromHandle(hwnd);
    if (!w) return;
    // Handles are collected first because painting one child can destroy or reorder others. A
    // handle that no longer resolves is skipped by PaintOne and PaintTree.
    std::vector<HWND> children;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) children.push_back((*it)->handle);
    for (HWND c : children) PaintTree(c);
}

void Present(Window* top) {
    Surface* s = top->surface.get();
    if (!s || s->dirty.empty()) return;
    DisplayPort* display = Display();
    if (display && s->native && (top->style & WS_VISIBLE) && s->buffer) {
        // Many small rectangles cost more to copy one by one than their union.
        if (s->dirty.size() > 16) {
            RECT all{};
            for (const RECT& r : s->dirty) all = Union(all, r);
            s->dirty.assign(1, all);
        }
        display->Present(top->handle, s->buffer, s->dirty);
    }
    // Cleared even when nothing was shown, for example while the window is hidden, so the list
    // does not grow without end.
    s->dirty.clear();
}

}  // namespace

// clientRect is in w's client coordinates, null meaning all of it. Hidden windows are ignored and
// record nothing.
void Invalidate(Window* w, const RECT* clientRect, bool erase, ChildScope scope, bool frame) {
    if (!w || w->dead || !IsVisibleChain(w)) return;
    RECT client = w->ClientRect();
    RECT r = clientRect ? Intersect(*clientRect, client) : client;
    if (frame && w->Edge() > 0) {
        w->ncPaint = true;
        // Only a pending update gets a window painted, and WM_NCPAINT is sent from BeginPaint.
        // When just the frame was touched, the whole client area is therefore invalidated to bring
        // that paint about.
        if (Empty(r)) r = client;
    }
    if (!Empty(r)) {
        // One rectangle stands for everything: {0,0,10,10} and then {90,90,100,100} leave
        // {0,0,100,100}.
        w->update = w->hasUpdate ? Union(w->update, r) : r;
        w->hasUpdate = true;
        // Once asked for, an erase stays pending even if later calls do not want one.
        w->erase = w->erase || erase;
    }
    bool children = scope == ChildScope::All || (scope == ChildScope::Default && !(w->style & WS_CLIPCHILDREN));
    if (!children || Empty(r)) return;
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT inter = Intersect(r, c->rect);
        if (Empty(inter)) continue;
        int ce = c->Edge();
        // Moves the overlap from the parent's client coordinates to the child's, whose client area
        // starts inside its edge. With the child at {100,50,200,150}, edge 2 and overlap
        // {100,50,110,60}, this gives {-2,-2,8,8}, which the recursive call cuts to {0,0,8,8}; 100
        // < 102 also marks the frame as touched.
        RECT local = Offset(inter, POINT{-c->rect.left - ce, -c->rect.top - ce});
        bool touchesFrame = ce > 0 && (inter.left < c->rect.left + ce || inter.top < c->rect.top + ce ||
                                       inter.right > c->rect.right - ce || inter.bottom > c->rect.bottom - ce);
        // Default is passed on unchanged, so each child's own WS_CLIPCHILDREN decides whether its
        // children follow.
        Invalidate(c, &local, erase, scope == ChildScope::All ? ChildScope::All : ChildScope::Default, touchesFrame);
    }
}

void InvalidateWhole(Window* w) { Invalidate(w, nullptr, true, ChildScope::All, true); }

// A single rectangle cannot hold a hole, so the update is cleared only when clientRect covers all
// of it. With {10,10,50,50} pending, {0,0,60,60} clears it and {0,0,30,60} leaves it whole.
void Validate(Window* w, const RECT* clientRect, bool erase) {
    if (!w) return;
    if (!clientRect || (clientRect->left <= w->update.left && clientRect->top <= w->update.top &&
                        clientRect->right >= w->update.right && clientRect->bottom >= w->update.bottom)) {
        w->hasUpdate = false;
        w->update = RECT{0, 0, 0, 0};
        w->erase = false;
        w->ncPaint = false;
    } else if (erase) {
        w->erase = false;
    }
}

// Reaches the siblings under the area too, even if the parent has WS_CLIPCHILDREN.
void ExposeParentArea(Window* child, const RECT& rectInParent) {
    Window* parent = child->parent;
    if (!parent) return;
    Invalidate(parent, &rectInParent, true, ChildScope::All, false);
}

HWND NextPaintWindow(HWND filter) {
    for (Window* top : TopLevels()) {
        if (Window* w = FindPaint(top, filter)) return w->handle;
    }
    return nullptr;
}

bool AnyPaintPending() { return NextPaintWindow(nullptr) != nullptr; }

void PaintNow(Window* w, bool children) {
    HWND hwnd = w->handle;
    if (children) {
        PaintTree(hwnd);
    } else {
        PaintOne(hwnd);
    }
    // The paint handlers may have destroyed the window, so it is looked up again before its root
    // is presented.
    if ((w = FromHandle(hwnd))) Present(RootOf(w));
}

void FlushPresents() {
    for (Window* top : TopLevels()) Present(top);
}

void PresentWhole(Window* top) {
    if (!top->surface) return;
    top->surface->dirty.assign(1, top->ClientRect());
    Present(top);
}

void ResizeSurface(Window* top) {
    Surface* s = top->surface.get();
    if (!s) return;
    if (s->buffer) DeleteObject(s->buffer);
    // A side of zero is raised to 1, so a buffer is requested even for a collapsed window.
    s->buffer = gdi::CreateSurface(std::max(1, top->Width()), std::max(1, top->Height()));
    s->dirty.clear();
    // The picture is not carried over to the new buffer, so frame, client area and all children
    // have to be drawn again.
    InvalidateWhole(top);
}

// The Surface object stays, but without a buffer: MakeDC then returns null until ResizeSurface
// makes a new one.
void DropSurface(Window* top) {
    Surface* s = top->surface.get();
    if (!s || !s->buffer) return;
    DeleteObject(s->buffer);
    s->buffer = nullptr;
    s->dirty.clear();
}

}  // namespace user

using user::FromHandle;
using user::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (!hwnd) {
        for (Window* top : user::TopLevels()) user::Invalidate(top, nullptr, erase, user::ChildScope::All, false);
        return TRUE;
    }
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    user::Invalidate(w, rc, erase != FALSE, user::ChildScope::Default, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (region) return FALSE;
    return InvalidateRect(hwnd, nullptr, erase);
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    user::Validate(w, rc, false);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    user::PaintNow(w, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN region, UINT flags) {
    if (region) return FALSE;
    Window* w = hwnd ? FromHandle(hwnd) : user::Desktop();
    if (!w) return FALSE;
    if (w == user::Desktop()) {
        // For the desktop, rc is not passed on: each top-level window is handled whole, with the
        // same flags.
        for (Window* top : user::TopLevels()) RedrawWindow(top->handle, nullptr, nullptr, flags);
        return TRUE;
    }
    // RDW_ALLCHILDREN wins if both child flags are set, just as RDW_INVALIDATE below wins over
    // RDW_VALIDATE.
    user::ChildScope scope = (flags & RDW_ALLCHILDREN)  ? user::ChildScope::All
                             : (flags & RDW_NOCHILDREN) ? user::ChildScope::None
                                                        : user::ChildScope::Default;
    if (flags & RDW_INVALIDATE) {
        user::Invalidate(w, rc, (flags & RDW_ERASE) != 0, scope, (flags & RDW_FRAME) != 0);
    } else if (flags & RDW_VALIDATE) {
        user::Validate(w, rc, (flags & RDW_NOERASE) != 0);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        if ((w = FromHandle(hwnd))) user::PaintNow(w, scope != user::ChildScope::None);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
    Window* w = FromHandle(hwnd);
    if (!w) return FALSE;
    if (rc) *rc = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    if (erase && w->hasUpdate && w->erase) {
        // Cleared before the message goes out, so a following BeginPaint does not erase a second
        // time.
        w->erase = false;
        if (HDC dc = user::MakeDC(w, true, &w->update)) {
            user::Deliver(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            user::ReleaseRecorded(dc);
        }
    }
    w = FromHandle(hwnd);
    return (w && w->hasUpdate) ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = FromHandle(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    // Counted before any message is sent, so PaintOne sees the call even if BeginPaint then fails.
    ++w->beginPaintCount;
    if (w->ncPaint) {
        w->ncPaint = false;
        user::Deliver(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = FromHandle(hwnd))) return nullptr;
    }
    // Read after WM_NCPAINT, so anything its handler invalidated is part of this paint.
    RECT paint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erase;
    // The update is emptied before drawing begins. Whatever is invalidated from here on starts a
    // new one and leads to another WM_PAINT.
    w->hasUpdate = false;
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    HDC dc = user::MakeDC(w, true, &paint);
    ps->hdc = dc;
    ps->rcPaint = paint;
    if (erase && dc) {
        LRESULT erased = user::Deliver(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // fErase tells the painter that the background is still its job: it is TRUE only when an
        // erase was due and the handler returned zero.
        ps->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc) return FALSE;
    return user::ReleaseRecorded(ps->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return gdi::CreateScreenDC();
    Window* w = FromHandle(hwnd);
    if (!w) return nullptr;
    if (w == user::Desktop()) return gdi::CreateScreenDC();
    return user::MakeDC(w, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!hwnd || (w && w == user::Desktop())) return gdi::CreateScreenDC();
    if (!w) return nullptr;
    return user::MakeDC(w, false, nullptr);
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    // Window DCs come first, since they need their saved pixels put back; a DC without a record is
    // simply deleted.
    if (user::ReleaseRecorded(dc)) return 1;
    return gdi::DeleteTargetDC(dc) ? 1 : 0;
}
