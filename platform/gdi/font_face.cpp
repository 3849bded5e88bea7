#include "platform/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GASP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fcntl.h>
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
// Sizes the font's grid-fitting table keeps black and white.
constexpr FT_Int32 kMonoLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
constexpr FT_Int32 kStrikeLoadFlags = FT_LOAD_DEFAULT;
// Win32 measures an outline face by its grid-fitted outlines at the size,
// even where it draws the glyphs from a strike: fonts-wine's Tahoma 8
// measures 330 pixels for its 52 letters while its strike draws them in 309.
constexpr FT_Int32 kMeasureLoadFlags = FT_LOAD_NO_BITMAP;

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

// A face reads its file through a stream of its own rather than a
// mapping: FreeType copies the few tables it keeps (character map, glyph
// locations, strike index) and reads each glyph as it is drawn, where a
// mapping, faulted in around every glyph, kept all of both Tahoma files
// resident. The stream keeps the last block read, as FreeType reads
// metrics a few bytes at a time.
struct FileStream {
    static constexpr std::size_t kBlock = 4096;
    FT_StreamRec rec{};
    int fd = -1;
    unsigned long blockStart = 0;
    unsigned long blockSize = 0;
    unsigned char block[kBlock];
};

unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
    if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: 0 is success
    if (offset >= file->blockStart && offset + count <= file->blockStart + file->blockSize) {
        std::memcpy(buffer, file->block + (offset - file->blockStart), count);
        return count;
    }
    if (count <= FileStream::kBlock / 2) {
        unsigned long start = offset / FileStream::kBlock * FileStream::kBlock;
        ssize_t got = pread(file->fd, file->block, FileStream::kBlock, static_cast<off_t>(start));
        file->blockStart = start;
        file->blockSize = got > 0 ? static_cast<unsigned long>(got) : 0;
        if (offset + count <= start + file->blockSize) {
            std::memcpy(buffer, file->block + (offset - start), count);
            return count;
        }
    }
    ssize_t got = pread(file->fd, buffer, count, static_cast<off_t>(offset));
    return got > 0 ? static_cast<unsigned long>(got) : 0;
}

void CloseStream(FT_Stream stream) {
    auto* file = static_cast<FileStream*>(stream->descriptor.pointer);
    close(file->fd);
    delete file;
}

FT_Face OpenFace(const std::optional<FaceMatch>& match) {
    if (!match) return nullptr;
    int fd = open(match->file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info{};
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || info.st_size <= 0) {
        close(fd);
        return nullptr;
    }
    auto* file = new FileStream;
    file->fd = fd;
    file->rec.size = static_cast<unsigned long>(info.st_size);
    file->rec.descriptor.pointer = file;
    file->rec.read = ReadStream;
    file->rec.close = CloseStream;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->rec;
    // FreeType closes the stream when the face goes, or when it fails to open.
    FT_Face face = nullptr;
    if (FT_Open_Face(Library(), &args, match->index, &face) != 0) face = nullptr;
    return face;
}

// The strike of a bitmap-only face that serves lf, or -1. These strikes
// were made from raster faces that Windows sizes by character height (the
// cell less its internal leading), which in them is the ascent: 8 points
// at 96 DPI, 11 pixels, is the strike with a 13-pixel cell. As Windows maps
// a raster face, a size between strikes takes the largest strike below it
// (MS Sans Serif with a 24-pixel cell is drawn from the 20-pixel strike)
// and one below every strike the smallest; upright text only, and sizes
// from twice the largest strike go to outlines (Windows would scale the
// raster face).
int BitmapStrike(FT_Face face, const LOGFONTA& lf, bool transformed) {
    if (transformed || lf.lfWidth > 0) return -1;
    long long wanted = lf.lfHeight < 0   ? -static_cast<long long>(lf.lfHeight)
                       : lf.lfHeight > 0 ? static_cast<long long>(lf.lfHeight)
                                         : kDefaultCellHeight;
    int best = -1, bestSize = 0, largest = 0, smallest = -1, smallestSize = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (FT_Select_Size(face, i) != 0) continue;
        int ascent = Round(face->size->metrics.ascender / 64.0);
        int cell = ascent + Round(-face->size->metrics.descender / 64.0);
        int size = lf.lfHeight < 0 ? ascent : cell;
        largest = std::max(largest, size);
        if (size <= wanted && size > bestSize) {
            best = i;
            bestSize = size;
        }
        if (smallest < 0 || size < smallestSize) {
            smallest = i;
            smallestSize = size;
        }
    }
    if (wanted >= 2LL * largest) return -1;
    return best >= 0 ? best : smallest;
}

