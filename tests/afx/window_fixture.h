// Windows for the framework's tests: a plain window class whose procedure
// records what reaches it (what the message maps leave over), on the
// headless display.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/display/driver.h"

namespace afx_test {

constexpr char kRecorderClass[] = "AfxTestRecorder";

// Messages that reached the class procedure of recorder windows, in order.
std::vector<UINT>& ClassProcLog();

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    // A visible top-level window of the recorder class.
    HWND RawTopLevel();
    HWND RawChild(HWND parent, const char* className, int id, DWORD style = 0, const char* text = "");

    display::Driver driver;
};

}  // namespace afx_test
