#include "ctl/card_fields.h"

#include "device/card_fields.h"

namespace ctl {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", start);
        // On the last line end is npos, and substr cuts the oversized count to the rest of the
        // text. Empty text gives one empty line, and a closing line break adds an empty line at
        // the end.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

}  // namespace

std::vector<CardField> CardFields(WORD kind, int generation) {
    std::vector<CardField> fields;
    for (const CARD_FIELD& field : ::CardFields(kind)) {
        const std::span<const LPCSTR> entries = FieldEntries(field, generation);
        fields.push_back({field.pszName, field.wRegister, FieldMin(field), FieldMax(field, generation),
                          std::vector<std::string>(entries.begin(), entries.end()),
                          !FieldModules(field, generation).empty(), field.legacyEntries.data() == field.currentEntries.data()});
    }
    return fields;
}

std::string FieldbusName(WORD kind) {
    if (kind == FIELDBUS_PROFIBUS) return "PROFIBUS";
    if (kind == FIELDBUS_DEVICENET) return "DeviceNet";
    return {};
}

std::string GenerationName(int generation) { return generation == GEN_CURRENT ? "current" : "legacy"; }

std::string Problem(const CardField& field, long value, int generation) {
    if (value >= field.min && value <= field.max) return {};
    const std::string span = std::to_string(field.min) + " to " + std::to_string(field.max);
    if (field.texts.empty()) return "out of range " + span;
    if (field.oneList) return "not in the list (" + span + ")";
    return "not in the " + GenerationName(generation) + " list (" + span + ")";
}

std::vector<std::string> Modules(WORD kind, int generation, long table) {
    for (const CARD_FIELD& field : ::CardFields(kind)) {
        const std::span<const LPCSTR> modules = FieldModules(field, generation);
        if (table >= 0 && table < static_cast<long>(modules.size()))
            return SplitLines(modules[static_cast<std::size_t>(table)]);
    }
    return {};
}

}  // namespace ctl
