// Which scale the desktop's settings ask for, and the X resources read for it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/display/desktop_scale.h"

namespace {

using display::ParseScale;
using display::ScaleFromSettings;
using display::XftDpi;

TEST(DesktopScale, OnlyWholeNumbersWithinRangeAreScales) {
    EXPECT_EQ(ParseScale("1"), 1);
    EXPECT_EQ(ParseScale("8"), 8);
    // The whole string has to be the number, so signs, blanks and trailing letters are refused.
    // The last one does not fit in 64 bits and must be refused too, not wrapped or clamped into
    // the range.
    for (const char* bad : {"", "0", "9", "-2", "1.5", "2x", " 2", "99999999999999999999"})
        EXPECT_EQ(ParseScale(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseScale(nullptr), std::nullopt);
}

TEST(DesktopScale, FieldbusScaleThenGdkScaleThenXftDpi) {
    struct Case {
        const char* fieldbus;
        const char* gdk;
        std::optional<double> dpi;
        int scale;
    };
    // Without a usable variable the scale is the dpi over 96, rounded: 143.9 / 96 is just under
    // 1.5 and gives 1, 240 / 96 = 2.5 gives 3, and 5000 / 96 is about 52 and is held at
    // kLargestScale.
    const Case cases[] = {
        {nullptr, nullptr, std::nullopt, 1},
        {nullptr, nullptr, 96.0, 1},
        {nullptr, nullptr, 143.9, 1},
        {nullptr, nullptr, 144.0, 2},  // one and a half rounds up: text stays legible
        {nullptr, nullptr, 192.0, 2},
        {nullptr, nullptr, 240.0, 3},
        {nullptr, nullptr, 5000.0, display::kLargestScale},
        {nullptr, "2", std::nullopt, 2},
        {nullptr, "1", 192.0, 1},    // GDK_SCALE is the user's word over the resources
        {nullptr, "x", 192.0, 2},    // an unusable one is passed over
        {"3", "2", 96.0, 3},
        {"1", "2", 192.0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleFromSettings(c.fieldbus, c.gdk, c.dpi), c.scale)
            << (c.fieldbus ? c.fieldbus : "-") << " " << (c.gdk ? c.gdk : "-") << " " << c.dpi.value_or(0);
    }
}

TEST(DesktopScale, XftDpiIsReadAsTheXResourceDatabaseMatchesIt) {
    // The entry is found in the middle of the string, and its value ends with its line.
    EXPECT_EQ(XftDpi("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144.0);
    // In X resources a leading * stands for any prefix, so this entry applies to Xft.dpi as well.
    EXPECT_EQ(XftDpi("*dpi: 192\n"), 192.0);
    EXPECT_EQ(XftDpi("Xft.dpi: 120.5\n"), 120.5);
    EXPECT_EQ(XftDpi("Xft.antialias: 1\n"), std::nullopt);
    // An entry with an unusable value counts as no entry, which leaves the scale at 1 when no
    // variable is set either.
    EXPECT_EQ(XftDpi("Xft.dpi: dense\n"), std::nullopt);
    EXPECT_EQ(XftDpi("Xft.dpi: -96\n"), std::nullopt);
    EXPECT_EQ(XftDpi(""), std::nullopt);
    EXPECT_EQ(XftDpi(nullptr), std::nullopt);
}

}  // namespace
