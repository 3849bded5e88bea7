// Which settings an Apply sends. A setting is written only when the user
// changed it since the last read, that is, when the value shown differs from
// the one that read left: an untouched page can then never write back a
// value that was misread, refused or never read. Pages and command-line
// tools share this rule.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/wintypes.h"

// One setting of a page: its register, the value the last read left on the
// page and the value shown now. No value: a list without selection, or an
// address the up-down control refuses (empty or out of range).
struct FIELDBUS_SETTING {
    WORD wRegister;
    std::optional<WORD> read;
    std::optional<WORD> shown;
};

struct SETTING_WRITE {
    WORD wRegister;
    WORD wValue;
};

struct SETTING_WRITE_PLAN {
    // The changed settings, in the order given; empty when nothing changed
    // or the write is refused.
    std::vector<SETTING_WRITE> writes;
    // When something changed but a setting shows no value, nothing may go
    // out: the index of the first such setting, else -1.
    int nRefused = -1;
};

SETTING_WRITE_PLAN PlanSettingWrites(std::span<const FIELDBUS_SETTING> settings);