// Whether an outline face is drawn at its set size from an embedded strike:
// when one has exactly the size and nothing transforms the glyphs, as Win32
// draws it. fonts-wine's bold Tahoma carries the regular face's 13, 15 and
// 16 pixel strikes, so bold text at those sizes is drawn with regular
// glyphs on both systems.
bool DrawsFromStrike(FT_Face face, int ppemX, int ppemY, bool transformed) {
    if (transformed) return false;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& size = face->available_sizes[i];
        if (Round(size.x_ppem / 64.0) == ppemX && Round(size.y_ppem / 64.0) == ppemY) return true;
    }
    return false;
}

// Whether the font's grid-fitting table asks for grey levels at the size;
// Win32's standard smoothing draws the other sizes black and white.
bool GreyAt(FT_Face face, int ppem) {
    FT_Int gasp = FT_Get_Gasp(face, static_cast<FT_UInt>(ppem));
    return gasp == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY);
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    std::array<FT_UInt, 256> glyphIndex{};
    FT_Int32 loadFlags = kOutlineLoadFlags;
    FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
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
    MeasureDrawnAdvances();
    advances_ = drawAdvances_;
    // The strikes carry no average width; the raster faces they were made
    // from give the mean of their lowercase letters (5, 7 and 8 pixels for
    // the 13, 16 and 20 pixel cells), which sets DrawText's tab stops.
    int lowercase = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c) lowercase += advances_[c];
    m.aveCharWidth = Round(lowercase / 26.0);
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
        drawAdvances_ = advances_;
        return;
    }
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY));
    bool transformed = rotated_ || oblique;
    // Measured before the transform: grid-fitting works on upright outlines.
    for (int ch = 0; ch < 256; ++ch) {
        FT_Fixed advance = 0;
        FT_UInt glyph = impl_->glyphIndex[ch];
        if (transformed ? FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0
                        : FT_Get_Advance(face, glyph, kMeasureLoadFlags, &advance) == 0)
            advances_[ch] = (transformed ? Round(advance * ppemX / upem) : Round(advance / 65536.0)) + boldExtra;
        else
            advances_[ch] = std::max(1, ppemX / 2);
    }
    drawAdvances_ = advances_;
    double shear = oblique ? kObliqueShear : 0.0;
    double c = rotated_ ? std::cos(angle) : 1.0, s = rotated_ ? std::sin(angle) : 0.0;
    // Rotation after shear, in FreeType's y-up space.
    FT_Matrix matrix;
    matrix.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    matrix.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536.0));
    matrix.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
    matrix.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536.0));
    FT_Set_Transform(face, &matrix, nullptr);
    if (DrawsFromStrike(face, ppemX, ppemY, transformed)) {
        impl_->loadFlags = kStrikeLoadFlags;
        impl_->overstrike = embolden ? 1 : 0;
        MeasureDrawnAdvances();
        return;
    }
    impl_->outlineBold = boldExtra * 64;
    if (!transformed && !GreyAt(face, ppemY)) {
        impl_->loadFlags = kMonoLoadFlags;
        impl_->renderMode = FT_RENDER_MODE_MONO;
        MeasureDrawnAdvances();
    }
}

// Glyphs drawn from a strike or black and white advance by their own
// metrics, which may differ from those the text is measured by.
void FontFace::MeasureDrawnAdvances() {
    for (int ch = 0; ch < 256; ++ch) {
        FT_Fixed advance = 0;
        FT_Get_Advance(impl_->face, impl_->glyphIndex[ch], impl_->loadFlags, &advance);
        int extra = impl_->overstrike + impl_->outlineBold / 64;
        drawAdvances_[ch] = std::max(1, Round(advance / 65536.0)) + extra;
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
        if ((!outline || FT_Render_Glyph(slot, impl_->renderMode) == 0) && CopyCoverage(slot->bitmap, *made)) {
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
