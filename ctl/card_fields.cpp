/*
 * Turns the device's option tables into field descriptions that the commands can read, check and
 * write without knowing the card. CardFields picks the tables by card kind and generation and
 * derives each list's range from its length, so adding a table entry also widens what Problem
 * accepts. Modules goes back to the same PROFIBUS table to look up the text for a chosen value.
 */
#include "ctl/card_fields.h"

#include <span>

#include "device/fieldbus_defs.h"
#include "device/option_tables.h"

namespace ctl {
namespace {

std::span<const PROFIBUS_TABLE_ENTRY> ProfibusTable(int generation) {
    // Any generation other than the current one gets the legacy table.
    if (generation == GEN_CURRENT) return PROFIBUS_TABLE_CURRENT;
    return PROFIBUS_TABLE_LEGACY;
}

std::span<const LPCSTR> DeviceNetTable(int generation) {
    if (generation == GEN_CURRENT) return DEVICENET_TABLE_CURRENT;
    return DEVICENET_TABLE_LEGACY;
}

CardField ListField(std::string name, WORD reg, std::vector<std::string> texts) {
    // Five texts allow 0 to 4. An empty list gives a maximum of -1, so no value would pass.
    const int max = static_cast<int>(texts.size()) - 1;
    return {std::move(name), reg, 0, max, std::move(texts)};
}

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
    if (kind == FIELDBUS_PROFIBUS) {
        std::vector<std::string> tables;
        for (const PROFIBUS_TABLE_ENTRY& entry : ProfibusTable(generation)) tables.emplace_back(entry.pszEntry);
        return {{"address", REG_NODE_ADDRESS, PROFIBUS_ADDRESS_MIN, PROFIBUS_ADDRESS_MAX, {}},
                ListField("table", REG_EXCHANGE_TABLE, std::move(tables))};
    }
    if (kind == FIELDBUS_DEVICENET) {
        // The two calls return separate spans over the same table, so their iterators form one
        // valid range.
        std::vector<std::string> tables(DeviceNetTable(generation).begin(), DeviceNetTable(generation).end());
        std::vector<std::string> rates(std::begin(DEVICENET_BAUD_RATES), std::end(DEVICENET_BAUD_RATES));
        return {{"address", REG_NODE_ADDRESS, DEVICENET_ADDRESS_MIN, DEVICENET_ADDRESS_MAX, {}},
                ListField("baud", REG_BAUD_RATE, std::move(rates)),
                ListField("table", REG_EXCHANGE_TABLE, std::move(tables))};
    }
    // Callers take an empty result to mean that the card is not supported.
    return {};
}

std::string FieldbusName(WORD kind) {
    if (kind == FIELDBUS_PROFIBUS) return "PROFIBUS";
    if (kind == FIELDBUS_DEVICENET) return "DeviceNet";
    return {};
}

std::string GenerationName(int generation) { return generation == GEN_CURRENT ? "current" : "legacy"; }

std::string Problem(const CardField& field, long value, int generation) {
    // The value is compared as a long, before any narrowing, so 70000 cannot wrap round into the
    // range.
    if (value >= field.min && value <= field.max) return {};
    const std::string span = std::to_string(field.min) + " to " + std::to_string(field.max);
    if (field.texts.empty()) return "out of range " + span;
    // The baud rates are one list for both generations.
    if (field.reg == REG_BAUD_RATE) return "not in the list (" + span + ")";
    return "not in the " + GenerationName(generation) + " list (" + span + ")";
}

std::vector<std::string> Modules(WORD kind, int generation, long table) {
    std::span<const PROFIBUS_TABLE_ENTRY> entries = ProfibusTable(generation);
    // The range is checked before the table is indexed, so a raw value read from the card can be
    // passed in unchecked.
    if (kind != FIELDBUS_PROFIBUS || table < 0 || table >= static_cast<long>(entries.size())) return {};
    return SplitLines(entries[static_cast<std::size_t>(table)].pszModules);
}

}  // namespace ctl
