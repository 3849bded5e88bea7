// How much the desktop enlarges our windows: a whole number, 1 on an
// ordinary screen. The window system keeps working in its own pixels; the
// SDL display multiplies them on the way out and divides input on the way
// back, so dialogs laid out for 96 DPI keep their size on dense screens.
#pragma once

#include <optional>
#include <string>

namespace display {

inline constexpr int kLargestScale = 8;
// Screens from this density on get at least scale 2 (half way to 192 DPI).
inline constexpr double kScaledDpi = 144.0;

// A scale given as text ("2"): a whole number from 1 to kLargestScale;
// nothing for anything else.
std::optional<int> ParseScale(const char* text);

// Xft.dpi from an X resource string (the root window's RESOURCE_MANAGER);
// nothing when it is not set or is not a number.
std::optional<double> XftDpi(const char* resources);

// The scale the settings ask for: FIELDBUS_SCALE first, then GDK_SCALE,
// then Xft.dpi (at least kScaledDpi: dpi / 96, rounded), else 1. An unusable
// GDK_SCALE is passed over, as that toolkit passes over it; an unusable
// FIELDBUS_SCALE is the caller's to refuse (see ParseScale).
int ScaleFromSettings(const char* fieldbusScale, const char* gdkScale, std::optional<double> xftDpi);

// ScaleFromSettings for this process: the environment, and the resources
// of the X display named by DISPLAY when neither variable is set. With an
// unusable FIELDBUS_SCALE, nothing and the reason.
std::optional<int> DesktopScale(std::string* error);

}  // namespace display
