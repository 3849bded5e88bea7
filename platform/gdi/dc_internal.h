// The object behind an HDC: the selected objects, the drawing state, the
// saved states, and where its pixels go.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdi/objects_internal.h"
#include "platform/gdi/painter.h"

namespace gdi {

struct DcState {
    Bitmap* bitmap = nullptr;  // memory DCs only
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    UINT textAlign = 0;
    POINT viewport{0, 0};
    std::optional<RECT> userClip;  // target coordinates
    POINT position{0, 0};
};

struct Dc : Object {
    enum class Type { Memory, Target, Screen };

    explicit Dc(Type t);
    ~Dc() override;

    // The bitmap drawn into: the selected one, or the target's.
    Bitmap* Surface() const { return type == Type::Memory ? state.bitmap : target; }
    bool DrawsMono() const { return Surface() && Surface()->isMono; }
    // Where logical (0,0) lands on the surface.
    Origin Offset() const {
        return {static_cast<long long>(origin.x) + state.viewport.x, static_cast<long long>(origin.y) + state.viewport.y};
    }
    // In surface coordinates; may be empty.
    RECT Clip() const;
    Painter MakePainter() const { return Painter(*Surface(), Offset(), Clip()); }

    // Keeps the selection counts of the objects in s right.
    static void Hold(const DcState& s);
    static void Release(const DcState& s);

    const Type type;
    DcState state;
    std::vector<DcState> saved;
    Bitmap* target = nullptr;  // target and screen DCs
    POINT origin{0, 0};
    RECT baseClip{0, 0, 0, 0};  // target and screen DCs, surface coordinates
    std::unique_ptr<Bitmap> screenSurface;
};

inline Dc* FindDc(const void* h) { return FindAs<Dc>(h, Kind::Dc); }

// The stock objects a fresh DC starts with.
Pen* DefaultPen();
Brush* DefaultBrush();
Font* DefaultFont();
Bitmap* DefaultBitmap();

}  // namespace gdi
