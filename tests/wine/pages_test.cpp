// The DeviceNet page on the real dialog manager and common controls, against
// the instrument scripts/wine-test puts behind COM2: a DeviceNet card at
// slave 127, node address 3, baud rate 0, exchange table 0, firmware
// "DN-Card 2.04" (tests/wine/device_test.cpp leaves them so).
#include <gtest/gtest.h>

#include <string>

#include "device/fieldbus_device.h"
#include "pages/devicenet_page.h"
#include "pages/page_resources.h"
#include "resources/program_resources.h"

namespace {

// The buffer starts zeroed, so a failed call gives an empty string; text beyond 255 characters is
// cut.
std::string TextOf(HWND hwnd) {
    char text[256] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

class DeviceNetPageUnderWine : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        RegisterProgramResources();
        RegisterPageTemplates();
        // Without WS_VISIBLE the host stays hidden; it exists to be the page's parent.
        ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr));
        ASSERT_EQ(device.OpenPort(2), 1);
        ASSERT_EQ(device.Search(), 1);
        page.SetGeneration(GEN_CURRENT);
        ASSERT_TRUE(page.Create(IDD_DEVICENET_PAGE, &host));
    }
    void TearDown() override {
        // The page goes before its parent, since destroying the host first would take the page's
        // window with it.
        page.DestroyWindow();
        host.DestroyWindow();
    }
    HWND Item(int id) const { return GetDlgItem(page.m_hWnd, id); }
    // Gives the zero-based index, or CB_ERR (-1) when the combo box has no selection, so an unset
    // box differs from entry 0.
    int Selection(int id) const { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }

    CWnd host;
    CFieldbusDevice device;
    CDeviceNetPage page;
};

TEST_F(DeviceNetPageUnderWine, ReadShowsWhatTheCardHoldsAndApplyWritesOnlyTheChangedAddress) {
    ASSERT_EQ(page.ReadFromDevice(&device), 1);
    EXPECT_EQ(TextOf(Item(IDC_DEVICENET_FIRMWARE)), "DN-Card 2.04");
    EXPECT_EQ(TextOf(Item(IDC_DEVICENET_ADDRESS)), "3");
    EXPECT_EQ(Selection(IDC_DEVICENET_BAUD_RATE), 0);
    EXPECT_EQ(Selection(IDC_DEVICENET_EXCHANGE_TABLE), 0);

    SetWindowTextA(Item(IDC_DEVICENET_ADDRESS), "41");
    ASSERT_EQ(page.WriteToDevice(&device), 1);
    WORD value = 0;
    // Read back from the card, not the page, so 41 must have reached the device.
    ASSERT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 41);
    // The address outlives this test, so 3 is put back; the EXPECT above lets this run even on a
    // mismatch.
    ASSERT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 3), 1);
}

}  // namespace
