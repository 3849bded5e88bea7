/*
 * Owns every registered object in one map keyed by the object's address, which doubles as its
 * handle. Register adds an entry, Find looks one up and Unregister destroys the object by erasing
 * it. A lookup compares the address without reading through it, so a handle already deleted is
 * simply not found. Stock objects live in the same map, but their flag leaves them out of
 * LiveObjectCounts.
 */
#include <unordered_map>

#include "platform/gdi/objects_internal.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

std::unordered_map<const void*, std::unique_ptr<Object>>& TheTable() {
    static std::unordered_map<const void*, std::unique_ptr<Object>> objects;
    return objects;
}

}  // namespace

Bitmap::Bitmap(int w, int h, bool monochrome)
    : Object(Kind::Bitmap), width(w), height(h), isMono(monochrome) {
    std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (isMono)
        mono.assign(count, 0);
    else
        color.assign(count, 0);
}

std::unique_ptr<Bitmap> CloneBitmap(const Bitmap& source) {
    auto copy = std::make_unique<Bitmap>(source.width, source.height, source.isMono);
    // One of the two vectors is empty, depending on the format, so copying both serves either.
    copy->color = source.color;
    copy->mono = source.mono;
    return copy;
}

void* Register(std::unique_ptr<Object> object) {
    // The address is taken before the move, which leaves object null.
    void* handle = object.get();
    TheTable().emplace(handle, std::move(object));
    return handle;
}

void MarkStock(Object* object) { object->stock = true; }

void Unregister(Object* object) { TheTable().erase(object); }

Object* Find(const void* handle) {
    if (!handle) return nullptr;
    auto found = TheTable().find(handle);
    return found == TheTable().end() ? nullptr : found->second.get();
}

ObjectCounts LiveObjectCounts() {
    ObjectCounts counts;
    for (const auto& [handle, object] : TheTable()) {
        if (object->stock) continue;
        switch (object->kind) {
            case Kind::Dc: ++counts.dcs; break;
            case Kind::Bitmap: ++counts.bitmaps; break;
            case Kind::Pen: ++counts.pens; break;
            case Kind::Brush: ++counts.brushes; break;
            case Kind::Font: ++counts.fonts; break;
            case Kind::Icon: ++counts.icons; break;
        }
        ++counts.total;
    }
    return counts;
}

}  // namespace gdi
