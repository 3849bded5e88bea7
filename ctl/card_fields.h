// The settings of a fieldbus card as fieldbus-ctl reports them: a view of
// device/card_fields.h for one card kind and firmware generation.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace ctl {

struct CardField {
    std::string name;  // as typed after set: "address", "baud", "table"
    WORD reg;
    int min;
    int max;
    std::vector<std::string> texts;  // the list's entries, index = value; empty for the address
    bool modules;                    // each value also means PROFIBUS modules
    bool oneList;                    // the same list for both generations
};

// The fields of a card in write order (address, baud rate, table); empty
// for a kind that is not a supported card.
std::vector<CardField> CardFields(WORD kind, int generation);

// "PROFIBUS", "DeviceNet", or empty for any other kind.
std::string FieldbusName(WORD kind);
std::string GenerationName(int generation);

// Empty when the value is allowed, else why not: "out of range 1 to 128",
// "not in the current list (0 to 4)".
std::string Problem(const CardField& field, long value, int generation);

// The PROFIBUS modules that go with an exchange table value, one line per
// module; empty for other cards and values outside the list.
std::vector<std::string> Modules(WORD kind, int generation, long table);

}  // namespace ctl
