// A request that reaches a window the X server no longer has must not end
// the program, as Xlib's default handler would; every other error still
// goes to the handler that was there before.
#include <gtest/gtest.h>

#include <cstdlib>

#include <X11/Xlib.h>

#include "platform/display/x11_window.h"

namespace {

int g_errorsPassedOn = 0;

int CountError(Display*, XErrorEvent*) {
    ++g_errorsPassedOn;
    return 0;
}

TEST(X11Errors, VanishedWindowsAreSurvivedAndOtherErrorsPassedOn) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "DISPLAY is not set: this test runs under xvfb-run (see its CTest command)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(&CountError);  // stands for Xlib's default, which would exit
    display::x11::SurviveVanishedWindows();

    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent wakeUp{};
    wakeUp.xclient.type = ClientMessage;
    wakeUp.xclient.window = gone;
    wakeUp.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &wakeUp);
    XSync(display, False);
    EXPECT_EQ(g_errorsPassedOn, 0) << "BadWindow is dropped";

    XFreeColormap(display, gone);  // not a colour map: BadColor
    XSync(display, False);
    EXPECT_EQ(g_errorsPassedOn, 1) << "any other error reaches the previous handler";
    XCloseDisplay(display);
}

}  // namespace
