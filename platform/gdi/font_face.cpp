#include "platform/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/gdi/font_match.h"

namespace gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Cell height of a font that asks for none.
constexpr int kDefaultCellHeight = 16;
// Slant of a synthetic oblique, as a shear of x by y.
constexpr double kObliqueShear = 0.2;
// Light hinting keeps horizontal positions exactly as the advances say.
constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
constexpr FT_Int32 kStrikeLoadFlags = FT_LOAD_DEFAULT;

// The FreeType library is never torn down: faces cached in statics may
// outlive any order of destruction at exit.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) created = nullptr;
        return created;
    }();
    return library;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

struct MappedFile {
    const FT_Byte* data = nullptr;
    FT_Long size = 0;
};

// Each size of a face is a face of its own to FreeType, which would map the
// file again for each; one mapping per file keeps its pages resident once
// (the dialogs use Tahoma at three sizes). Mappings last as long as the
// process, as the faces cached in statics do.
MappedFile MapFontFile(const std::string& path) {
    static std::mutex lock;
    static auto* files = new std::map<std::string, MappedFile>();
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = files->find(path); found != files->end()) return found->second;
    MappedFile mapped;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0) {
        void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) mapped = {static_cast<const FT_Byte*>(data), static_cast<FT_Long>(info.st_size)};
    }
    if (fd >= 0) close(fd);
    if (mapped.data) (*files)[path] = mapped;
    return mapped;
}

FT_Face OpenFace(const std::optional<FaceMatch>& match) {
    if (!match) return nullptr;
    MappedFile file = MapFontFile(match->file);
    FT_Face face = nullptr;
    if (!file.data || FT_New_Memory_Face(Library(), file.data, file.size, match->index, &face) != 0) face = nullptr;
    return face;
}

// The strike of a bitmap-only face that serves lf, or -1. These strikes
// were made from raster faces that Windows sizes by character height (the
// cell less its internal leading), which in them is the ascent: 8 points
// at 96 DPI, 11 pixels, is the strike with a 13-pixel cell. Only upright
// text at a size a strike has exactly; other sizes go to outlines.
int BitmapStrike(FT_Face face, const LOGFONTA& lf, bool transformed) {
    if (transformed || lf.lfWidth > 0) return -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (FT_Select_Size(face, i) != 0) continue;
        int ascent = Round(face->size->metrics.ascender / 64.0);
        int cell = ascent + Round(-face->size->metrics.descender / 64.0);
        bool fits = lf.lfHeight < 0 ? ascent == -static_cast<long long>(lf.lfHeight)
                                    : cell == (lf.lfHeight > 0 ? static_cast<int>(lf.lfHeight) : kDefaultCellHeight);
        if (fits) return i;
    }
    return -1;
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kLetterCount = sizeof kLetters - 1;

// Pixels the letters take, drawn with these load flags at the face's size.
int LetterWidths(FT_Face face, FT_Int32 flags) {
    int total = 0;
    for (const char* c = kLetters; *c; ++c) {
        FT_Fixed advance = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(*c)), flags, &advance);
        total += Round(advance / 65536.0);
    }
    return total;
}

// Whether an outline face is drawn at its set size from an embedded strike:
// when one has exactly the size, nothing transforms the glyphs, and the
// strike is the face's own. fonts-wine's bold Tahoma carries the regular
// face's 13, 15 and 16 pixel strikes; a strike whose letters run more than
// half a pixel each from the outlines' widths is not drawn.
bool DrawsFromStrike(FT_Face face, int ppemX, int ppemY, bool transformed) {
    if (transformed) return false;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& size = face->available_sizes[i];
        if (Round(size.x_ppem / 64.0) != ppemX || Round(size.y_ppem / 64.0) != ppemY) continue;
        int drift = LetterWidths(face, kStrikeLoadFlags) - LetterWidths(face, kOutlineLoadFlags);
        return std::abs(drift) * 2 <= kLetterCount;
    }
    return false;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    std::array<FT_UInt, 256> glyphIndex{};
    FT_Int32 loadFlags = kOutlineLoadFlags;
    int outlineBold = 0;  // 26.6 pixels added to outlines
    int overstrike = 0;   // pixels a bold strike glyph is drawn again to the right
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

