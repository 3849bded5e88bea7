// A modal dialog on the headless display, built from a few control items,
// whose procedure records what the controls tell it and answers colour and
// notification requests as a test asks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/gdi/gdi.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace stdctl_test {

struct Event {
    UINT message;  // WM_COMMAND or WM_NOTIFY
    int id;
    UINT code;
    bool operator==(const Event&) const = default;
};

struct Host {
    std::vector<Event> events;
    std::vector<DRAWITEMSTRUCT> drawn;  // every WM_DRAWITEM, as received
    std::vector<HGDIOBJ> drawnFonts;    // the font selected in each WM_DRAWITEM's DC
    HBRUSH staticBrush = nullptr;       // WM_CTLCOLORSTATIC answer; null leaves it to the default
    COLORREF staticText = 0;
    bool refuseTabChange = false;       // answer TCN_SELCHANGING with TRUE

    // The notification codes control id sent, in order.
    std::vector<UINT> Codes(int id) const;
    int Count(int id, UINT code) const;
};

inline constexpr auto Item = &user::ControlItem;

class DialogTest : public ::testing::Test {
protected:
    // Runs the dialog of `items` modally while the script acts, then ends it.
    void Run(display::Script script);

    display::Driver driver;
    Host host;
    std::vector<user::DialogItemTemplate> items;
};

// The mouse as the display reports it, at a point of a control's client area.
void Mouse(HWND control, UINT message, POINT point, WPARAM keys = 0);
POINT Centre(HWND control);
RECT WindowRectIn(HWND control, HWND parent);
// The pixel of a control's client area as composed on screen.
COLORREF Pixel(display::Driver& driver, HWND control, int x, int y);
std::string Text(HWND window);

}  // namespace stdctl_test
