// Stock objects, pens and brushes, and the calls common to every object.
#include "platform/gdi/objects.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "platform/gdi/dc_internal.h"

using namespace gdi;

namespace {

// The returned pointer does not own the object; the handle table does. It can be kept for good
// because DeleteObject refuses anything marked stock.
template <class T, class... Args>
T* MakeStock(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    Register(std::move(object));
    MarkStock(raw);
    return raw;
}

LOGFONTA StockFontDescription(LONG height, LONG weight, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Holds plain pointers into the handle table. Indices the constructor does not fill, 9 and 15,
// stay null, so GetStockObject returns null for them.
struct StockObjects {
    std::array<Object*, DEFAULT_GUI_FONT + 1> byIndex{};
    Bitmap* defaultBitmap = nullptr;

    StockObjects() {
        byIndex[WHITE_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(255, 255, 255));
        byIndex[LTGRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(192, 192, 192));
        byIndex[GRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(128, 128, 128));
        byIndex[DKGRAY_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(64, 64, 64));
        byIndex[BLACK_BRUSH] = MakeStock<Brush>(BS_SOLID, RGB(0, 0, 0));
        byIndex[NULL_BRUSH] = MakeStock<Brush>(BS_NULL, 0);
        byIndex[WHITE_PEN] = MakeStock<Pen>(PS_SOLID, 0, RGB(255, 255, 255));
        byIndex[BLACK_PEN] = MakeStock<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
        byIndex[NULL_PEN] = MakeStock<Pen>(PS_NULL, 0, 0);
        // A positive height asks for a cell height and a negative one for a character height, so
        // 16 and -11 are measured differently. Each font here serves several indices, which
        // therefore share one handle.
        Font* fixed = MakeStock<Font>(StockFontDescription(16, FW_NORMAL, "Courier New"));
        Font* gui = MakeStock<Font>(StockFontDescription(-11, FW_NORMAL, "MS Sans Serif"));
        byIndex[OEM_FIXED_FONT] = fixed;
        byIndex[ANSI_FIXED_FONT] = fixed;
        byIndex[SYSTEM_FIXED_FONT] = fixed;
        byIndex[ANSI_VAR_FONT] = gui;
        byIndex[DEFAULT_GUI_FONT] = gui;
        byIndex[SYSTEM_FONT] = MakeStock<Font>(StockFontDescription(16, FW_BOLD, "System"));
        byIndex[DEVICE_DEFAULT_FONT] = byIndex[SYSTEM_FONT];
        // This bitmap has no stock index; it is reached through DefaultBitmap.
        defaultBitmap = MakeStock<Bitmap>(1, 1, true);
    }
};

StockObjects& TheStock() {
    // Built on first use and then kept, so the same index gives the same handle each time.
    static StockObjects objects;
    return objects;
}

}  // namespace

namespace gdi {
// The downcasts in these functions rely on the constructor having put an object of the matching
// type in each slot.
Pen* DefaultPen() { return static_cast<Pen*>(TheStock().byIndex[BLACK_PEN]); }
Brush* DefaultBrush() { return static_cast<Brush*>(TheStock().byIndex[WHITE_BRUSH]); }
Font* DefaultFont() { return static_cast<Font*>(TheStock().byIndex[SYSTEM_FONT]); }
Bitmap* DefaultBitmap() { return TheStock().defaultBitmap; }
}  // namespace gdi

HGDIOBJ GetStockObject(int index) {
    // The array has DEFAULT_GUI_FONT + 1 slots, so 17 is the last valid index. Negatives are
    // rejected before the cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(TheStock().byIndex.size())) return nullptr;
    return TheStock().byIndex[static_cast<std::size_t>(index)];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL) return nullptr;
    // A negative width becomes 0, and the colour's top byte is dropped: 0x020000FF is stored as
    // 0x0000FF.
    return static_cast<HPEN>(Register(std::make_unique<Pen>(style, width < 0 ? 0 : width, color & 0xFFFFFF)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(Register(std::make_unique<Brush>(BS_SOLID, color & 0xFFFFFF)));
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = Find(handle);
    // A selection count above zero means a DC or a saved DC state still points at the object, and
    // destroying it would leave that pointer dangling.
    if (!object || object->stock || object->selections > 0) return FALSE;
    // Icons are destroyed through DestroyIcon, so this call leaves them and DCs alone.
    if (object->kind == Kind::Dc || object->kind == Kind::Icon) return FALSE;
    Unregister(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    Object* object = Find(handle);
    if (!object) return 0;
    switch (object->kind) {
        case Kind::Pen: return OBJ_PEN;
        case Kind::Brush: return OBJ_BRUSH;
        case Kind::Font: return OBJ_FONT;
        case Kind::Bitmap: return OBJ_BITMAP;
        case Kind::Dc: return static_cast<Dc*>(object)->type == Dc::Type::Memory ? OBJ_MEMDC : OBJ_DC;
        // An icon is a live object but gives the same 0 as an unknown handle.
        case Kind::Icon: return 0;
    }
    return 0;
}

namespace {

// A null buffer returns the full size. Otherwise a size under least copies nothing and returns 0,
// and a larger one is capped at the structure. As least defaults to the whole structure, partial
// copies happen only where a caller lowers it.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer, int least = sizeof(T)) {
    if (!buffer) return sizeof(T);
    if (size < least) return 0;
    int copied = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
    std::memcpy(buffer, &value, static_cast<std::size_t>(copied));
    return copied;
}

}  // namespace

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    Object* object = Find(handle);
    if (!object || size < 0) return 0;
    switch (object->kind) {
        case Kind::Bitmap: {
            auto* bitmap = static_cast<Bitmap*>(object);
            BITMAP bm{};
            bm.bmWidth = bitmap->width;
            bm.bmHeight = bitmap->height;
            // Mono rows are reported as padded to 16 bits: 17 pixels give (17 + 15) / 16 * 2 = 4
            // bytes, against 68 for colour. The mono figure describes the packed layout, not the
            // byte per pixel held in memory.
            bm.bmWidthBytes = bitmap->isMono ? (bitmap->width + 15) / 16 * 2 : bitmap->width * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = bitmap->isMono ? 1 : 32;
            // Callers that pass the 32-bit size of BITMAP get everything but bmBits,
            // which is never handed out anyway.
            return CopyOut(bm, size, buffer, static_cast<int>(offsetof(BITMAP, bmBits)));
        }
        case Kind::Pen: {
            auto* pen = static_cast<Pen*>(object);
            // The pen's width travels in the x of a POINT, with y left at 0.
            LOGPEN lp{static_cast<UINT>(pen->style), {pen->width, 0}, pen->color};
            return CopyOut(lp, size, buffer);
        }
        case Kind::Brush: {
            auto* brush = static_cast<Brush*>(object);
            LOGBRUSH lb{brush->style, brush->color, 0};
            return CopyOut(lb, size, buffer);
        }
        case Kind::Font: return CopyOut(static_cast<Font*>(object)->lf, size, buffer);
        case Kind::Dc:
        case Kind::Icon: return 0;
    }
    return 0;
}
