// The scale read from a real X server (Xvfb, started by the test's command):
// the resources of the screen, as xrdb leaves them on the root window,
// decide it when no variable does. Xlib's names stay out of the other tests.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/desktop_scale.h"

namespace {

TEST(DesktopScaleOnXvfb, TheScreensXftDpiIsReadWhenNoVariableIsSet) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "DISPLAY is not set: this test runs under xvfb-run (see its CTest command)";
    // Whatever the shell running the suite sets is put back afterwards.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    Saved saved[] = {{"FIELDBUS_SCALE", std::nullopt}, {"GDK_SCALE", std::nullopt}};
    for (Saved& variable : saved) {
        if (const char* value = std::getenv(variable.name)) variable.value = value;
        unsetenv(variable.name);
    }
    std::unique_ptr<Display, int (*)(Display*)> server(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_NE(server, nullptr);
    Window root = DefaultRootWindow(server.get());
    auto publish = [&](const std::string& resources) {
        XChangeProperty(server.get(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.c_str()), static_cast<int>(resources.size()));
        XSync(server.get(), False);
    };
    std::string error;
    publish("Xft.antialias:\t1\nXft.dpi:\t192\n");
    EXPECT_EQ(display::DesktopScale(&error), 2);
    publish("Xft.dpi:\t96\n");
    EXPECT_EQ(display::DesktopScale(&error), 1);
    setenv("FIELDBUS_SCALE", "3", 1);
    EXPECT_EQ(display::DesktopScale(&error), 3);
    setenv("FIELDBUS_SCALE", "x2", 1);
    EXPECT_EQ(display::DesktopScale(&error), std::nullopt);
    EXPECT_EQ(error, "FIELDBUS_SCALE=x2: use a whole number from 1 to 8");
    for (const Saved& variable : saved) {
        if (variable.value) setenv(variable.name, variable.value->c_str(), 1);
        else unsetenv(variable.name);
    }
    XDeleteProperty(server.get(), root, XA_RESOURCE_MANAGER);
    XSync(server.get(), False);
}

}  // namespace
