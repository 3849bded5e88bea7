/*
 * Holds two environment variables at start-up values for the lifetime of one object, remembering
 * which it set itself.
 */
#include "platform/display/sdl_startup.h"

#include <cstdlib>

namespace display::sdl {

StartupEnvironment::StartupEnvironment() {
    static constexpr struct {
        const char* name;
        const char* value;
    } kUnlessSet[] = {
        {"XCOMPOSEFILE", "/dev/null"},
        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
    };
    for (const auto& variable : kUnlessSet) {
        // A variable that exists but is empty counts as set and is left alone.
        if (std::getenv(variable.name)) continue;
        if (setenv(variable.name, variable.value, 0) == 0) set_.emplace_back(variable.name);
    }
}

StartupEnvironment::~StartupEnvironment() {
    for (const std::string& name : set_) unsetenv(name.c_str());
}

}  // namespace display::sdl
