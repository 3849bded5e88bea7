// Choosing the display at start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/display.h"
#include "platform/display/headless.h"
#include "platform/user/display_port.h"

namespace {

TEST(DisplaySelectTest, HeadlessWhenAskedFor) {
    setenv("FIELDBUS_DISPLAY", "headless", 1);
    std::unique_ptr<user::DisplayPort> opened = display::OpenDefault();
    // Removed before the first check, so the setting does not reach later tests whatever the
    // checks find.
    unsetenv("FIELDBUS_DISPLAY");
    EXPECT_NE(dynamic_cast<display::HeadlessDisplay*>(opened.get()), nullptr);
    EXPECT_EQ(user::Display(), opened.get());
    // Destroying the display must also clear the pointer user::Display() returns, or callers would
    // be left with a dangling one.
    opened.reset();
    EXPECT_EQ(user::Display(), nullptr);
}

TEST(DisplaySelectDeathTest, WithoutDesktopSaysSoInOneLineAndExits1) {
    // This style runs the test binary again for the child instead of continuing from a bare fork,
    // which matters once the process has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing set; an X server that is not there; Wayland without its session.
    // The line names the display it tried.
    struct Desktop {
        // A null x11 or wayland means the variable is unset in the child, not empty.
        const char* x11;
        const char* wayland;
        const char* message;
    } desktops[] = {
        {nullptr, nullptr, "^no display: DISPLAY is not set; set DISPLAY, or run under xvfb-run\n$"},
        {":987", nullptr, "^no display: cannot open display \":987\"; set DISPLAY, or run under xvfb-run\n$"},
        {nullptr, "wayland-9",
         "^no display: cannot open Wayland display \"wayland-9\"; set DISPLAY, or run under xvfb-run\n$"},
    };
    // Each statement runs in a child process, so its environment changes need no undoing here. The
    // anchored patterns also fail if anything else is printed to stderr around the line.
    for (const Desktop& desktop : desktops) {
        EXPECT_EXIT(
            {
                unsetenv("FIELDBUS_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
                unsetenv("XDG_RUNTIME_DIR");
                desktop.x11 ? setenv("DISPLAY", desktop.x11, 1) : unsetenv("DISPLAY");
                desktop.wayland ? setenv("WAYLAND_DISPLAY", desktop.wayland, 1) : unsetenv("WAYLAND_DISPLAY");
                display::OpenDefault();
            },
            ::testing::ExitedWithCode(1), desktop.message)
            << (desktop.x11 ? desktop.x11 : "") << (desktop.wayland ? desktop.wayland : "");
    }
}

TEST(DisplaySelectDeathTest, AnUnknownChoiceIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("FIELDBUS_DISPLAY", "vga", 1);
            display::OpenDefault();
        },
        ::testing::ExitedWithCode(1), "FIELDBUS_DISPLAY=vga: use sdl or headless");
}

}  // namespace
