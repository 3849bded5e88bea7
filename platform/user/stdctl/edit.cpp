// "Edit": a single-line field (digits only, centred, scrolling, caret,
// selection by mouse and keys) and the multi-line read-only text box.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/stdctl/classic_look.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/user/stdctl/window_state.h"
#include "platform/user/user.h"

namespace stdctl {

namespace {

// The length ReplaceSelection enforces until EM_LIMITTEXT sets another.
constexpr size_t kDefaultLimit = 30000;
constexpr int kMargin = 2;

// A line as a range of offsets into Edit::text; the text itself is not copied.
struct Line {
    size_t start;
    size_t length;  // without its line break
};

// State of one field. caret and anchor are offsets from 0 to text.size(), and equal values mean no
// selection. Code that changes text has to bring both back into range.
struct Edit {
    HFONT font = nullptr;
    std::string text;
    size_t caret = 0;   // where typing goes, one end of the selection
    size_t anchor = 0;  // the selection's other end
    int scrollX = 0;    // pixels scrolled off to the left
    // First line shown; used by the multi-line box only.
    size_t topLine = 0;
    size_t limit = kDefaultLimit;
    bool focused = false;
    // True from the button press to its release, while this window holds the capture.
    bool dragging = false;
    // Set by a user's edit or EM_REPLACESEL and cleared when the program sets the text.
    bool modified = false;
};

WindowStates<Edit> g_edits;

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool Multiline(HWND hwnd) { return Style(hwnd) & ES_MULTILINE; }
bool ReadOnly(HWND hwnd) { return Style(hwnd) & ES_READONLY; }

// The caret may stand at either end, depending on which way the selection was made.
size_t SelStart(const Edit& e) { return std::min(e.caret, e.anchor); }
size_t SelEnd(const Edit& e) { return std::max(e.caret, e.anchor); }

RECT TextArea(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    InflateRect(&rc, -kMargin, 0);
    // A window narrower than both margins would give a reversed rectangle: width 3 turns into 2 to
    // 1, corrected here to the empty 2 to 2.
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

// Lines split at "\r\n" (and a lone "\n"); a single-line edit is one line.
std::vector<Line> Lines(HWND hwnd, const Edit& e) {
    std::vector<Line> lines;
    if (!Multiline(hwnd)) {
        lines.push_back({0, e.text.size()});
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i <= e.text.size(); ++i) {
        if (i == e.text.size() || e.text[i] == '\n') {
            // The test against start keeps the look back for '\r' inside this line.
            size_t end = (i > start && e.text[i - 1] == '\r') ? i - 1 : i;
            lines.push_back({start, end - start});
            start = i + 1;
        }
    }
    return lines;
}

size_t LineOf(const std::vector<Line>& lines, size_t pos) {
    for (size_t i = lines.size(); i-- > 0;) {
        if (pos >= lines[i].start) return i;
    }
    return 0;
}

int Width(const Edit& e, size_t start, size_t count) {
    return classic::TextWidth(e.font, e.text.c_str() + start, static_cast<int>(count));
}

// Left edge of a line's text in client coordinates, before scrolling.
int LineLeft(HWND hwnd, const Edit& e, const Line& line, const RECT& area) {
    DWORD align = Style(hwnd) & (ES_CENTER | ES_RIGHT);
    int free = (area.right - area.left) - Width(e, line.start, line.length);
    // Text that fills or exceeds the area starts at the left whatever the alignment, so scrollX
    // counts from one fixed edge.
    if (free <= 0 || align == ES_LEFT) return area.left;
    // For 40 pixels of text in an area from 2 to 102, centring starts at 32 and right alignment at
    // 61, which leaves one pixel free at the right.
    return align == ES_CENTER ? area.left + free / 2 : area.left + free - 1;
}

int LineTop(HWND hwnd, const Edit& e, size_t index) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int height = classic::LineHeight(e.font);
    // Lines scrolled off the top get a negative offset.
    if (Multiline(hwnd)) return rc.top + (static_cast<int>(index) - static_cast<int>(e.topLine)) * height;
    // A single line sits in the middle of the field.
    return rc.top + std::max(0, (rc.bottom - rc.top - height) / 2);
}

int CaretX(HWND hwnd, const Edit& e, size_t pos) {
    std::vector<Line> lines = Lines(hwnd, e);
    const Line& line = lines[LineOf(lines, pos)];
    RECT area = TextArea(hwnd);
    // Includes the scrolling, so the result can lie outside the field; ScrollCaretIntoView adds
    // scrollX back.
    return LineLeft(hwnd, e, line, area) + Width(e, line.start, pos - line.start) - e.scrollX;
}

// The character boundary nearest to a client point.
size_t PositionFromPoint(HWND hwnd, const Edit& e, POINT pt) {
    std::vector<Line> lines = Lines(hwnd, e);
    size_t index = 0;
    if (Multiline(hwnd)) {
        int height = std::max(1, classic::LineHeight(e.font));
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Division rounds toward zero, so a point just above the window would count as row 0. The
        // explicit -1 picks the line before the top one, which lets a drag above the box scroll it
        // up.
        int row = pt.y < rc.top ? -1 : (pt.y - rc.top) / height;
        long target = static_cast<long>(e.topLine) + row;
        // Points below the last line count as on it. The sum is signed because the row can be -1.
        index = static_cast<size_t>(std::clamp<long>(target, 0, static_cast<long>(lines.size()) - 1));
    }
    const Line& line = lines[index];
    RECT area = TextArea(hwnd);
    int x = pt.x + e.scrollX - LineLeft(hwnd, e, line, area);
    size_t best = line.start;
    int previous = 0;
    for (size_t n = 1; n <= line.length; ++n) {
        int w = Width(e, line.start, n);
        // The border between two positions is the middle of the character. With characters 6
        // pixels wide, x up to 2 gives offset 0, 3 to 8 gives 1, and from 9 on 2. Past the text
        // the line's end remains, before its break.
        if (x < (previous + w + 1) / 2) break;
        best = line.start + n;
        previous = w;
    }
    return best;
}

// Sets scrollX and topLine so that the caret shows. Needed after a change of text, caret, font or
// size; it does not repaint by itself.
void ScrollCaretIntoView(HWND hwnd, Edit& e) {
    RECT area = TextArea(hwnd);
    int visible = area.right - area.left;
    // The caret's place in the unscrolled text, so that it can be compared with scrollX.
    int x = CaretX(hwnd, e, e.caret) + e.scrollX - area.left;
    std::vector<Line> lines = Lines(hwnd, e);
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, Width(e, line.start, line.length));
    if (widest < visible || (!(Style(hwnd) & ES_AUTOHSCROLL) && !Multiline(hwnd))) {
        e.scrollX = 0;
    } else if (x < e.scrollX) {
        // Scrolls a quarter of the width further than needed, so the next few characters do not
        // scroll again. With 100 visible pixels, a caret at 250 sets scrollX to 176; going back to
        // 150 sets it to 125.
        e.scrollX = std::max(0, x - visible / 4);
    } else if (x >= e.scrollX + visible) {
        e.scrollX = x - visible + 1 + visible / 4;
    }
    if (Multiline(hwnd)) {
        size_t line = LineOf(lines, e.caret);
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Counts only rows that fit completely, and at least one, however low the window is.
        size_t rows = static_cast<size_t>(std::max(1, (rc.bottom - rc.top) / std::max(1, classic::LineHeight(e.font))));
        if (line < e.topLine) e.topLine = line;
        if (line >= e.topLine + rows) e.topLine = line - rows + 1;
    }
}

// Follows each edit made through ReplaceSelection. It calls DefWindowProcA directly because
// WM_SETTEXT sent to the window would run SetText, which moves the caret to the start and clears
// modified.
void Changed(HWND hwnd, Edit& e) {
    // The window text is the window system's copy; keep it equal to ours.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
    e.modified = true;
    ScrollCaretIntoView(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
    // The parent runs inside these calls and may read or set the text, so our own state is
    // finished first.
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// Moves both ends of the selection, limits them to the text, scrolls and repaints. Equal values
// just place the caret.
void Select(HWND hwnd, Edit& e, size_t anchor, size_t caret) {
    e.anchor = std::min(anchor, e.text.size());
    e.caret = std::min(caret, e.text.size());
    ScrollCaretIntoView(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
}

bool Fits(HWND hwnd, const Edit& e, const std::string& candidate) {
    // Only a single-line field without auto-scroll is limited by its width.
    if (Multiline(hwnd) || (Style(hwnd) & ES_AUTOHSCROLL)) return true;
    RECT area = TextArea(hwnd);
    return classic::TextWidth(e.font, candidate.c_str(), static_cast<int>(candidate.size())) <
           area.right - area.left;
}

// Replaces the selection with text; false (and nothing changes) when the
// result would pass the limit or, without auto-scroll, the field's width.
bool ReplaceSelection(HWND hwnd, Edit& e, const std::string& insert) {
    size_t start = SelStart(e);
    size_t end = SelEnd(e);
    std::string candidate = e.text.substr(0, start) + insert + e.text.substr(end);
    // A text set by the program may already be over the limit. It can still be shortened: with
    // limit 5 and 8 characters, deleting one gives 7 and is allowed.
    if (candidate.size() > e.limit && candidate.size() > e.text.size()) {
        NotifyParent(hwnd, EN_MAXTEXT);
        return false;
    }
    if (!Fits(hwnd, e, candidate)) return false;
    e.text = std::move(candidate);
    // The selection is gone and the caret stands behind the inserted text.
    e.caret = e.anchor = start + insert.size();
    Changed(hwnd, e);
    return true;
}

// GetKeyState sets the top bit while a key is down, which makes the value negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }
bool ControlHeld() { return GetKeyState(VK_CONTROL) < 0; }

// Skips blanks first and then the word: in "one two ", offset 8 goes to 4.
size_t WordLeft(const std::string& text, size_t pos) {
    while (pos > 0 && std::isspace(static_cast<unsigned char>(text[pos - 1]))) --pos;
    while (pos > 0 && !std::isspace(static_cast<unsigned char>(text[pos - 1]))) --pos;
    return pos;
}

// Skips the word first and then the blanks: in "one two", offset 0 goes to 4, the start of the
// next word.
size_t WordRight(const std::string& text, size_t pos) {
    while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// Moving without Shift collapses a selection; with Shift it extends it.
void MoveCaret(HWND hwnd, Edit& e, size_t to) {
    // Keeping the old anchor is what extends the selection; otherwise both ends move together.
    Select(hwnd, e, ShiftHeld() ? e.anchor : to, to);
}

// The parent when it is a dialog: where a multiline edit sends Tab and Esc.
HWND ParentDialog(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    char cls[16] = {};
    if (parent) GetClassNameA(parent, cls, sizeof cls);
    return std::string(cls) == "#32770" ? parent : nullptr;
}

bool KeyDown(HWND hwnd, Edit& e, UINT vk) {
    if (Multiline(hwnd) && (vk == VK_TAB || vk == VK_ESCAPE)) {
        // As Win32's edit: Tab moves on in the edit's own dialog, Esc closes it.
        HWND dialog = ParentDialog(hwnd);
        if (!dialog) return false;
        if (vk == VK_TAB) {
            SendMessageA(dialog, WM_NEXTDLGCTL, ShiftHeld() ? 1 : 0, 0);
        } else {
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        }
        return true;
    }
    std::vector<Line> lines = Lines(hwnd, e);
    size_t line = LineOf(lines, e.caret);
    bool hasSelection = e.caret != e.anchor;
    switch (vk) {
        case VK_LEFT:
            if (hasSelection && !ShiftHeld()) {
                Select(hwnd, e, SelStart(e), SelStart(e));
            } else if (ControlHeld()) {
                MoveCaret(hwnd, e, WordLeft(e.text, e.caret));
            } else if (e.caret > 0) {
                size_t step = (e.caret >= 2 && e.text.compare(e.caret - 2, 2, "\r\n") == 0) ? 2 : 1;
                MoveCaret(hwnd, e, e.caret - step);
            } else {
                MoveCaret(hwnd, e, 0);
            }
            return true;
        case VK_RIGHT:
            if (hasSelection && !ShiftHeld()) {
                Select(hwnd, e, SelEnd(e), SelEnd(e));
            } else if (ControlHeld()) {
                MoveCaret(hwnd, e, WordRight(e.text, e.caret));
            } else if (e.caret < e.text.size()) {
                size_t step = e.text.compare(e.caret, 2, "\r\n") == 0 ? 2 : 1;
                MoveCaret(hwnd, e, e.caret + step);
            } else {
                MoveCaret(hwnd, e, e.caret);
            }
            return true;
        case VK_HOME:
            MoveCaret(hwnd, e, ControlHeld() ? 0 : lines[line].start);
            return true;
        case VK_END:
            MoveCaret(hwnd, e, ControlHeld() ? e.text.size() : lines[line].start + lines[line].length);
            return true;
        case VK_UP:
        case VK_DOWN: {
            if (!Multiline(hwnd)) return false;
            size_t target = vk == VK_UP ? (line > 0 ? line - 1 : 0) : std::min(line + 1, lines.size() - 1);
            size_t column = std::min(e.caret - lines[line].start, lines[target].length);
            MoveCaret(hwnd, e, lines[target].start + column);
            return true;
        }
        case VK_DELETE:
            if (ReadOnly(hwnd)) return true;
            if (!hasSelection && e.caret < e.text.size()) {
                size_t step = e.text.compare(e.caret, 2, "\r\n") == 0 ? 2 : 1;
                e.anchor = e.caret + step;
            }
            if (e.caret != e.anchor) ReplaceSelection(hwnd, e, "");
            return true;
        default:
            return false;
    }
}

// Takes typed characters. Backspace comes in this way, while Delete is a key handled in KeyDown.
void Character(HWND hwnd, Edit& e, unsigned char ch) {
    if (ReadOnly(hwnd)) return;
    if (ch == '\b') {
        if (e.caret == e.anchor && e.caret > 0) {
            // Selects the character before the caret, or a whole "\r\n", for the removal below.
            size_t step = (e.caret >= 2 && e.text.compare(e.caret - 2, 2, "\r\n") == 0) ? 2 : 1;
            e.anchor = e.caret - step;
        }
        if (e.caret != e.anchor) ReplaceSelection(hwnd, e, "");
        return;
    }
    // Keys such as Tab and Escape, and Ctrl+Backspace as 0x7F, also produce characters; they must
    // not enter the text.
    if (ch < 0x20 || ch == 0x7F) return;
    if ((Style(hwnd) & ES_NUMBER) && !std::isdigit(ch)) {
        MessageBeep(0);
        return;
    }
    // Beeps when the limit or the field's width refuses the character.
    if (!ReplaceSelection(hwnd, e, std::string(1, static_cast<char>(ch)))) MessageBeep(0);
}

void DrawRun(HDC dc, const Edit& e, int x, int y, size_t start, size_t count) {
    if (count == 0) return;
    TextOutA(dc, x, y, e.text.c_str() + start, static_cast<int>(count));
}

void Paint(HWND hwnd, Edit& e) {
    classic::PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    RECT rc = paint.Client();
    bool enabled = IsWindowEnabled(hwnd);
    // Read-only and disabled fields are coloured like statics, as Windows does.
    UINT request = (ReadOnly(hwnd) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH back = classic::ControlColor(hwnd, dc, request);
    FillRect(dc, &rc, back);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    classic::FontScope font(dc, e.font);
    RECT area = TextArea(hwnd);
    // Keeps scrolled text out of the margins, which were filled just before.
    IntersectClipRect(dc, area.left, rc.top, area.right, rc.bottom);
    // Read after the parent and the disabled state have set the colours, so that they can be
    // restored after each marked run.
    COLORREF textColor = GetTextColor(dc);
    COLORREF backColor = GetBkColor(dc);
    bool showSelection = e.focused || (Style(hwnd) & ES_NOHIDESEL);
    // When the selection is hidden both ends are 0, an empty range that marks nothing.
    size_t selStart = showSelection ? SelStart(e) : 0;
    size_t selEnd = showSelection ? SelEnd(e) : 0;
    int height = classic::LineHeight(e.font);
    std::vector<Line> lines = Lines(hwnd, e);
    for (size_t i = Multiline(hwnd) ? e.topLine : 0; i < lines.size(); ++i) {
        int y = LineTop(hwnd, e, i);
        if (y >= rc.bottom) break;
        const Line& line = lines[i];
        int x = LineLeft(hwnd, e, line, area) - e.scrollX;
        size_t end = line.start + line.length;
        // Cutting the selection to the line splits it into three runs. For a line from 10 to 20
        // and a selection from 15 to 30, a is 15 and b is 20: five plain characters, five marked,
        // none after. A line outside the selection gets a equal to b.
        size_t a = std::clamp(selStart, line.start, end);
        size_t b = std::clamp(selEnd, line.start, end);
        DrawRun(dc, e, x, y, line.start, a - line.start);
        int xa = x + Width(e, line.start, a - line.start);
        if (b > a) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            // In opaque mode the text call itself fills the highlight behind the characters.
            int mode = SetBkMode(dc, OPAQUE);
            DrawRun(dc, e, xa, y, a, b - a);
            SetBkMode(dc, mode);
            SetTextColor(dc, textColor);
            SetBkColor(dc, backColor);
        }
        int xb = xa + Width(e, a, b - a);
        DrawRun(dc, e, xb, y, b, end - b);
    }
    // The caret is a one-pixel bar painted with the text, so any move of it has to invalidate the
    // window, as Select does.
    if (e.focused) {
        size_t caretLine = LineOf(lines, e.caret);
        int y = LineTop(hwnd, e, caretLine);
        int x = CaretX(hwnd, e, e.caret);
        // The caret sits just left of its boundary; at the very left edge, inside it.
        if (x > area.left) x -= 1;
        RECT caret{x, y, x + 1, y + height};
        HBRUSH brush = CreateSolidBrush(textColor);
        FillRect(dc, &caret, brush);
        DeleteObject(brush);
    }
}

LRESULT DialogCode(HWND hwnd) {
    // A multiline edit takes every key, Tab and Esc included, as on Win32;
    // it hands those two to its dialog itself (KeyDown).
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multiline(hwnd)) code |= DLGC_WANTALLKEYS;
    return code;
}

// Text set by the program: the view and caret go back to the start, the length limit is not
// applied and modified is cleared.
void SetText(HWND hwnd, Edit& e, LPCSTR text) {
    e.text = text ? text : "";
    e.caret = e.anchor = 0;
    e.scrollX = 0;
    e.topLine = 0;
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
    e.modified = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// start becomes the anchor and end the caret. In a text of 5 characters, 2 and 99 select 2 to 5,
// and 0 and -1 select everything; a negative start removes the selection and leaves the caret.
void SetSelection(HWND hwnd, Edit& e, WPARAM wParam, LPARAM lParam) {
    long start = static_cast<long>(static_cast<INT_PTR>(wParam));
    long end = static_cast<long>(lParam);
    long size = static_cast<long>(e.text.size());
    if (start < 0) {
        Select(hwnd, e, e.caret, e.caret);
        return;
    }
    if (end < 0 || end > size) end = size;
    if (start > size) start = size;
    Select(hwnd, e, static_cast<size_t>(start), static_cast<size_t>(end));
}

LRESULT HandleMessage(HWND hwnd, Edit& e, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            // A bordered field gets the sunken client edge of Windows, as dialogs give it.
            LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
            if (style & WS_BORDER) {
                SetWindowLongA(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_BORDER));
                SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
            }
            // Has to go on to DefWindowProcA, whose nonzero answer lets the window be created.
            break;
        }
        case WM_CREATE: {
            // The border style changed above, and SWP_FRAMECHANGED makes the system work out the
            // client area again.
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            // The name can be a resource number instead of a pointer, which must not be read as
            // text. The first text is stored without notifying the parent.
            e.text = (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) ? cs->lpszName : "";
            DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
            return 0;
        }
        case WM_PAINT:
            Paint(hwnd, e);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area, so erasing beforehand would only flicker.
            return 1;
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_SETFONT:
            e.font = reinterpret_cast<HFONT>(wParam);
            // Another font changes all text widths, and with them the scroll position.
            ScrollCaretIntoView(hwnd, e);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(e.font);
        case WM_SETTEXT:
            SetText(hwnd, e, reinterpret_cast<LPCSTR>(lParam));
            return TRUE;
        case WM_SIZE:
            ScrollCaretIntoView(hwnd, e);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            e.focused = true;
            // The caret and, without ES_NOHIDESEL, the marked selection show only with the focus.
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            e.focused = false;
            e.dragging = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            size_t pos = PositionFromPoint(hwnd, e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // With Shift the old anchor stays, so the click extends the selection.
            Select(hwnd, e, (wParam & MK_SHIFT) ? e.anchor : pos, pos);
            e.dragging = true;
            // With the capture, moves and the release still arrive when the mouse leaves the
            // window.
            SetCapture(hwnd);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            // Selects the word around the point: in "one two", a double click at offset 5 selects
            // 4 to 7.
            size_t pos = PositionFromPoint(hwnd, e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            size_t start = pos;
            while (start > 0 && !std::isspace(static_cast<unsigned char>(e.text[start - 1]))) --start;
            size_t end = pos;
            while (end < e.text.size() && !std::isspace(static_cast<unsigned char>(e.text[end]))) ++end;
            Select(hwnd, e, start, end);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (e.dragging) {
                size_t pos = PositionFromPoint(hwnd, e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                // Moves within the same character are ignored to spare a repaint.
                if (pos != e.caret) Select(hwnd, e, e.anchor, pos);
            }
            return 0;
        case WM_LBUTTONUP:
            if (e.dragging) {
                // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED to this window.
                e.dragging = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse, so the release will not arrive here and the drag ends
            // now.
            if (reinterpret_cast<HWND>(lParam) != hwnd) e.dragging = false;
            return 0;
        case WM_KEYDOWN:
            if (KeyDown(hwnd, e, static_cast<UINT>(wParam))) return 0;
            break;
        case WM_CHAR:
            Character(hwnd, e, static_cast<unsigned char>(wParam));
            return 0;
        case EM_GETSEL: {
            DWORD start = static_cast<DWORD>(SelStart(e));
            DWORD end = static_cast<DWORD>(SelEnd(e));
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
            // The result has only 16 bits for each end, so both are capped at 65535; the pointers
            // receive the full values.
            return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                               static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
        }
        case EM_SETSEL:
            SetSelection(hwnd, e, wParam, lParam);
            return 0;
        case EM_REPLACESEL:
            ReplaceSelection(hwnd, e, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
            return 0;
        case EM_SCROLLCARET:
            ScrollCaretIntoView(hwnd, e);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case EM_LIMITTEXT:
            // Zero asks for the largest limit, not for an empty field.
            e.limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(e.limit);
        case EM_GETMODIFY:
            return e.modified;
        case EM_SETMODIFY:
            e.modified = wParam != 0;
            return 0;
        case EM_POSFROMCHAR: {
            // An offset past the text is answered with the position of its end.
            size_t pos = std::min(static_cast<size_t>(wParam), e.text.size());
            std::vector<Line> lines = Lines(hwnd, e);
            // Scrolled-off positions are negative, so callers must read both words as signed.
            return MAKELRESULT(static_cast<WORD>(CaretX(hwnd, e, pos)),
                               static_cast<WORD>(LineTop(hwnd, e, LineOf(lines, pos))));
        }
        case EM_CHARFROMPOS: {
            size_t pos = PositionFromPoint(hwnd, e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // The low word is the offset in the whole text, the high word the line number.
            return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(LineOf(Lines(hwnd, e), pos)));
        }
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(Lines(hwnd, e).size());
        case EM_SETREADONLY: {
            LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
            // ReadOnly reads the style each time, so changing the bit is enough. The repaint is
            // needed because read-only fields use other colours.
            SetWindowLongA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// g_edits supplies the Edit belonging to the window and calls HandleMessage with it.
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_edits.Dispatch(hwnd, message, wParam, lParam, HandleMessage);
}

}  // namespace stdctl
