// The environment SDL starts in: lean while it starts, the user's again after,
// and what the user set is never replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/display/sdl_startup.h"

namespace {

// An unset variable gives nullopt and an empty one gives an empty string, so the tests can tell
// the two apart. The value is copied at once because a later setenv or unsetenv may invalidate the
// pointer from getenv.
std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Restores the two variables as the test process had them.
class SdlStartupEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        composeBefore = Get("XCOMPOSEFILE");
        busBefore = Get("DBUS_SESSION_BUS_ADDRESS");
    }
    // Runs after each test even when an expectation failed, so values set by one test do not leak
    // into later ones.
    void TearDown() override {
        Restore("XCOMPOSEFILE", composeBefore);
        Restore("DBUS_SESSION_BUS_ADDRESS", busBefore);
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        // The final 1 overwrites what the test left behind; with 0, setenv would keep the test's
        // value.
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    std::optional<std::string> composeBefore, busBefore;
};

TEST_F(SdlStartupEnvironment, UnsetVariablesAreSetWhileSdlStartsAndGoneAfter) {
    unsetenv("XCOMPOSEFILE");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    {
        // lean lives until the end of this block, so the checks below the block see the
        // environment after its destructor ran.
        display::sdl::StartupEnvironment lean;
        EXPECT_EQ(Get("XCOMPOSEFILE"), "/dev/null");
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    }
    EXPECT_EQ(Get("XCOMPOSEFILE"), std::nullopt);
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
}

TEST_F(SdlStartupEnvironment, WhatTheUserSetStaysAsItWas) {
    setenv("XCOMPOSEFILE", "/home/user/.XCompose", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
    {
        display::sdl::StartupEnvironment lean;
        EXPECT_EQ(Get("XCOMPOSEFILE"), "/home/user/.XCompose");
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    }
    EXPECT_EQ(Get("XCOMPOSEFILE"), "/home/user/.XCompose");
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
}

}  // namespace
