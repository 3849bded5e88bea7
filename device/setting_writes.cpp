#include "device/setting_writes.h"

#include <algorithm>

SETTING_WRITE_PLAN PlanSettingWrites(std::span<const FIELDBUS_SETTING> settings) {
    SETTING_WRITE_PLAN plan;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const FIELDBUS_SETTING& setting = settings[i];
        if (!setting.bSet) continue;
        if (!setting.shown) {
            plan.writes.clear();
            plan.nRefused = static_cast<int>(i);
            return plan;
        }
        if (setting.shown != setting.known) plan.writes.push_back({setting.wRegister, *setting.shown});
    }
    return plan;
}

bool SetSettingsHold(std::span<const FIELDBUS_SETTING> settings) {
    return std::all_of(settings.begin(), settings.end(),
                       [](const FIELDBUS_SETTING& s) { return !s.bSet || (s.shown && s.known == s.shown); });
}

bool AnySettingSet(std::span<const FIELDBUS_SETTING> settings) {
    return std::any_of(settings.begin(), settings.end(), [](const FIELDBUS_SETTING& s) { return s.bSet; });
}
