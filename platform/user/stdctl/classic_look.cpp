#include "platform/user/stdctl/classic_look.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace classic {

namespace {

void FillBrush(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// One row of a triangle per step: widths 1, 3, 5... from the apex.
void Triangle(HDC dc, const RECT& box, Arrow direction, int size, HBRUSH brush) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    bool vertical = direction == Arrow::Up || direction == Arrow::Down;
    // Centre the triangle's height on the box's middle.
    int start = (vertical ? cy : cx) - size / 2;
    for (int i = 0; i < size; ++i) {
        // i counts from the apex, so Down and Right run backwards to put the apex at the far end.
        // With size 4, Down and a box of 0 to 10 both ways, start is 3: the apex is one pixel at y
        // 6, and the last step paints y 3 from x 2 to 8, seven pixels.
        int along = (direction == Arrow::Up || direction == Arrow::Left) ? start + i
                                                                         : start + size - 1 - i;
        int across = vertical ? cx : cy;
        if (vertical) {
            FillBrush(dc, across - i, along, across + i + 1, along + 1, brush);
        } else {
            FillBrush(dc, along, across - i, along + 1, across + i + 1, brush);
        }
    }
}

// S shadow, K dark shadow, H highlight, L light, W field, D the dot.
constexpr const char* kRadio[kRadioSize] = {
    "....SSSS....",
    "..SSKKKKSS..",
    ".SSKWWWWKLH.",
    ".SKWWWWWWLH.",
    "SKWWWDDWWWLH",
    "SKWWDDDDWWLH",
    "SKWWDDDDWWLH",
    "SKWWWDDWWWLH",
    ".SKWWWWWWLH.",
    ".HHLWWWWLHH.",
    "..HHLLLLHH..",
    "....HHHH....",
};

constexpr const char* kCheckMark[7] = {
    "......X",
    ".....XX",
    "X...XXX",
    "XX.XXX.",
    "XXXXX..",
    ".XXX...",
    "..X....",
};

}  // namespace

void Fill(HDC dc, const RECT& rc, int sysColor) { FillRect(dc, &rc, GetSysColorBrush(sysColor)); }

void Frame(HDC dc, const RECT& rc, int topLeft, int bottomRight) {
    // An empty rectangle must stop here, because the strips at right - 1 and bottom - 1 would fall
    // outside it.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    HBRUSH tl = GetSysColorBrush(topLeft);
    HBRUSH br = GetSysColorBrush(bottomRight);
    // The top and left strips stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottomRight colour.
    FillBrush(dc, rc.left, rc.top, rc.right - 1, rc.top + 1, tl);
    FillBrush(dc, rc.left, rc.top, rc.left + 1, rc.bottom - 1, tl);
    FillBrush(dc, rc.left, rc.bottom - 1, rc.right, rc.bottom, br);
    FillBrush(dc, rc.right - 1, rc.top, rc.right, rc.bottom, br);
}

