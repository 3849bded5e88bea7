/*
 * Turns a menu into one rectangle per item, then draws the items inside those rectangles.
 * LayOutMenu runs first and needs no window, since its size decides how large the window will be;
 * PaintMenu later takes that layout back along with the index of the lit item. Both split the text
 * at the tab and pick the bold font for default items in the same way, so what was measured
 * matches what is drawn. The fonts belong to MenuFonts, which has to outlive every call that uses
 * them.
 */
#include "platform/user/menu_paint.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/menu_model.h"
#include "platform/user/user.h"

namespace user::menus {
namespace {

constexpr int kBorder = 3;        // two bevels and a line of menu colour
// Reserved on both sides of every item, whether or not any item has a mark or an arrow.
constexpr int kGutter = 17;       // room for a check mark left, an arrow right
constexpr int kAcceleratorGap = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kMinItemHeight = 17;

// The negative height asks for a character height of 11 units, without internal leading. The
// caller owns the font.
HFONT MakeFont(int weight) {
    return CreateFontA(-11, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
}

struct SplitText {
    std::string label;
    std::string accelerator;
};

// "&Close\tAlt+F4" becomes "&Close" and "Alt+F4". Without a tab the accelerator is empty, which
// later leaves out its column.
SplitText Split(const std::string& text) {
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

SIZE Extent(HDC dc, const std::string& text) {
    RECT rc{0, 0, 0, 0};
    // DT_CALCRECT only grows the rectangle to fit and draws nothing. Empty text measures 0 by 0.
    if (!text.empty()) DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_SINGLELINE);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// System colour brushes belong to the system, so nothing is deleted here.
void FillColor(HDC dc, const RECT& rc, int colorIndex) { FillRect(dc, &rc, GetSysColorBrush(colorIndex)); }

// Both end points are included: FillRect leaves out the right and bottom edges, hence the + 1.
// From (2,5) to (2,7) it fills column 2, rows 5 to 7. Only horizontal and vertical lines make
// sense, as a slanted one would fill its whole bounding box.
void Line(HDC dc, int x0, int y0, int x1, int y1, int colorIndex) {
    RECT rc{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    FillColor(dc, rc, colorIndex);
}

// Seven columns, each three pixels tall, with offsets 0, 1, 2, 1, 0, -1, -2. They span left + 5 to
// left + 11, inside the gutter.
void DrawCheck(HDC dc, const RECT& item, int colorIndex) {
    int x = item.left + 5, y = (item.top + item.bottom) / 2 - 1;
    for (int i = 0; i < 7; ++i) {
        int dy = i < 2 ? i : 4 - i;  // down two pixels, then up four
        Line(dc, x + i, y + dy, x + i, y + dy + 2, colorIndex);
    }
}

void DrawArrow(HDC dc, const RECT& item, int colorIndex) {
    int x = item.right - 12, cy = (item.top + item.bottom) / 2;
    // Columns of 7, 5, 3 and 1 pixels form a triangle pointing right.
    for (int i = 0; i < 4; ++i) Line(dc, x + i, cy - 3 + i, x + i, cy + 3 - i, colorIndex);
}

// Label and accelerator share one rectangle, set in by a gutter at opposite ends. The caller sets
// a transparent background first, or the text would paint over the highlight and the embossed
// copy.
void DrawLabel(HDC dc, const SplitText& text, RECT rc, COLORREF color) {
    SetTextColor(dc, color);
    RECT label = rc;
    label.left += kGutter;
    DrawTextA(dc, text.label.c_str(), static_cast<int>(text.label.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!text.accelerator.empty()) {
        RECT accel = rc;
        accel.right -= kGutter;
        DrawTextA(dc, text.accelerator.c_str(), static_cast<int>(text.accelerator.size()), &accel,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
}

}  // namespace

MenuFonts::MenuFonts() : normal_(MakeFont(FW_NORMAL)), bold_(MakeFont(FW_BOLD)) {}

MenuFonts::~MenuFonts() {
    DeleteObject(normal_);
    DeleteObject(bold_);
}

// A handle that is not live gives an empty layout of size zero.
MenuLayout LayOutMenu(HMENU handle, const MenuFonts& fonts) {
    MenuLayout layout;
    Menu* menu = Find(handle);
    if (!menu) return layout;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, fonts.Normal());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // A font 13 high gives 17, one 16 high gives 20.
    int itemHeight = std::max<int>(tm.tmHeight + 4, kMinItemHeight);
    int labelWidth = 0, acceleratorWidth = 0;
    for (const Item& item : menu->items) {
        if (item.Separator()) continue;
        // The default item is measured in bold because that is how it is drawn, and bold usually
        // runs wider.
        SelectObject(dc, (item.flags & MF_DEFAULT) ? fonts.Bold() : fonts.Normal());
        SplitText text = Split(item.text);
        labelWidth = std::max<int>(labelWidth, Extent(dc, text.label).cx);
        acceleratorWidth = std::max<int>(acceleratorWidth, Extent(dc, text.accelerator).cx);
    }
    // Takes the menu font out of the DC, so that MenuFonts can delete it later.
    SelectObject(dc, previous);
    DeleteDC(dc);

    // Labels up to 60 wide and accelerators up to 40 give 17 + 60 + 18 + 40 + 17 = 152; without
    // accelerators it is 94.
    int inner = kGutter + labelWidth + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) + kGutter;
    int y = kBorder;
    for (const Item& item : menu->items) {
        int height = item.Separator() ? kSeparatorHeight : itemHeight;
        // Separators get a rectangle too, so an index into the layout is also an index into the
        // menu's items.
        layout.items.push_back({kBorder, y, kBorder + inner, y + height});
        y += height;
    }
    layout.size = {inner + 2 * kBorder, y + kBorder};
    return layout;
}

void PaintMenu(HDC dc, HMENU handle, const MenuLayout& layout, int highlighted, const MenuFonts& fonts) {
    Menu* menu = Find(handle);
    if (!menu) return;
    RECT frame{0, 0, layout.size.cx, layout.size.cy};
    FillColor(dc, frame, COLOR_MENU);
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, fonts.Normal());
    // The menu may have changed since it was laid out, so drawing stops at the end of the shorter
    // list.
    for (std::size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i) {
        const Item& item = menu->items[i];
        RECT rc = layout.items[i];
        if (item.Separator()) {
            // For a separator from 20 to 29 the dark line falls on row 23 and the light one on row
            // 24.
            int mid = (rc.top + rc.bottom) / 2 - 1;
            Line(dc, rc.left + 1, mid, rc.right - 2, mid, COLOR_BTNSHADOW);
            Line(dc, rc.left + 1, mid + 1, rc.right - 2, mid + 1, COLOR_BTNHIGHLIGHT);
            continue;
        }
        bool lit = static_cast<int>(i) == highlighted;
        bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (lit) FillColor(dc, rc, COLOR_HIGHLIGHT);
        SelectObject(dc, (item.flags & MF_DEFAULT) ? fonts.Bold() : fonts.Normal());
        SplitText text = Split(item.text);
        int markColor = lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        // A lit grey item skips the embossing and gets plain grey text on the highlight bar.
        if (grey && !lit) {
            // The classic embossed look: a highlight copy one pixel down-right.
            RECT shadow = rc;
            OffsetRect(&shadow, 1, 1);
            DrawLabel(dc, text, shadow, GetSysColor(COLOR_BTNHIGHLIGHT));
            // Drawn second, so that the dark text lies over its light copy.
            DrawLabel(dc, text, rc, GetSysColor(COLOR_BTNSHADOW));
            markColor = COLOR_BTNSHADOW;
        } else {
            DrawLabel(dc, text, rc, GetSysColor(grey ? COLOR_GRAYTEXT : markColor));
        }
        if (item.flags & MF_CHECKED) DrawCheck(dc, rc, markColor);
        if (item.submenu) DrawArrow(dc, rc, markColor);
    }
    // The DC belongs to the caller and must not keep a font that MenuFonts will delete.
    SelectObject(dc, previous);
}

}  // namespace user::menus
