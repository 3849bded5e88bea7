// The settings of each fieldbus card, once for every program: the name
// fieldbus-ctl gives a field, its register, the values it may hold per
// firmware generation (a range, or a list whose index is the register
// value), and the text a refused value is met with. The pages, fieldbus-ctl
// and the write rule all read this table.
#pragma once

#include <span>

#include "device/fieldbus_defs.h"

struct CARD_FIELD {
    LPCSTR pszName;  // as typed after "set": "address", "baud", "table"
    WORD wRegister;
    // A number in a range: its bounds. A list: unused (its entries decide).
    int nMin;
    int nMax;
    // The list's entries per generation; both empty for a number.
    std::span<const LPCSTR> legacyEntries;
    std::span<const LPCSTR> currentEntries;
    // What each entry means in PROFIBUS modules, one text per entry; empty
    // for every other field.
    std::span<const LPCSTR> legacyModules;
    std::span<const LPCSTR> currentModules;
    // Shown with the error icon when a value read or typed is refused; null:
    // refused without a message.
    LPCSTR pszRefusal;
    // Whether a Read is complete only when this field was read and accepted.
    bool bReadDecides;
};

// The fields of a card in write order (address, baud rate, table); empty
// for a kind that is not a supported card.
std::span<const CARD_FIELD> CardFields(WORD wKind);

// The field of a card kind that lives in a register; null when it has none.
const CARD_FIELD* FindCardField(WORD wKind, WORD wRegister);
bool IsList(const CARD_FIELD& field);
std::span<const LPCSTR> FieldEntries(const CARD_FIELD& field, int nGeneration);
std::span<const LPCSTR> FieldModules(const CARD_FIELD& field, int nGeneration);
int FieldMin(const CARD_FIELD& field);
int FieldMax(const CARD_FIELD& field, int nGeneration);
bool FieldAccepts(const CARD_FIELD& field, int nGeneration, long nValue);
