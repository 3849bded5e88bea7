// Which settings an Apply sends, and when it may say the card holds them.
// A setting is written only when the user set it (typed, spun or picked it
// since the value was last learned from the card) and what it shows differs
// from what is known of the card, or nothing is: an untouched setting is
// never written, so a value that was misread, refused or never read cannot
// go out. Pages and command-line tools share this rule.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/base/wintypes.h"

// One setting: its register, what is known the card holds (the value last
// read, or written and read back; nothing when unknown), and what is shown.
// No value shown: a list without selection, or an edit whose text is not a
// number in the field's range.
struct FIELDBUS_SETTING {
    WORD wRegister;
    std::optional<WORD> known;
    std::optional<WORD> shown;
    bool bSet = true;
};

struct SETTING_WRITE {
    WORD wRegister;
    WORD wValue;
};

struct SETTING_WRITE_PLAN {
    // The settings to send, in the order given; empty when the plan is refused.
    std::vector<SETTING_WRITE> writes;
    // A setting the user set that shows no value stops everything before it
    // goes out: the index of the first such setting, else -1.
    int nRefused = -1;
};

SETTING_WRITE_PLAN PlanSettingWrites(std::span<const FIELDBUS_SETTING> settings);

// Every setting the user set is known to hold what is shown.
bool SetSettingsHold(std::span<const FIELDBUS_SETTING> settings);
bool AnySettingSet(std::span<const FIELDBUS_SETTING> settings);
