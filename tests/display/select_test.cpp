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
    unsetenv("FIELDBUS_DISPLAY");
    EXPECT_NE(dynamic_cast<display::HeadlessDisplay*>(opened.get()), nullptr);
    EXPECT_EQ(user::Display(), opened.get());
    opened.reset();
    EXPECT_EQ(user::Display(), nullptr);
}

TEST(DisplaySelectDeathTest, WithoutDesktopSaysSoInOneLineAndExits1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing set; an X server that is not there; Wayland without its session.
    const char* displays[][2] = {{nullptr, nullptr}, {":987", nullptr}, {nullptr, "wayland-9"}};
    for (const auto& desktop : displays) {
        EXPECT_EXIT(
            {
                unsetenv("FIELDBUS_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
                unsetenv("XDG_RUNTIME_DIR");
                desktop[0] ? setenv("DISPLAY", desktop[0], 1) : unsetenv("DISPLAY");
                desktop[1] ? setenv("WAYLAND_DISPLAY", desktop[1], 1) : unsetenv("WAYLAND_DISPLAY");
                display::OpenDefault();
            },
            ::testing::ExitedWithCode(1), "^no display: set DISPLAY, or run under xvfb-run\n$")
            << (desktop[0] ? desktop[0] : "") << (desktop[1] ? desktop[1] : "");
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
