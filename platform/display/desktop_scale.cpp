#include "platform/display/desktop_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace display {
namespace {

constexpr double kBaseDpi = 96.0;

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The resources are read from a connection of our own, before SDL has one:
// through xcb, two round trips (the connection and the property) where
// Xlib's XOpenDisplay makes seven, each a wait on a busy server. Xlib, as
// XResourceManagerString, reads them from the first screen's root window.
std::optional<double> DisplayXftDpi() {
    if (!Variable("DISPLAY")) return std::nullopt;
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> x(xcb_connect(nullptr, nullptr), xcb_disconnect);
    if (xcb_connection_has_error(x.get())) return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x.get()));
    if (screens.rem == 0) return std::nullopt;
    // Up to 64 kB of resources; the length is given in 32-bit units.
    xcb_get_property_cookie_t cookie = xcb_get_property(x.get(), 0, screens.data->root, XCB_ATOM_RESOURCE_MANAGER,
                                                        XCB_ATOM_STRING, 0, 64 * 1024 / 4);
    std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> reply(
        xcb_get_property_reply(x.get(), cookie, nullptr), std::free);
    if (!reply || reply->format != 8) return std::nullopt;
    std::string resources(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return XftDpi(resources.c_str());
}

}  // namespace

std::optional<int> ParseScale(const char* text) {
    // strtol would also take leading blanks and signs.
    if (!text || !std::isdigit(static_cast<unsigned char>(*text))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > kLargestScale) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> XftDpi(const char* resources) {
    if (!resources) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return std::nullopt;
    std::optional<double> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        char* end = nullptr;
        double parsed = std::strtod(value.addr, &end);
        if (end != value.addr && std::isfinite(parsed) && parsed > 0) dpi = parsed;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

int ScaleFromSettings(const char* fieldbusScale, const char* gdkScale, std::optional<double> xftDpi) {
    if (std::optional<int> scale = ParseScale(fieldbusScale)) return *scale;
    if (std::optional<int> scale = ParseScale(gdkScale)) return *scale;
    if (xftDpi && *xftDpi >= kScaledDpi)
        return static_cast<int>(std::min<long>(std::lround(*xftDpi / kBaseDpi), kLargestScale));
    return 1;
}

std::optional<int> DesktopScale(std::string* error) {
    const char* fieldbusScale = Variable("FIELDBUS_SCALE");
    if (fieldbusScale && !ParseScale(fieldbusScale)) {
        if (error)
            *error = std::string("FIELDBUS_SCALE=") + fieldbusScale + ": use a whole number from 1 to " +
                     std::to_string(kLargestScale);
        return std::nullopt;
    }
    const char* gdkScale = Variable("GDK_SCALE");
    // The X server is asked only when no variable decides.
    bool decided = fieldbusScale || ParseScale(gdkScale);
    return ScaleFromSettings(fieldbusScale, gdkScale, decided ? std::nullopt : DisplayXftDpi());
}

}  // namespace display
