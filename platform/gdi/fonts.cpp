// Logical fonts and their measurements.
#include <cstring>

#include "platform/gdi/dc_internal.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"

using namespace gdi;

namespace gdi {

// The first call realises the face and later calls reuse it, which is why a const method can fill
// realised, a mutable member. The reference stays good as long as the Font does, since the Font
// holds a share of the face.
const FontFace& Font::Face() const {
    if (!realised) realised = FontFace::Realise(lf);
    return *realised;
}

}  // namespace gdi

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    LOGFONTA copy = *lf;
    // A caller may fill the whole name array without a terminator. Ending the copy here lets later
    // code read it as a C string and leaves the caller's structure untouched.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(Register(std::make_unique<Font>(copy)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // Zeroing first gives a null faceName an empty name, and keeps a terminator after a name cut
    // to LF_FACESIZE - 1 characters.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC handle, LPTEXTMETRICA tm) {
    Dc* dc = FindDc(handle);
    if (!dc || !tm) return FALSE;
    const LOGFONTA& lf = dc->state.font->lf;
    // Sizes and weight come from the realised face, while italic, underline, strike-out and
    // character set are reported as the logical font asked for them.
    const FontMetrics& m = dc->state.font->Face().Metrics();
    *tm = TEXTMETRICA{};
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size) {
    Dc* dc = FindDc(handle);
    if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
    const FontFace& face = dc->state.font->Face();
    LONG width = 0;
    // The width is a plain sum of advances, with no kerning between pairs. The cast keeps bytes
    // from 0x80 up from turning negative where char is signed.
    for (int i = 0; i < count; ++i) width += face.Advance(static_cast<unsigned char>(text[i]));
    *size = {width, face.Metrics().height};
    return TRUE;
}

int GetTextFaceA(HDC handle, int size, LPSTR name) {
    Dc* dc = FindDc(handle);
    if (!dc) return 0;
    const char* face = dc->state.font->lf.lfFaceName;
    int length = static_cast<int>(strnlen(face, LF_FACESIZE));
    // A null name asks for the room needed, terminator included, whatever size says: "Arial" gives
    // 6. With a 4-byte buffer the same name is cut to "Ari" and the result is 3, terminator not
    // counted.
    if (!name) return length + 1;
    if (size <= 0) return 0;
    int copied = length < size - 1 ? length : size - 1;
    std::memcpy(name, face, static_cast<std::size_t>(copied));
    name[copied] = '\0';
    return copied;
}
