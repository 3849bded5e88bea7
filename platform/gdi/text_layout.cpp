/*
 * Turns DrawText's string into lines of positioned cells in three passes. Prefixes are resolved
 * first, then the cells are split at line breaks, and each resulting paragraph is placed as one
 * line or wrapped into several. Positions and widths come only from the caller's advance table and
 * tab width, so no device context is needed.
 */
#include "platform/gdi/text_layout.h"

#include "platform/gdi/text.h"

namespace gdi {
namespace {

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t'; }

std::vector<TextCell> Cells(std::string_view text, bool prefixes) {
    std::vector<TextCell> cells;
    cells.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        TextCell cell;
        cell.c = static_cast<unsigned char>(text[i]);
        if (prefixes && cell.c == '&') {
            // A lone '&' at the very end has nothing to mark and is dropped, so the text "&"
            // leaves no cells but still yields one empty line.
            if (i + 1 == text.size()) break;
            cell.c = static_cast<unsigned char>(text[++i]);
            // "&File" gives an underlined F followed by "ile"; "&&" gives one plain '&'.
            cell.underlined = cell.c != '&';
        }
        cells.push_back(cell);
    }
    return cells;
}

// Splits at "\r\n", "\n" and "\r", or drops them on a single line.
std::vector<std::vector<TextCell>> Paragraphs(std::vector<TextCell> cells, bool singleLine) {
    // Starting with one paragraph keeps empty lines: "a\n" gives "a" and an empty paragraph.
    std::vector<std::vector<TextCell>> paragraphs(1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        unsigned char c = cells[i].c;
        if (c != '\r' && c != '\n') {
            paragraphs.back().push_back(cells[i]);
            continue;
        }
        if (singleLine) continue;
        if (c == '\r' && i + 1 < cells.size() && cells[i + 1].c == '\n') ++i;
        paragraphs.emplace_back();
    }
    return paragraphs;
}

class LineBuilder {
public:
    explicit LineBuilder(const TextLayoutInput& in) : in_(in) {}

    // Places cells[from, to) on a fresh line, positions from 0.
    TextLine Place(const std::vector<TextCell>& cells, std::size_t from, std::size_t to) const {
        TextLine line;
        int x = 0;
        for (std::size_t i = from; i < to; ++i) {
            TextCell cell = cells[i];
            cell.x = x;
            cell.advance = AdvanceAt(cell, x);
            cell.hidden = cell.c == '\t' && (in_.format & DT_EXPANDTABS);
            x += cell.advance;
            line.cells.push_back(cell);
        }
        line.width = x;
        return line;
    }

    int AdvanceAt(const TextCell& cell, int x) const {
        // Advances to the next tab stop: with tabWidth 8, x = 10 gives 6 and x = 16 a full 8.
        // tabWidth must be positive, which LayoutText ensures.
        if (cell.c == '\t' && (in_.format & DT_EXPANDTABS)) return in_.tabWidth - x % in_.tabWidth;
        return (*in_.advances)[cell.c];
    }

    // Greedy wrapping: break after the last space that keeps the line inside
    // the width; a word wider than a whole line breaks between characters.
    void Wrap(const std::vector<TextCell>& cells, std::vector<TextLine>& out) const {
        std::size_t start = 0;
        while (true) {
            std::size_t end = start, breakAfter = std::string_view::npos;
            int x = 0;
            bool overflow = false;
            for (; end < cells.size(); ++end) {
                int w = AdvanceAt(cells[end], x);
                // A space never overflows, since trailing ones are trimmed. Requiring end > start
                // puts at least one cell on each line, so the loop advances even when maxWidth is
                // 0.
                if (!IsSpace(cells[end].c) && x + w > in_.maxWidth && end > start) {
                    overflow = true;
                    break;
                }
                x += w;
                if (IsSpace(cells[end].c)) breakAfter = end + 1;
            }
            if (!overflow) {
                out.push_back(Place(cells, start, Trimmed(cells, start, end)));
                return;
            }
            // With advances of 10 and maxWidth 50, "ab cde" overflows at 'e' and breaks after the
            // space, while "abcdef" breaks before 'f'. If only spaces precede the break, using it
            // would give a blank line, so the word itself is split.
            std::size_t stop = breakAfter != std::string_view::npos && HasWordBefore(cells, start, breakAfter)
                                   ? breakAfter
                                   : end;
            out.push_back(Place(cells, start, Trimmed(cells, start, stop)));
            start = stop;
            while (start < cells.size() && IsSpace(cells[start].c)) ++start;
            if (start == cells.size()) return;
        }
    }

private:
    static std::size_t Trimmed(const std::vector<TextCell>& cells, std::size_t from, std::size_t to) {
        while (to > from && IsSpace(cells[to - 1].c)) --to;
        return to;
    }
    static bool HasWordBefore(const std::vector<TextCell>& cells, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (!IsSpace(cells[i].c)) return true;
        return false;
    }

    const TextLayoutInput& in_;
};

}  // namespace

std::vector<TextLine> LayoutText(const TextLayoutInput& input) {
    std::vector<TextLine> lines;
    if (input.text.empty() || !input.advances) return lines;
    // The builder keeps a reference to this copy, so it must outlive the builder; correcting
    // tabWidth here leaves the caller's input alone.
    TextLayoutInput in = input;
    if (in.tabWidth <= 0) in.tabWidth = 1;
    bool singleLine = in.format & DT_SINGLELINE;
    LineBuilder builder(in);
    for (const auto& paragraph : Paragraphs(Cells(in.text, !(in.format & DT_NOPREFIX)), singleLine)) {
        if ((in.format & DT_WORDBREAK) && !singleLine && !paragraph.empty())
            builder.Wrap(paragraph, lines);
        else
            lines.push_back(builder.Place(paragraph, 0, paragraph.size()));
    }
    return lines;
}

}  // namespace gdi
