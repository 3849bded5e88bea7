// The template registry.
#include <map>

#include "platform/dialog/dialog_template.h"

namespace user {
namespace {

std::map<WORD, DialogTemplate>& TheTemplates() {
    static std::map<WORD, DialogTemplate> t;
    return t;
}

}  // namespace

void RegisterDialogTemplate(WORD id, DialogTemplate tmpl) { TheTemplates()[id] = std::move(tmpl); }

const DialogTemplate* FindDialogTemplate(LPCSTR name) {
    if (!name || !IS_INTRESOURCE(name)) return nullptr;
    auto it = TheTemplates().find(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return it == TheTemplates().end() ? nullptr : &it->second;
}

}  // namespace user