void RaisedEdge(HDC dc, RECT& rc) {
    Frame(dc, rc, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    InflateRect(&rc, -1, -1);
    Frame(dc, rc, COLOR_3DLIGHT, COLOR_BTNSHADOW);
    InflateRect(&rc, -1, -1);
}

void SunkenEdge(HDC dc, RECT& rc) {
    Frame(dc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(&rc, -1, -1);
    Frame(dc, rc, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    InflateRect(&rc, -1, -1);
}

void PushedEdge(HDC dc, RECT& rc) {
    FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&rc, -1, -1);
}

// A sunken outer line and a raised inner one, each with its bottom and
// right sides drawn full length over the corners, as Win32 etches.
void EtchedFrame(HDC dc, const RECT& rc) {
    Frame(dc, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    Frame(dc, inner, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

void DrawArrow(HDC dc, const RECT& box, Arrow direction, int size, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    Triangle(dc, box, direction, size, brush);
    DeleteObject(brush);
}

void DrawArrowDisabled(HDC dc, const RECT& box, Arrow direction, int size) {
    RECT shifted = box;
    OffsetRect(&shifted, 1, 1);
    // Highlight first: the shadow triangle then covers all but the light rim at the lower right.
    Triangle(dc, shifted, direction, size, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    Triangle(dc, box, direction, size, GetSysColorBrush(COLOR_BTNSHADOW));
}

void DrawRadio(HDC dc, int x, int y, bool checked, bool pushed, bool disabled) {
    HBRUSH field = GetSysColorBrush(pushed || disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    HBRUSH dot = GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    for (int row = 0; row < kRadioSize; ++row) {
        for (int col = 0; col < kRadioSize; ++col) {
            // A '.' in the pattern leaves the brush null, so whatever lies behind the round mark's
            // corners stays visible.
            HBRUSH brush = nullptr;
            switch (kRadio[row][col]) {
                case 'S': brush = GetSysColorBrush(COLOR_BTNSHADOW); break;
                case 'K': brush = GetSysColorBrush(COLOR_3DDKSHADOW); break;
                case 'H': brush = GetSysColorBrush(COLOR_BTNHIGHLIGHT); break;
                case 'L': brush = GetSysColorBrush(COLOR_3DLIGHT); break;
                case 'W': brush = field; break;
                // An unchecked button paints the dot's pixels as field, which also wipes out a dot
                // drawn earlier.
                case 'D': brush = checked ? dot : field; break;
                default: break;
            }
            if (brush) FillBrush(dc, x + col, y + row, x + col + 1, y + row + 1, brush);
        }
    }
}

void DrawCheckBox(HDC dc, int x, int y, UINT check, bool pushed, bool disabled) {
    RECT box{x, y, x + kCheckBoxSize, y + kCheckBoxSize};
    // SunkenEdge takes two pixels off each side of box, so 13 becomes 9 and the fill below stays
    // inside the edge.
    SunkenEdge(dc, box);
    bool grey = disabled || check == BST_INDETERMINATE;
    Fill(dc, box, pushed || grey ? COLOR_BTNFACE : COLOR_WINDOW);
    if (check == BST_UNCHECKED) return;
    HBRUSH mark = GetSysColorBrush(grey ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            if (kCheckMark[row][col] != 'X') continue;
            // The mark is 7 pixels wide in a 9-pixel interior, so an inset of 1 centres it: column
            // 0 lands at x + 3 and column 6 at x + 9.
            int px = box.left + 1 + col;
            int py = box.top + 1 + row;
            FillBrush(dc, px, py, px + 1, py + 1, mark);
        }
    }
}

void DrawEmbossedText(HDC dc, LPCSTR text, RECT rc, UINT format) {
    // Transparent mode keeps the second pass from painting a background over the highlight copy.
    // The old mode and text colour are put back at the end.
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF color = GetTextColor(dc);
    OffsetRect(&rc, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text, -1, &rc, format);
    OffsetRect(&rc, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text, -1, &rc, format);
    SetTextColor(dc, color);
    SetBkMode(dc, mode);
}

HFONT DefaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int LineHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    TEXTMETRICA tm{};
    {
        FontScope scope(dc, font ? font : DefaultFont());
        GetTextMetricsA(dc, &tm);
    }
    ReleaseDC(nullptr, dc);
    return tm.tmHeight + tm.tmExternalLeading;
}

int TextWidth(HFONT font, LPCSTR text, int count) {
    // Nothing to measure, so text is not read and no DC is taken.
    if (count <= 0) return 0;
    HDC dc = GetDC(nullptr);
    SIZE size{};
    {
        FontScope scope(dc, font ? font : DefaultFont());
        GetTextExtentPoint32A(dc, text, count, &size);
    }
    ReleaseDC(nullptr, dc);
    return size.cx;
}

FontScope::FontScope(HDC dc, HFONT font)
    : dc_(dc), previous_(SelectObject(dc, font ? font : DefaultFont())) {}

FontScope::~FontScope() {
    // A null previous_ means the selection failed, so there is nothing to put back.
    if (previous_) SelectObject(dc_, previous_);
}

// Members initialise in their declared order, which matters here: ps_ is cleared before BeginPaint
// fills it, and SaveDC needs the dc_ that BeginPaint returned.
PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd), ps_{}, dc_(BeginPaint(hwnd, &ps_)), saved_(SaveDC(dc_)), client_{} {
    GetClientRect(hwnd, &client_);
}

PaintScope::~PaintScope() {
    RestoreDC(dc_, saved_);
    EndPaint(hwnd_, &ps_);
}

HBRUSH ControlColor(HWND control, HDC dc, UINT message) {
    int back = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ? COLOR_WINDOW : COLOR_BTNFACE;
    int text = message == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT;
    // The defaults go in before the parent is asked, so any colours the parent sets in dc replace
    // them. A control without a parent keeps the defaults.
    SetTextColor(dc, GetSysColor(text));
    SetBkColor(dc, GetSysColor(back));
    SetBkMode(dc, OPAQUE);
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control)));
    }
    return brush ? brush : GetSysColorBrush(back);
}

}  // namespace classic
