// The device link on Win32's serial calls (kernel32, as Wine gives them),
// against simulated instruments that scripts/wine-test puts behind the ports:
//   COM1  PROFIBUS card at slave 255, node address 3, firmware "SIM FW 1.00"
//   COM2  DeviceNet card at slave 127, firmware "DN-Card 2.04"
//   COM3  an instrument at slave 1, which no search address reaches
//   COM4  an instrument that damages every reply's CRC
//   COM9  nothing behind the name (under Wine the machine's own serial
//         devices take the free names from COM5 up)
// Attempt counts are not asserted where an instrument answers: what a test
// holds is what the instrument and the caller saw, not how the line got there.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "device/fieldbus_device.h"
#include "device/line_trace.h"
#include "device/link_result.h"

namespace {

TEST(DeviceUnderWine, FindsTheInstrumentAt255ReadsItsIdentityAndKeepsWhatIsWritten) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 255);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
    char text[20];
    ASSERT_EQ(device.ReadFirmware(text), 1);
    EXPECT_STREQ(text, "SIM FW 1.00");

    WORD value = 0;
    ASSERT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 3);
    ASSERT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 45), 1);
    ASSERT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 45);
    ASSERT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 3), 1);
}

TEST(DeviceUnderWine, SwitchesPortAndFindsTheInstrumentAt127AfterTheEarlierAddressesFail) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.OpenPort(2), 1);
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 127);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_DEVICENET);
    char text[20];
    ASSERT_EQ(device.ReadFirmware(text), 1);
    EXPECT_STREQ(text, "DN-Card 2.04");
}

TEST(DeviceUnderWine, SearchWithNobodyAnsweringFailsAfterEveryAttemptAndKeepsTheSlave) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(3), 1);
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.m_bySlave, 255);
    EXPECT_EQ(device.m_master.m_nErrorCount, 21);
    EXPECT_EQ(device.m_master.m_nBytesWritten, 21 * 8) << "every request went out whole";
}

TEST(DeviceUnderWine, DamagedRepliesAreRefusedOnEveryAttempt) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(4), 1);
    BYTE data[24];
    // The code is the last attempt's: a time-out when that request was lost.
    const int code = device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, data);
    EXPECT_TRUE(code == LINK_CRC_MISMATCH || code == LINK_TRANSFER_FAILED) << code;
    EXPECT_EQ(device.m_master.m_nBytesWritten, 3 * 8);
    EXPECT_EQ(device.ReadFieldbusKind(), 0);
}

TEST(DeviceUnderWine, MissingPortFailsToOpenAndLeavesNoPortOpen) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    EXPECT_EQ(device.OpenPort(9), 0);
    EXPECT_EQ(device.m_master.m_hComm, INVALID_HANDLE_VALUE);
    EXPECT_EQ(device.Search(), 0);
}

// Wine refuses RTS toggle mode, as some drivers do: the port then switches
// RTS by hand where the device has the line, and the trace's open line says
// which of the three really happens.
TEST(DeviceUnderWine, TheTraceSaysHowTheTransmitterIsReallySwitched) {
    char szDir[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof szDir, szDir), 0u);
    const std::string path = std::string(szDir) + "fieldbus-wine-trace.txt";
    std::string first;
    {
        CLineTrace trace;
        ASSERT_TRUE(trace.Start(path.c_str()));
        CFieldbusDevice device;
        device.m_master.SetTrace(&trace);
        ASSERT_EQ(device.OpenPort(1), 1);
        ASSERT_EQ(device.Search(), 1);
        std::ifstream file(path);
        ASSERT_TRUE(std::getline(file, first));
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(device.m_master.m_hComm, &dcb));
        std::string expected = "not switched (no RTS on this device)";
        if (dcb.fRtsControl == RTS_CONTROL_TOGGLE) {
            expected = "RTS toggled by the driver";
        } else if (EscapeCommFunction(device.m_master.m_hComm, CLRRTS)) {
            expected = "RTS by hand";
        }
        EXPECT_EQ(first.substr(first.size() - std::min(first.size(), expected.size())), expected) << first;
    }
    std::remove(path.c_str());
}

}  // namespace
