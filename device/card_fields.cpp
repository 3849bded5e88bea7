#include "device/card_fields.h"

#include "device/option_tables.h"

namespace {

constexpr LPCSTR INVALID_ADDRESS = "Invalid Address";

constexpr CARD_FIELD PROFIBUS_FIELDS[] = {
    {"address", REG_NODE_ADDRESS, PROFIBUS_ADDRESS_MIN, PROFIBUS_ADDRESS_MAX, {}, {}, {}, {}, INVALID_ADDRESS, true},
    {"table", REG_EXCHANGE_TABLE, 0, 0, PROFIBUS_TABLE_LEGACY, PROFIBUS_TABLE_CURRENT, PROFIBUS_MODULES_LEGACY,
     PROFIBUS_MODULES_CURRENT, nullptr, false},
};

constexpr CARD_FIELD DEVICENET_FIELDS[] = {
    {"address", REG_NODE_ADDRESS, DEVICENET_ADDRESS_MIN, DEVICENET_ADDRESS_MAX, {}, {}, {}, {}, INVALID_ADDRESS, true},
    {"baud", REG_BAUD_RATE, 0, 0, DEVICENET_BAUD_RATES, DEVICENET_BAUD_RATES, {}, {}, "Invalid BaudRate", true},
    {"table", REG_EXCHANGE_TABLE, 0, 0, DEVICENET_TABLE_LEGACY, DEVICENET_TABLE_CURRENT, {}, {}, nullptr, false},
};

}  // namespace

std::span<const CARD_FIELD> CardFields(WORD wKind) {
    if (wKind == FIELDBUS_PROFIBUS) return PROFIBUS_FIELDS;
    if (wKind == FIELDBUS_DEVICENET) return DEVICENET_FIELDS;
    return {};
}

const CARD_FIELD* FindCardField(WORD wKind, WORD wRegister) {
    for (const CARD_FIELD& field : CardFields(wKind)) {
        if (field.wRegister == wRegister) return &field;
    }
    return nullptr;
}

bool IsList(const CARD_FIELD& field) { return !field.legacyEntries.empty(); }

std::span<const LPCSTR> FieldEntries(const CARD_FIELD& field, int nGeneration) {
    return nGeneration == GEN_CURRENT ? field.currentEntries : field.legacyEntries;
}

std::span<const LPCSTR> FieldModules(const CARD_FIELD& field, int nGeneration) {
    return nGeneration == GEN_CURRENT ? field.currentModules : field.legacyModules;
}

int FieldMin(const CARD_FIELD& field) { return IsList(field) ? 0 : field.nMin; }

int FieldMax(const CARD_FIELD& field, int nGeneration) {
    return IsList(field) ? static_cast<int>(FieldEntries(field, nGeneration).size()) - 1 : field.nMax;
}

bool FieldAccepts(const CARD_FIELD& field, int nGeneration, long nValue) {
    return nValue >= FieldMin(field) && nValue <= FieldMax(field, nGeneration);
}
