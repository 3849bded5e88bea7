// Which font file a logical font is drawn with. "MS Sans Serif" and "Tahoma"
// come from Debian's fonts-wine, made to the Windows metrics the dialog
// templates were laid out for; every other name goes to the desktop's
// fontconfig, as the machine's own rules choose.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/font.h"

namespace gdi {

struct FaceMatch {
    std::string file;
    int index = 0;
    bool embolden = false;  // bold asked of a face that has no bold
    bool oblique = false;   // italic asked of a face that has no italic
};

enum class FaceShape { Any, Outline };

// Outline asks for a face that scales: for a bitmap-only face at a size it
// has no strike for, the nearest face of ours that has outlines.
std::optional<FaceMatch> MatchFace(const LOGFONTA& lf, FaceShape shape);

}  // namespace gdi
