// Dialog templates held as C++ data, registered by resource id, and their
// layout in pixels through the template font's base units. The same on both
// systems: the stand-in's dialog manager and Windows' (from the template in
// memory) create dialogs from these.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace user {

struct DialogItemTemplate {
    std::string className;  // "Button", "Static", ... or a registered class
    std::string text;
    // Non-zero for an image item (SS_ICON, SS_BITMAP): the control is created
    // with MAKEINTRESOURCE(imageId) as its window name and text is unused.
    WORD imageId = 0;
    WORD id = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added when created
    DWORD exStyle = 0;
};

// One control row of a template, in the order a resource script lists it.
inline DialogItemTemplate ControlItem(const char* className, const char* text, WORD id, short x, short y, short cx,
                                      short cy, DWORD style) {
    DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    return item;
}

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string caption;
    std::string fontFace;  // used with DS_SETFONT
    WORD pointSize = 8;
    std::vector<DialogItemTemplate> items;
};

// A template's header, in the order a resource script states it: style,
// size in dialog units, caption, font. Position, extended style and the
// controls are set on the result.
inline DialogTemplate DialogHeader(DWORD style, short cx, short cy, const char* caption, WORD pointSize,
                                   const char* fontFace) {
    return {.style = style, .cx = cx, .cy = cy, .caption = caption, .fontFace = fontFace, .pointSize = pointSize,
            .items = {}};
}

// Replaces any template already registered under the id.
void RegisterDialogTemplate(WORD id, DialogTemplate tmpl);
// name is MAKEINTRESOURCE(id); null when no template has that id.
const DialogTemplate* FindDialogTemplate(LPCSTR name);

// Dialog base units of a font: cx = extent of "A".."Z" "a".."z" / 52
// rounded, cy = tmHeight.
SIZE FontBaseUnits(HFONT font);
// Each coordinate on its own, as MapDialogRect: x by MulDiv(units, base.cx,
// 4), y by MulDiv(units, base.cy, 8). Templates convert x, y, cx and cy
// each this way, so a control's right edge is x + cx in pixels.
RECT DialogUnitsToPixels(const RECT& units, SIZE base);

}  // namespace user
