/*
 * Keeps icons, bitmaps and strings in three maps by id: the Register calls fill them, the Find
 * calls return pointers into them. Registering an id again replaces the value in place, so earlier
 * pointers see the new one. Nothing is locked, so registration must not overlap lookups on other
 * threads.
 */
#include "platform/base/resources.h"

#include <map>

namespace res {
namespace {

struct Registry {
    std::map<WORD, IconGroup> icons;
    std::map<WORD, PngBlob> bitmaps;
    std::map<UINT, std::string> strings;
};

// Function-local so that registration from static initialisers of other files is safe.
Registry& TheRegistry() {
    static Registry instance;
    return instance;
}

// Only its address matters, as a unique non-null module handle.
struct ModuleTag {
    int unused;
} programModuleTag;

}  // namespace

HINSTANCE ProgramModule() { return reinterpret_cast<HINSTANCE>(&programModuleTag); }

void RegisterIcon(WORD id, IconGroup group) { TheRegistry().icons[id] = std::move(group); }
// Stores pointer and size only; the bytes must stay alive.
void RegisterBitmap(WORD id, PngBlob image) { TheRegistry().bitmaps[id] = image; }
void RegisterString(UINT id, std::string text) { TheRegistry().strings[id] = std::move(text); }

const IconGroup* FindIcon(WORD id) {
    auto it = TheRegistry().icons.find(id);
    return it == TheRegistry().icons.end() ? nullptr : &it->second;
}

const PngBlob* FindBitmap(WORD id) {
    auto it = TheRegistry().bitmaps.find(id);
    return it == TheRegistry().bitmaps.end() ? nullptr : &it->second;
}

const std::string* FindString(UINT id) {
    auto it = TheRegistry().strings.find(id);
    return it == TheRegistry().strings.end() ? nullptr : &it->second;
}

}  // namespace res
