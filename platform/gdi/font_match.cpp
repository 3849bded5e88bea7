/*
 * Turns a logical font into a font file and face index, and tells whether slant or weight must be
 * synthesised. A private set of Windows faces is asked first, and the desktop's fontconfig setup
 * only when that set doesn't carry the name. Both routes build their query in Request and read the
 * answer in Describe, but each decides on emboldening its own way. Patterns are owned by the
 * function that obtains them, and a found one must live until its last property has been read.
 */
#include "platform/gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Debian's fonts-wine. Only these files: the package's other faces would
// take names (Courier, System, Symbol) that the desktop's fonts serve.
constexpr const char* kWindowsFaceFiles[] = {
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

// A configuration of their own, without the desktop's rules: those reject
// bitmap-only faces and would alias the names to other families.
FcConfig* WindowsFaces() {
    // Built once on first use and kept for the life of the process. A file that can't be added is
    // passed over, and its family name then falls through to the desktop.
    static FcConfig* config = [] {
        FcConfig* made = FcConfigCreate();
        for (const char* file : kWindowsFaceFiles)
            FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8*>(file));
        return made;
    }();
    return config;
}

// A name that fills all 32 bytes has no terminator, hence the bounded length.
std::string FamilyOf(const LOGFONTA& lf) { return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)); }

// Zero or less means no preference and becomes 400; the cap is the top of the OpenType scale.
int RequestedWeight(const LOGFONTA& lf) { return lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000); }

FcPattern* Request(const LOGFONTA& lf, FaceShape shape) {
    FcPattern* pattern = FcPatternCreate();
    std::string family = FamilyOf(lf);
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(RequestedWeight(lf)));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (shape == FaceShape::Outline) FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    // A font can list several family names, so each is compared until the index runs out.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
    }
    return false;
}

std::optional<FaceMatch> Describe(FcPattern* found, const LOGFONTA& lf) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FaceMatch match;
    match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(found, FC_SLANT, 0, &slant);
    // Slant is synthesised only when italic was asked for and an upright face came back; a face
    // that is already italic or oblique isn't sheared again.
    match.oblique = lf.lfItalic && slant == FC_SLANT_ROMAN;
    return match;
}

// The names fonts-wine serves; nullopt for any other name.
std::optional<FaceMatch> MatchWindowsFace(const LOGFONTA& lf, FaceShape shape) {
    std::string family = FamilyOf(lf);
    if (family.empty()) return std::nullopt;
    // The first query accepts bitmap-only faces, so the name can be recognised whatever shape was
    // asked for.
    FcPattern* named = Request(lf, FaceShape::Any);
    FcDefaultSubstitute(named);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(WindowsFaces(), named, &result);
    FcPatternDestroy(named);
    if (!found) return std::nullopt;
    // Fontconfig returns the nearest font even for an unknown name, so the family must be checked
    // before the result is accepted.
    bool ours = HasFamily(found, family);
    if (ours && shape == FaceShape::Outline) {
        FcPatternDestroy(found);
        FcPattern* scalable = Request(lf, FaceShape::Outline);
        FcDefaultSubstitute(scalable);
        // The name isn't checked again, so a scalable face of another family in the set may stand
        // in for a bitmap-only one.
        found = FcFontMatch(WindowsFaces(), scalable, &result);
        FcPatternDestroy(scalable);
        if (!found) return std::nullopt;
    }
    std::optional<FaceMatch> match = ours ? Describe(found, lf) : std::nullopt;
    if (match) {
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        // A request for 700 answered by a regular face is emboldened; answered by a real bold it
        // is not, and a request for 500 never is.
        match->embolden = RequestedWeight(lf) >= FW_SEMIBOLD && weight < FC_WEIGHT_DEMIBOLD;
    }
    FcPatternDestroy(found);
    return match;
}

// Loading the desktop's configuration is most of a font's set-up time; only
// names other than ours need it.
std::optional<FaceMatch> MatchDesktopFace(const LOGFONTA& lf) {
    FcInit();
    // Outlines are required here even when the caller accepts any shape.
    FcPattern* pattern = Request(lf, FaceShape::Outline);
    // The configured rules go first, as the defaults fill in only what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    std::optional<FaceMatch> match = Describe(found, lf);
    FcBool embolden = FcFalse;
    // Fontconfig's own rules decide when a bold request needs synthesis.
    if (match && FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) match->embolden = embolden;
    FcPatternDestroy(found);
    return match;
}

}  // namespace

std::optional<FaceMatch> MatchFace(const LOGFONTA& lf, FaceShape shape) {
    if (auto windows = MatchWindowsFace(lf, shape)) return windows;
    return MatchDesktopFace(lf);
}

}  // namespace gdi
