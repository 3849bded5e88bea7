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
Registry& registry() {
    static Registry instance;
    return instance;
}

struct ModuleTag {
    int unused;
} programModuleTag;

}  // namespace

HINSTANCE ProgramModule() { return reinterpret_cast<HINSTANCE>(&programModuleTag); }

void RegisterIcon(WORD id, IconGroup group) { registry().icons[id] = std::move(group); }
void RegisterBitmap(WORD id, PngBlob image) { registry().bitmaps[id] = image; }
void RegisterString(UINT id, std::string text) { registry().strings[id] = std::move(text); }

const IconGroup* FindIcon(WORD id) {
    auto it = registry().icons.find(id);
    return it == registry().icons.end() ? nullptr : &it->second;
}

const PngBlob* FindBitmap(WORD id) {
    auto it = registry().bitmaps.find(id);
    return it == registry().bitmaps.end() ? nullptr : &it->second;
}

const std::string* FindString(UINT id) {
    auto it = registry().strings.find(id);
    return it == registry().strings.end() ? nullptr : &it->second;
}

}  // namespace res
