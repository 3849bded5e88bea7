// The settings of a fieldbus card as fieldbus-ctl names them: each field's
// register, its allowed values for the card kind and firmware generation,
// and what each value means. The ranges and lists are the pages' own.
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