char32_t UnicodeOf(unsigned char c) {
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (c < 0x20 || c == 0x7F) return 0;
    if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
    return c;
}

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Realise(const LOGFONTA& lf) {
    static std::mutex lock;
    static auto* cache = new std::map<std::string, std::shared_ptr<const FontFace>>();
    std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
    key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    // Underline and strike-out are drawn separately and do not change the face.
    key[offsetof(LOGFONTA, lfUnderline)] = 0;
    key[offsetof(LOGFONTA, lfStrikeOut)] = 0;
    key[offsetof(LOGFONTA, lfOrientation)] = 0;
    std::lock_guard<std::mutex> guard(lock);
    if (auto found = cache->find(key); found != cache->end()) return found->second;

    bool rotated = lf.lfEscapement % 3600 != 0;
    std::optional<FaceMatch> match = Library() ? MatchFace(lf, FaceShape::Any) : std::nullopt;
    FT_Face face = OpenFace(match);
    int strike = -1;
    if (face && !FT_IS_SCALABLE(face)) {
        strike = BitmapStrike(face, lf, rotated || match->oblique);
        if (strike < 0) {
            FT_Done_Face(face);
            match = MatchFace(lf, FaceShape::Outline);
            face = OpenFace(match);
            if (face && !FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                face = nullptr;
            }
        }
    }
    auto impl = std::make_unique<Impl>();
    impl->face = face;
    std::shared_ptr<FontFace> made(new FontFace(std::move(impl)));
    FontFace& f = *made;
    if (face) {
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        for (int c = 0; c < 256; ++c) {
            char32_t u = UnicodeOf(static_cast<unsigned char>(c));
            f.impl_->glyphIndex[c] = u ? FT_Get_Char_Index(face, u) : 0;
        }
    }
    double angle = (lf.lfEscapement % 3600) / 10.0 * kPi / 180.0;
    f.rotated_ = rotated;
    f.dirX_ = rotated ? std::cos(angle) : 1.0;
    f.dirY_ = rotated ? -std::sin(angle) : 0.0;
    bool embolden = match && match->embolden;
    if (strike >= 0)
        f.SizeFromStrike(strike, embolden);
    else
        f.SizeFromOutline(lf, embolden, face && match->oblique, angle);
    f.metrics_.weight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;

    if (cache->size() >= 64) {
        for (auto it = cache->begin(); it != cache->end();)
            it = it->second.use_count() == 1 ? cache->erase(it) : std::next(it);
    }
    cache->emplace(key, made);
    return made;
}

void FontFace::SizeFromStrike(int strike, bool embolden) {
    FT_Face face = impl_->face;
    FT_Select_Size(face, strike);
    const FT_Size_Metrics& size = face->size->metrics;
    FontMetrics& m = metrics_;
    m.ascent = Round(size.ascender / 64.0);
    m.descent = Round(-size.descender / 64.0);
    m.height = m.ascent + m.descent;
    // The character height is the ascent (see BitmapStrike).
    m.internalLeading = m.height - m.ascent;
    m.externalLeading = 0;
    m.underlinePosition = 1;
    m.underlineThickness = 1;
    m.strikeoutPosition = m.ascent / 3;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && face->units_per_EM > 0)
        m.strikeoutPosition = Round(os2->yStrikeoutPosition * (size.y_ppem / double(face->units_per_EM)));
    impl_->loadFlags = kStrikeLoadFlags;
    // Windows draws a bold raster face as its glyphs drawn twice, a pixel apart.
    impl_->overstrike = embolden ? 1 : 0;
    MeasureStrikeAdvances();
    // The strikes carry no average width; their "x" gives the 8-point
    // raster face's 5 pixels.
    m.aveCharWidth = advances_['x'];
    m.maxCharWidth = *std::max_element(advances_.begin(), advances_.end());
}

