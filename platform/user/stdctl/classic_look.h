// The classic three-dimensional look shared by the standard controls:
// edges, the radio mark, arrow glyphs, embossed text, and the colour
// request every control makes of its parent before it paints.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/types.h"

namespace classic {

// Fills rc with a system colour through its stock brush (nothing to delete).
void Fill(HDC dc, const RECT& rc, int sysColor);
// A one-pixel frame just inside rc, top and left in one system colour,
// bottom and right in the other.
void Frame(HDC dc, const RECT& rc, int topLeft, int bottomRight);

// Each edge draws inside rc and shrinks rc to what lies within it.
void RaisedEdge(HDC dc, RECT& rc);   // push buttons, up-down arrows, tabs' panel
void SunkenEdge(HDC dc, RECT& rc);   // edit fields and combo boxes
void PushedEdge(HDC dc, RECT& rc);   // a held push button: one shadow line
// Group box frame: a shadow line with a light line one pixel below/right.
void EtchedFrame(HDC dc, const RECT& rc);

enum class Arrow { Up, Down, Left, Right };
// A solid triangle centred in box; size is its height in pixels.
void DrawArrow(HDC dc, const RECT& box, Arrow direction, int size, COLORREF color);
// The disabled form: the triangle in highlight at (+1,+1), then in shadow.
void DrawArrowDisabled(HDC dc, const RECT& box, Arrow direction, int size);

constexpr int kRadioSize = 12;
void DrawRadio(HDC dc, int x, int y, bool checked, bool pushed, bool disabled);
constexpr int kCheckBoxSize = 13;
// check: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (a grey mark).
void DrawCheckBox(HDC dc, int x, int y, UINT check, bool pushed, bool disabled);

// Text as disabled controls show it: highlight at (+1,+1), shadow on top.
void DrawEmbossedText(HDC dc, LPCSTR text, RECT rc, UINT format);

// The font a control draws with when its dialog gave it none.
HFONT DefaultFont();
// Line height of a font as DrawText lays it out.
int LineHeight(HFONT font);
int TextWidth(HFONT font, LPCSTR text, int count);

// Selects a font into a DC for the life of the scope.
class FontScope {
public:
    FontScope(HDC dc, HFONT font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// One WM_PAINT: BeginPaint with the DC's state saved, and that state
// restored before EndPaint, so that no control's paint leaks its colours,
// clip or font into the next.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC Dc() const { return dc_; }
    // The client rectangle, the whole window's inside that the control paints.
    const RECT& Client() const { return client_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    HDC dc_;
    int saved_;
    RECT client_;
};

// Puts the default colours for `message` (one of WM_CTLCOLOR*) into dc,
// asks the control's parent, and returns the brush to paint the background
// with: the parent's, or the default when the parent answered null.
HBRUSH ControlColor(HWND control, HDC dc, UINT message);

}  // namespace classic
