/*
 * Queues each setting whose shown value differs from the one read, then drops the whole queue if
 * anything changed while some setting shows no value.
 */
#include "device/setting_writes.h"

#include <algorithm>

SETTING_WRITE_PLAN PlanSettingWrites(std::span<const FIELDBUS_SETTING> settings) {
    SETTING_WRITE_PLAN plan;
    int nFirstWithoutValue = -1;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const FIELDBUS_SETTING& setting = settings[i];
        if (!setting.shown) {
            if (nFirstWithoutValue < 0) nFirstWithoutValue = static_cast<int>(i);
        } else if (setting.shown != setting.read) {
            plan.writes.push_back({setting.wRegister, *setting.shown});
        }
    }
    // A value that was read and then cleared counts as a change; one never read and still empty
    // does not.
    const bool bChanged = !plan.writes.empty() || std::any_of(settings.begin(), settings.end(), [](const auto& s) {
        return !s.shown && s.read;
    });
    if (bChanged && nFirstWithoutValue >= 0) {
        plan.writes.clear();
        plan.nRefused = nFirstWithoutValue;
    }
    return plan;
}
