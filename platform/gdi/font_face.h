// A logical font realised: the face font_match chose, opened with FreeType
// at its pixel size, with its metrics and a cache of rendered glyphs. A
// size that has a bitmap strike is drawn from it; outlines are rendered
// with fixed flags, whatever the machine's fontconfig rendering settings
// say: black and white where the font's grid-fitting table asks for no
// grey levels (as Win32's standard smoothing does), else light hinting in
// grey.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/font.h"

namespace gdi {

struct Glyph {
    std::vector<std::uint8_t> coverage;
    int width = 0;
    int height = 0;
    // Top-left of the coverage relative to the pen on the baseline (y down).
    int left = 0;
    int top = 0;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePosition = 0;  // below the baseline
    int underlineThickness = 1;
    int strikeoutPosition = 0;  // above the baseline
    int weight = 400;
};

class FontFace {
public:
    // Never fails: without any usable face, text has metrics but no glyphs.
    static std::shared_ptr<const FontFace> Realise(const LOGFONTA& lf);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& Metrics() const { return metrics_; }
    // Pixels the character byte takes when text is measured, and the pen
    // moves after it: Win32 measures outline faces by their grid-fitted
    // outlines, even where it draws from a strike.
    int Advance(unsigned char c) const { return advances_[c]; }
    const std::array<int, 256>& Advances() const { return advances_; }
    // Pixels from the glyph to the next one in a run drawn at once: the
    // glyphs' own metrics, as drawn.
    int DrawnAdvance(unsigned char c) const { return drawAdvances_[c]; }
    // Rendered along the font's escapement; cached.
    const Glyph& GlyphOf(unsigned char c) const;
    // Escapement as a unit vector along the baseline, y down.
    double DirX() const { return dirX_; }
    double DirY() const { return dirY_; }
    bool Rotated() const { return rotated_; }

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    void SizeFromStrike(int strike, bool embolden);
    void SizeFromOutline(const LOGFONTA& lf, bool embolden, bool oblique, double angle);
    void MeasureDrawnAdvances();

    std::unique_ptr<Impl> impl_;
    FontMetrics metrics_;
    std::array<int, 256> advances_{};
    std::array<int, 256> drawAdvances_{};
    double dirX_ = 1.0, dirY_ = 0.0;
    bool rotated_ = false;
    mutable std::mutex glyphLock_;
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The Unicode character a Windows-1252 byte stands for; 0 for control and
// undefined bytes (they are drawn as the face's replacement glyph).
char32_t UnicodeOf(unsigned char c);

}  // namespace gdi
