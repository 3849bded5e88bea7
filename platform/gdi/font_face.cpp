#include "platform/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Cell height of a font that asks for none.
constexpr int kDefaultCellHeight = 16;
// Slant of a synthetic oblique, as a shear of x by y.
constexpr double kObliqueShear = 0.2;
// Light hinting keeps horizontal positions exactly as the advances say.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Neither the FreeType library nor fontconfig are torn down: faces cached
// in statics may outlive any order of destruction at exit.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) created = nullptr;
        FcInit();
        return created;
    }();
    return library;
}

struct Match {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool oblique = false;
};

bool Resolve(const LOGFONTA& lf, Match& match) {
    FcPattern* pattern = FcPatternCreate();
    std::string family(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return false;
    FcChar8* file = nullptr;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        match.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
        FcBool embolden = FcFalse;
        // Fontconfig's own rules decide when a bold request needs synthesis.
        if (FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) match.embolden = embolden;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(found, FC_SLANT, 0, &slant);
        match.oblique = lf.lfItalic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return ok;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    std::array<FT_UInt, 256> glyphIndex{};
    int boldStrength = 0;  // 26.6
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

    auto impl = std::make_unique<Impl>();
    Match match;
    if (Library() && Resolve(lf, match)) {
        if (FT_New_Face(Library(), match.file.c_str(), match.index, &impl->face) != 0) impl->face = nullptr;
    }
    if (impl->face && !FT_IS_SCALABLE(impl->face)) {
        FT_Done_Face(impl->face);
        impl->face = nullptr;
    }
    std::shared_ptr<FontFace> made(new FontFace(std::move(impl)));
    FontFace& f = *made;
    FT_Face face = f.impl_->face;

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
    double ppem = lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight)
                                  : (lf.lfHeight > 0 ? lf.lfHeight : kDefaultCellHeight) * upem / (winAscent + winDescent);
    int ppemY = Round(std::clamp(ppem, 1.0, kLargest));
    int ppemX = ppemY;
    if (lf.lfWidth > 0) ppemX = Round(std::clamp(lf.lfWidth * upem / avgWidth, 1.0, 2 * kLargest));

    FontMetrics& m = f.metrics_;
    m.ascent = Round(winAscent * ppemY / upem);
    m.descent = Round(winDescent * ppemY / upem);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - ppemY);
    double external = lineGap - ((winAscent + winDescent) - (hheaAscent + hheaDescent));
    m.externalLeading = std::max(0, Round(external * ppemY / upem));
    m.aveCharWidth = std::max(1, Round(avgWidth * ppemX / upem));
    m.maxCharWidth = face ? Round(face->max_advance_width * ppemX / upem) : ppemX;
    m.underlinePosition = face ? std::max(1, Round(-face->underline_position * ppemY / upem)) : 1;
    m.underlineThickness = face ? std::max(1, Round(face->underline_thickness * ppemY / upem)) : 1;
    m.strikeoutPosition = Round(strikeout * ppemY / upem);
    m.weight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;

    int boldExtra = match.embolden ? std::max(1, Round(ppemY / 24.0)) : 0;
    f.impl_->boldStrength = boldExtra * 64;

    double angle = (lf.lfEscapement % 3600) / 10.0 * kPi / 180.0;
    f.rotated_ = lf.lfEscapement % 3600 != 0;
    f.dirX_ = f.rotated_ ? std::cos(angle) : 1.0;
    f.dirY_ = f.rotated_ ? -std::sin(angle) : 0.0;

    if (face) {
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
        double shear = match.oblique ? kObliqueShear : 0.0;
        double c = f.rotated_ ? std::cos(angle) : 1.0, s = f.rotated_ ? std::sin(angle) : 0.0;
        // Rotation after shear, in FreeType's y-up space.
        FT_Matrix matrix;
        matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
        matrix.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536.0));
        matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
        matrix.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536.0));
        FT_Set_Transform(face, &matrix, nullptr);
    }
    for (int c = 0; c < 256; ++c) {
        char32_t u = UnicodeOf(static_cast<unsigned char>(c));
        FT_UInt index = face && u ? FT_Get_Char_Index(face, u) : 0;
        f.impl_->glyphIndex[c] = index;
        FT_Fixed units = 0;
        if (face && FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) == 0)
            f.advances_[c] = Round(units * ppemX / upem) + boldExtra;
        else
            f.advances_[c] = std::max(1, ppemX / 2);
    }

    if (cache->size() >= 64) {
        for (auto it = cache->begin(); it != cache->end();)
            it = it->second.use_count() == 1 ? cache->erase(it) : std::next(it);
    }
    cache->emplace(key, made);
    return made;
}

const Glyph& FontFace::GlyphOf(unsigned char c) const {
    std::lock_guard<std::mutex> guard(glyphLock_);
    if (glyphs_[c]) return *glyphs_[c];
    auto made = std::make_unique<Glyph>();
    FT_Face face = impl_->face;
    if (face && FT_Load_Glyph(face, impl_->glyphIndex[c], kLoadFlags) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && impl_->boldStrength > 0)
            FT_Outline_Embolden(&slot->outline, impl_->boldStrength);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const FT_Bitmap& b = slot->bitmap;
            made->width = static_cast<int>(b.width);
            made->height = static_cast<int>(b.rows);
            made->left = slot->bitmap_left;
            made->top = -slot->bitmap_top;
            made->coverage.resize(static_cast<std::size_t>(made->width) * made->height);
            for (int y = 0; y < made->height; ++y) {
                const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
                std::memcpy(made->coverage.data() + static_cast<std::size_t>(y) * made->width, row,
                            static_cast<std::size_t>(made->width));
            }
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