void FontFace::SizeFromOutline(const LOGFONTA& lf, bool embolden, bool oblique, double angle) {
    FT_Face face = impl_->face;
    double upem = face ? face->units_per_EM : 2048.0;
    double winAscent = upem * 0.93, winDescent = upem * 0.24, lineGap = 0, avgWidth = upem * 0.5;
    double hheaAscent = winAscent, hheaDescent = winDescent;
    double strikeout = upem * 0.26;
    if (face) {
        hheaAscent = face->ascender;
        hheaDescent = -face->descender;
        lineGap = face->height - (face->ascender - face->descender);
        winAscent = hheaAscent;
        winDescent = hheaDescent;
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
            if (os2->usWinAscent + os2->usWinDescent > 0) {
                winAscent = os2->usWinAscent;
                winDescent = os2->usWinDescent;
            }
            if (os2->xAvgCharWidth > 0) avgWidth = os2->xAvgCharWidth;
            strikeout = os2->yStrikeoutPosition;
        }
    }
    // Sizes beyond any screen are held at 2000 pixels.
    constexpr double kLargest = 2000;
    auto cellAt = [&](int ppem) { return Round(winAscent * ppem / upem) + Round(winDescent * ppem / upem); };
    double cell = lf.lfHeight > 0 ? lf.lfHeight : kDefaultCellHeight;
    double ppem = lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight) : cell * upem / (winAscent + winDescent);
    int ppemY = Round(std::clamp(ppem, 1.0, kLargest));
    // A cell height asked for is the largest the font may have, as Windows maps it.
    while (lf.lfHeight >= 0 && ppemY > 1 && cellAt(ppemY) > cell) --ppemY;
    int ppemX = ppemY;
    if (lf.lfWidth > 0) ppemX = Round(std::clamp(lf.lfWidth * upem / avgWidth, 1.0, 2 * kLargest));

    FontMetrics& m = metrics_;
    m.ascent = Round(winAscent * ppemY / upem);
    m.descent = Round(winDescent * ppemY / upem);
    m.height = cellAt(ppemY);
    m.internalLeading = std::max(0, m.height - ppemY);
    double external = lineGap - ((winAscent + winDescent) - (hheaAscent + hheaDescent));
    m.externalLeading = std::max(0, Round(external * ppemY / upem));
    m.aveCharWidth = std::max(1, Round(avgWidth * ppemX / upem));
    m.maxCharWidth = face ? Round(face->max_advance_width * ppemX / upem) : ppemX;
    m.underlinePosition = face ? std::max(1, Round(-face->underline_position * ppemY / upem)) : 1;
    m.underlineThickness = face ? std::max(1, Round(face->underline_thickness * ppemY / upem)) : 1;
    m.strikeoutPosition = Round(strikeout * ppemY / upem);

    int boldExtra = embolden ? std::max(1, Round(ppemY / 24.0)) : 0;
    if (!face) {
        advances_.fill(std::max(1, ppemX / 2));
        return;
    }
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
    double shear = oblique ? kObliqueShear : 0.0;
    double c = rotated_ ? std::cos(angle) : 1.0, s = rotated_ ? std::sin(angle) : 0.0;
    // Rotation after shear, in FreeType's y-up space.
    FT_Matrix matrix;
    matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    matrix.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536.0));
    matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
    matrix.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536.0));
    FT_Set_Transform(face, &matrix, nullptr);
    if (DrawsFromStrike(face, ppemX, ppemY, rotated_ || oblique)) {
        impl_->loadFlags = kStrikeLoadFlags;
        impl_->overstrike = embolden ? 1 : 0;
        MeasureStrikeAdvances();
        return;
    }
    impl_->outlineBold = boldExtra * 64;
    for (int ch = 0; ch < 256; ++ch) {
        FT_Fixed units = 0;
        if (FT_Get_Advance(face, impl_->glyphIndex[ch], FT_LOAD_NO_SCALE, &units) == 0)
            advances_[ch] = Round(units * ppemX / upem) + boldExtra;
        else
            advances_[ch] = std::max(1, ppemX / 2);
    }
}

// Strike glyphs advance by their own metrics, not by the scaled outlines'.
void FontFace::MeasureStrikeAdvances() {
    for (int ch = 0; ch < 256; ++ch) {
        FT_Fixed advance = 0;
        FT_Get_Advance(impl_->face, impl_->glyphIndex[ch], kStrikeLoadFlags, &advance);
        advances_[ch] = std::max(1, Round(advance / 65536.0)) + impl_->overstrike;
    }
}

namespace {

// Strikes are one bit a pixel, or grey levels.
bool CopyCoverage(const FT_Bitmap& b, Glyph& out) {
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::uint8_t* to = out.coverage.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x)
            to[x] = b.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] : ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
    }
    return true;
}

void Overstrike(Glyph& g, int pixels) {
    if (pixels <= 0 || g.width == 0) return;
    int width = g.width + pixels;
    std::vector<std::uint8_t> wider(static_cast<std::size_t>(width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t& to = wider[static_cast<std::size_t>(y) * width + x];
            for (int k = 0; k <= pixels; ++k) {
                int from = x - k;
                if (from >= 0 && from < g.width) to = std::max(to, g.coverage[static_cast<std::size_t>(y) * g.width + from]);
            }
        }
    }
    g.coverage = std::move(wider);
    g.width = width;
}

}  // namespace

const Glyph& FontFace::GlyphOf(unsigned char c) const {
    std::lock_guard<std::mutex> guard(glyphLock_);
    if (glyphs_[c]) return *glyphs_[c];
    auto made = std::make_unique<Glyph>();
    FT_Face face = impl_->face;
    if (face && FT_Load_Glyph(face, impl_->glyphIndex[c], impl_->loadFlags) == 0) {
        FT_GlyphSlot slot = face->glyph;
        bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
        if (outline && impl_->outlineBold > 0) FT_Outline_Embolden(&slot->outline, impl_->outlineBold);
        if ((!outline || FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) && CopyCoverage(slot->bitmap, *made)) {
            made->left = slot->bitmap_left;
            made->top = -slot->bitmap_top;
            if (!outline) Overstrike(*made, impl_->overstrike);
        }
    }
    glyphs_[c] = std::move(made);
    return *glyphs_[c];
}

}  // namespace gdi

#if defined(__SANITIZE_ADDRESS__)
#define FB_GDI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FB_GDI_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(FB_GDI_ADDRESS_SANITIZER)
// Fontconfig loses a few hundred bytes in FcInit itself, in every program
// that uses it; sanitized builds of ours must not fail on that.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
