// Drawing text: DrawText's formatted block, and runs placed at a
// reference point along the font's escapement.
#include "platform/gdi/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/gdi/dc.h"
#include "platform/gdi/dc_internal.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/text_layout.h"

using namespace gdi;

namespace {

// Positions are worked out in 64 bits and then held well inside int, far
// beyond any surface, so that no rectangle a caller passes can overflow.
constexpr long long kFar = 1LL << 30;
int Held(long long v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }
// Clamping comes before the cast because converting a double beyond int's range is undefined.
int Held(double v) { return static_cast<int>(std::clamp(v, static_cast<double>(-kFar), static_cast<double>(kFar))); }
// For results stored in a RECT or the current position, which may use the full LONG range, unlike
// the drawing positions limited by Held.
LONG Saturated(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Where a run goes: the pen's start on the baseline, and the run's cells.
struct Run {
    double x = 0, y = 0;
    const std::vector<TextCell>* cells = nullptr;
    int width = 0;
    bool placed = false;
};

struct TextStyle {
    // face and lf point into the font selected in the DC, so a style is good only while that font
    // lives.
    const FontFace* face = nullptr;
    const LOGFONTA* lf = nullptr;
    COLORREF color = 0;
    bool opaque = false;
    COLORREF background = 0;
};

// Fills the part of text space u ∈ [u0, u1), v ∈ [v0, v1) (v down from the
// baseline) of a run; axis-aligned runs take the fast way.
void FillTextSpace(Painter& painter, const FontFace& face, const Run& run, int u0, int u1, int v0, int v1,
                   COLORREF color) {
    if (u1 <= u0 || v1 <= v0) return;
    if (!face.Rotated()) {
        int x = Held(run.x), y = Held(run.y);
        painter.FillRect({Held(static_cast<long long>(x) + u0), Held(static_cast<long long>(y) + v0),
                          Held(static_cast<long long>(x) + u1), Held(static_cast<long long>(y) + v1)},
                         color);
        return;
    }
    double dx = face.DirX(), dy = face.DirY();
    double corners[4][2] = {{static_cast<double>(u0), static_cast<double>(v0)},
                            {static_cast<double>(u1), static_cast<double>(v0)},
                            {static_cast<double>(u0), static_cast<double>(v1)},
                            {static_cast<double>(u1), static_cast<double>(v1)}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto& c : corners) {
        // (dx, dy) runs along the text and (-dy, dx) points from the baseline towards the descent.
        // For text running upwards the direction is (0, -1): u = 10 lands 10 pixels higher, v = 5
        // lands 5 pixels to the right.
        double px = run.x + c[0] * dx - c[1] * dy, py = run.y + c[0] * dy + c[1] * dx;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Only the pixels the clip lets through are tried.
    Origin o = painter.Offset();
    const RECT& clip = painter.Clip();
    // The clip is in surface coordinates; subtracting the offset brings it into the logical space
    // of the box.
    minX = std::max(minX, static_cast<double>(clip.left - o.x));
    maxX = std::min(maxX, static_cast<double>(clip.right - o.x));
    minY = std::max(minY, static_cast<double>(clip.top - o.y));
    maxY = std::min(maxY, static_cast<double>(clip.bottom - o.y));
    for (int py = Held(std::floor(minY)); py <= Held(std::ceil(maxY)); ++py)
        for (int px = Held(std::floor(minX)); px <= Held(std::ceil(maxX)); ++px) {
            // The pixel's centre is turned back into text space. The half-open test means that
            // adjoining areas do not share a pixel, and it rejects the extra pixels that the
            // rounded-out loop bounds let in.
            double ox = px + 0.5 - run.x, oy = py + 0.5 - run.y;
            double u = ox * dx + oy * dy, v = -ox * dy + oy * dx;
            if (u >= u0 && u < u1 && v >= v0 && v < v1) painter.SetPixel(px, py, color);
        }
}

void DrawRun(Painter& painter, const TextStyle& style, const Run& run) {
    const FontFace& face = *style.face;
    const FontMetrics& m = face.Metrics();
    if (style.opaque) FillTextSpace(painter, face, run, 0, run.width, -m.ascent, m.descent, style.background);
    // Text measures by its advances, but as Win32 draws a stretch of text
    // at once, each glyph follows the one before by the glyphs' own
    // metrics; a stretch starts again after a tab and where the caller
    // placed the glyphs.
    const TextCell* previous = nullptr;
    int drawnX = 0;
    for (const TextCell& cell : *run.cells) {
        bool follows = previous && !run.placed && !previous->hidden && cell.x == previous->x + previous->advance;
        drawnX = follows ? drawnX + face.DrawnAdvance(previous->c) : cell.x;
        previous = &cell;
        if (cell.hidden) continue;
        const Glyph& g = face.GlyphOf(cell.c);
        if (g.width > 0 && g.height > 0) {
            int px = Held(std::round(run.x + drawnX * face.DirX()));
            int py = Held(std::round(run.y + drawnX * face.DirY()));
            painter.Blend(px + g.left, py + g.top, {g.coverage.data(), g.width, g.height, g.width}, style.color);
        }
        if (cell.underlined)
            FillTextSpace(painter, face, run, drawnX, drawnX + face.DrawnAdvance(cell.c), m.underlinePosition,
                          m.underlinePosition + m.underlineThickness, style.color);
    }
    if (style.lf->lfUnderline)
        FillTextSpace(painter, face, run, 0, run.width, m.underlinePosition,
                      m.underlinePosition + m.underlineThickness, style.color);
    if (style.lf->lfStrikeOut)
        FillTextSpace(painter, face, run, 0, run.width, -m.strikeoutPosition,
                      -m.strikeoutPosition + m.underlineThickness, style.color);
}

TextStyle StyleOf(const Dc& dc) {
    return {&dc.state.font->Face(), &dc.state.font->lf, dc.state.textColor, dc.state.bkMode == OPAQUE,
            dc.state.bkColor};
}

// The painter narrowed to a logical rectangle.
Painter Clipped(const Dc& dc, const RECT& rc) {
    Painter full = dc.MakePainter();
    // Visible returns surface coordinates, as the constructor expects, already cut to the DC's
    // clip, so rc can only narrow it.
    return Painter(full.Surface(), full.Offset(), full.Visible(rc));
}

int Length(LPCSTR text, int count) {
    if (!text) return 0;
    // A negative count means the text is null-terminated.
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Places text that has no line breaks of its own: every byte is a glyph.
TextLine PlainLine(const FontFace& face, LPCSTR text, int count, const INT* dx) {
    TextLine line;
    line.placed = dx != nullptr;
    line.cells.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TextCell cell;
        cell.c = static_cast<unsigned char>(text[i]);
        cell.x = line.width;
        cell.advance = dx ? dx[i] : face.Advance(cell.c);
        line.width += cell.advance;
        line.cells.push_back(cell);
    }
    return line;
}

void DrawAligned(Dc& dc, Painter& painter, int x, int y, const TextLine& line) {
    TextStyle style = StyleOf(dc);
    const FontFace& face = *style.face;
    UINT align = dc.state.textAlign;
    int u = 0, v = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        u = -line.width / 2;
    else if (align & TA_RIGHT)
        u = -line.width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        v = 0;
    else if (align & TA_BOTTOM)
        v = -face.Metrics().descent;
    else
        v = face.Metrics().ascent;
    Run run;
    run.x = x + u * face.DirX() - v * face.DirY();
    run.y = y + u * face.DirY() + v * face.DirX();
    run.cells = &line.cells;
    run.width = line.width;
    run.placed = line.placed;
    DrawRun(painter, style, run);
}

bool TextOutAt(Dc& dc, int x, int y, const TextLine& line, const RECT* clip) {
    // With TA_UPDATECP the current position replaces x and y, and afterwards moves by the line's
    // width along the text direction, whatever the alignment.
    bool updateCp = dc.state.textAlign & TA_UPDATECP;
    if (updateCp) {
        x = dc.state.position.x;
        y = dc.state.position.y;
    }
    Painter painter = clip ? Clipped(dc, *clip) : dc.MakePainter();
    DrawAligned(dc, painter, x, y, line);
    if (updateCp) {
        const FontFace& face = dc.state.font->Face();
        dc.state.position.x = Saturated(dc.state.position.x + std::llround(line.width * face.DirX()));
        dc.state.position.y = Saturated(dc.state.position.y + std::llround(line.width * face.DirY()));
    }
    return true;
}

}  // namespace

int DrawTextA(HDC handle, LPCSTR text, int count, LPRECT rc, UINT format) {
    Dc* dc = FindDc(handle);
    // Of the negative counts only -1 is accepted, and null text only together with a count of 0.
    if (!dc || !rc || count < -1 || (!text && count != 0)) return 0;
    int length = Length(text, count);
    const FontFace& face = dc->state.font->Face();
    const FontMetrics& m = face.Metrics();
    TextLayoutInput input;
    input.text = std::string_view(text ? text : "", static_cast<std::size_t>(length));
    input.format = format;
    long long rcWidth = static_cast<long long>(rc->right) - rc->left;
    long long rcHeight = static_cast<long long>(rc->bottom) - rc->top;
    input.maxWidth = Held(rcWidth);
    input.advances = &face.Advances();
    input.tabWidth = 8 * m.aveCharWidth;
    std::vector<TextLine> lines = LayoutText(input);

    int lineHeight = m.height;
    int height = static_cast<int>(lines.size()) * lineHeight;
    int widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    // Measuring changes only right and bottom and returns before the surface is looked at, so it
    // also works on a DC that has none.
    if (format & DT_CALCRECT) {
        rc->right = Saturated(static_cast<long long>(rc->left) + widest);
        rc->bottom = Saturated(static_cast<long long>(rc->top) + height);
        return height;
    }
    if (lines.empty()) return 0;
    long long top = rc->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only. In a rectangle 20 high, a line of 16
        // starts at 2 when centred and at 4 when bottom-aligned; a line taller than the rectangle
        // starts above it.
        if (format & DT_VCENTER)
            top = rc->top + (rcHeight - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = static_cast<long long>(rc->bottom) - lineHeight;
    }
    if (!dc->Surface()) return height;
    Painter painter = (format & DT_NOCLIP) ? dc->MakePainter() : Clipped(*dc, *rc);
    TextStyle style = StyleOf(*dc);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        long long x = rc->left;
        // For a line wider than the rectangle the difference is negative, and the text sticks out
        // about equally on both sides.
        if (format & DT_CENTER)
            x = rc->left + (rcWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = static_cast<long long>(rc->right) - line.width;
        long long lineTop = top + static_cast<long long>(i) * lineHeight;
        Run run;
        // Layout yields the top left of the line, but a run starts on the baseline, so the pen
        // goes down by the ascent, perpendicular to the text direction.
        run.x = Held(x) + m.ascent * -face.DirY();
        run.y = Held(lineTop) + m.ascent * face.DirX();
        run.cells = &line.cells;
        run.width = line.width;
        DrawRun(painter, style, run);
    }
    bool moved = (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE);
    // For a moved line the result is the distance from the rectangle's top to the text's bottom: 2
    // + 16 = 18 in the centred case above.
    return moved ? Held(top - rc->top + height) : height;
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int count) {
    Dc* dc = FindDc(handle);
    if (!dc || count < 0 || (!text && count > 0)) return FALSE;
    if (!dc->Surface()) return FALSE;
    TextLine line = PlainLine(dc->state.font->Face(), text, count, nullptr);
    return TextOutAt(*dc, x, y, line, nullptr) ? TRUE : FALSE;
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count, const INT* dx) {
    Dc* dc = FindDc(handle);
    // The count is unsigned here but becomes an int for PlainLine, hence the upper limit.
    if (!dc || !dc->Surface() || (!text && count > 0) || count > 0x7FFFFFFF) return FALSE;
    if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rc) return FALSE;
    // The rectangle is filled before the text, and also when there is none, so an empty string
    // with ETO_OPAQUE acts as a plain fill in the background colour.
    if (options & ETO_OPAQUE) {
        Painter painter = dc->MakePainter();
        painter.FillRect(*rc, dc->state.bkColor);
    }
    if (count == 0) return TRUE;
    TextLine line = PlainLine(dc->state.font->Face(), text, static_cast<int>(count), dx);
    return TextOutAt(*dc, x, y, line, (options & ETO_CLIPPED) ? rc : nullptr) ? TRUE : FALSE;
}
