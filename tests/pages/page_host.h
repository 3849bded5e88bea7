// The fixture that runs the host dialog modally beside a simulated
// instrument on COM1, and what the tests read back: on the stand-in's
// headless display, and on Win32 under Wine (tests/support/ui_driver.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/fieldbus_device.h"
#include "platform/afx/afx.h"
#include "tests/pages/host_dialog.h"
#include "tests/support/instrument_line.h"
#include "tests/support/ui_driver.h"

namespace pagetest {

// What the host returns when a test ends it; Enter or Escape reaching the
// host would end it with IDOK or IDCANCEL instead.
constexpr int HOST_CLOSED_BY_TEST = 77;

class HostedPageTest : public ::testing::Test {
protected:
    HostedPageTest();
    void SetUp() override;

    // Runs the host modally with `page` (if any) hosted and shown while the
    // script acts, then closes the host; the run must succeed.
    void Run(testui::Script script, CDialog* page = nullptr, UINT templateId = 0);

    // A fault on one register that fails fast (a damaged CRC on every reply).
    void FailRegister(WORD reg);

    testui::Driver driver;
    testsupport::HostileInstrument line{1};
    testsupport::InstrumentModel& instrument = line.instrument();
    CFieldbusDevice device;
    PageHostDialog host;
};

HWND Item(const CWnd& page, int id);
std::string TextOf(HWND window);
std::vector<std::string> Entries(HWND combo);
int Selection(HWND combo);
// Replaces an edit's text as a user does: into the box, select all, type
// (an empty text deletes). The box is found when the step runs.
void TypeInto(testui::Script& script, const HWND* edit, const std::string& text);
// Puts the spin control at a position, as the arrows would.
void SetSpin(HWND spin, int position);
// Picks a list entry as the user does: the selection, then the list's
// notification to its parent (the program's own CB_SETCURSEL sends none).
void Pick(HWND combo, int index);
// The composed pixels of a control that are mostly yellow (the firmware
// text, smoothed at its edges); the stand-in's headless display only.
#ifndef _WIN32
int CountYellowPixels(testui::Driver& driver, HWND control);
#endif

}  // namespace pagetest
