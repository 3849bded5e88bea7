/*
 * Keeps a single table that maps handles to the Window objects it owns, beside a front-first list
 * of top-level windows and a list of retired objects. A window enters through NewWindow, is found
 * again with FromHandle and leaves through Retire, which parks the object instead of freeing it.
 * Deliver counts the window procedures on the stack, and Collect frees the parked objects once
 * that count is zero. The geometry helpers climb the parent links, adding each child's offset and
 * edge.
 */
#include "platform/user/window_object.h"

#include <algorithm>
#include <unordered_map>

#include "platform/user/dialog_state.h"
#include "platform/user/message_api.h"
#include "platform/user/styles.h"

namespace user {

Window::Window() = default;
Window::~Window() = default;

// WS_BORDER with WS_EX_CLIENTEDGE gives 1 + 2 = 3 pixels a side, so a 100 x 20 child has a 94 x 14
// client area.
int Window::Edge() const {
    if (IsTopLevel()) return 0;
    int edge = 0;
    if (style & WS_BORDER) edge += 1;
    if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
    return edge;
}

RECT Window::ClientRect() const {
    int edge = Edge();
    RECT rc{0, 0, std::max(0, Width() - 2 * edge), std::max(0, Height() - 2 * edge)};
    return rc;
}

namespace {

struct Table {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> dead;
    std::vector<Window*> topLevels;
    ULONG_PTR nextHandle = 0x20000;
    int depth = 0;
};

Table& TheTable() {
    static Table t;
    return t;
}

// Follows the owner chain through any number of steps. An owner that has been retired no longer
// resolves, which ends the walk.
bool OwnedBy(const Window* w, const Window* owner) {
    for (Window* o = FromHandle(w->owner); o; o = FromHandle(o->owner)) {
        if (o == owner) return true;
    }
    return false;
}

}  // namespace

Window* FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& t = TheTable();
    auto it = t.windows.find(hwnd);
    return it == t.windows.end() ? nullptr : it->second.get();
}

Window* NewWindow() {
    auto& t = TheTable();
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(t.nextHandle);
    t.nextHandle += 0x10;
    Window* raw = w.get();
    t.windows.emplace(raw->handle, std::move(w));
    return raw;
}

void Retire(Window* w) {
    auto& t = TheTable();
    auto it = t.windows.find(w->handle);
    if (it == t.windows.end()) return;
    w->dead = true;
    if (w->parent) {
        auto& siblings = w->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
        w->parent = nullptr;
    }
    RemoveTopLevel(w);
    // The object moves to the dead list before the entry is erased; erasing first would free it
    // under callers that still hold w.
    t.dead.push_back(std::move(it->second));
    t.windows.erase(it);
}

void Collect() {
    auto& t = TheTable();
    if (t.depth == 0) t.dead.clear();
}

const std::vector<Window*>& TopLevels() { return TheTable().topLevels; }

void AddTopLevel(Window* w) {
    auto& list = TheTable().topLevels;
    list.insert(list.begin(), w);
    // The front is just a starting place: raising moves the window behind the topmost ones if it
    // is not topmost itself.
    RaiseTopLevel(w);
}

void RemoveTopLevel(Window* w) {
    auto& list = TheTable().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// With the list T, B, D, A, where T is topmost and A owns D, raising A first gives T, A, B, D and
// then T, D, A, B.
void RaiseTopLevel(Window* w) {
    auto& list = TheTable().topLevels;
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return;
    list.erase(it);
    // Topmost windows stay in front of the others.
    auto pos = list.begin();
    if (!(w->exStyle & WS_EX_TOPMOST)) {
        while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    }
    pos = list.insert(pos, w);
    // Windows it owns stay in front of it, in their order, as on Windows.
    std::vector<Window*> owned;
    for (Window* t : list) {
        if (t != w && OwnedBy(t, w)) owned.push_back(t);
    }
    if (owned.empty()) return;
    list.erase(std::remove_if(list.begin(), list.end(), [&](Window* t) { return OwnedBy(t, w) && t != w; }),
               list.end());
    // The position of w is searched again because the erase above shifted the elements.
    list.insert(std::find(list.begin(), list.end(), w), owned.begin(), owned.end());
}

Window* RootOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

// Recurses with ClientOriginInRoot up to the root, which counts as (0, 0) whatever its screen
// position. A child at (10, 20) with edge 2 has its client origin at (12, 22), so a grandchild at
// (5, 5) starts at (17, 27).
POINT WindowOriginInRoot(const Window* w) {
    POINT p{0, 0};
    if (!w->parent) return p;
    p = ClientOriginInRoot(w->parent);
    p.x += w->rect.left;
    p.y += w->rect.top;
    return p;
}

POINT ClientOriginInRoot(const Window* w) {
    POINT p = WindowOriginInRoot(w);
    int edge = w->Edge();
    p.x += edge;
    p.y += edge;
    return p;
}

POINT ClientOriginOnScreen(const Window* w) {
    const Window* root = w;
    while (root->parent) root = root->parent;
    POINT p = ClientOriginInRoot(w);
    p.x += root->rect.left;
    p.y += root->rect.top;
    return p;
}

bool IsVisibleChain(const Window* w) {
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

bool IsDescendant(const Window* ancestor, const Window* w) {
    for (; w; w = w->parent) {
        if (w == ancestor) return true;
    }
    return false;
}

LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w) return 0;
    WNDPROC proc = w->proc;
    auto& t = TheTable();
    // While the count is above zero, a Collect made from inside the procedure frees nothing.
    ++t.depth;
    LRESULT r = proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
    --t.depth;
    return r;
}

int DispatchDepth() { return TheTable().depth; }

}  // namespace user
