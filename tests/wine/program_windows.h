// A fixture for tests that open the program's own dialogs and pages under
// Win32: the common controls and the program's resources registered, and a
// hidden popup to own what the test creates.
#pragma once

#include <gtest/gtest.h>

#include "platform/afx/afx.h"
#include "app/app_resources.h"

class ProgramWindowsUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        RegisterConfiguratorResources();
        ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    }
    void TearDown() override { host.DestroyWindow(); }

    CWnd host;
};
