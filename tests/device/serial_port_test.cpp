#include "device/serial_port.h"

#include <gtest/gtest.h>

#include "tests/support/fake_comm.h"

namespace {

using fakecomm::Bytes;
using fakecomm::TheLine;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { fakecomm::Reset(); }
};

TEST_F(SerialPortTest, NewPortIsComOneClosedWithZeroCounters) {
    CSerialPort port;
    EXPECT_EQ(port.m_nPort, 1);
    EXPECT_EQ(port.m_hComm, INVALID_HANDLE_VALUE);
    EXPECT_EQ(port.m_nErrorCount, 0);
    EXPECT_EQ(port.m_nBytesWritten, 0);
    EXPECT_EQ(port.m_nBytesRead, 0);
    BYTE b = 0;
    EXPECT_EQ(port.Write(1, &b), LINK_NO_PORT);
    EXPECT_EQ(port.Read(1, &b), LINK_NO_PORT);
    // Both calls must give up before they reach the line: not even a purge may be logged.
    EXPECT_TRUE(TheLine().calls.empty());
}

// Windows opens COM10 and up only through the device namespace.
TEST_F(SerialPortTest, NameIsComAndTheNumberInTheDeviceNamespaceFromCom10) {
    CSerialPort port;
    for (WORD n : {3, 9, 10, 12, 65535}) {
        port.SetPortNumber(n);
        ASSERT_EQ(port.Open(), 1);
    }
    EXPECT_EQ(TheLine().opened_names,
              (std::vector<std::string>{"COM3", "COM9", "\\\\.\\COM10", "\\\\.\\COM12", "\\\\.\\COM65535"}));
    EXPECT_EQ(TheLine().open_handles, 1) << "every open must close the port before";
}

// The port is handed over to be given back before the line is changed, and
// taken back before the handle goes, on a switch and at the end alike.
TEST_F(SerialPortTest, EveryCloseGivesTheLineBackAsFound) {
    const DCB found = TheLine().dcb;
    {
        CSerialPort port;
        ASSERT_EQ(port.Open(), 1);
        ASSERT_EQ(TheLine().dcb.BaudRate, 57600u);
        port.SetPortNumber(2);
        ASSERT_EQ(port.Open(), 1);
        EXPECT_EQ(TheLine().calls, (std::vector<std::string>{"keep", "give back", "close", "keep"}));
    }
    EXPECT_EQ(TheLine().calls.back(), "close");
    const DCB& line = TheLine().dcb;
    EXPECT_EQ(line.BaudRate, found.BaudRate);
    EXPECT_EQ(line.ByteSize, found.ByteSize);
    EXPECT_EQ(line.Parity, found.Parity);
    EXPECT_EQ(line.StopBits, found.StopBits);
    EXPECT_EQ(line.fRtsControl, found.fRtsControl);
    EXPECT_EQ(TheLine().timeouts.ReadTotalTimeoutConstant, 7u);
    EXPECT_EQ(TheLine().timeouts.WriteTotalTimeoutConstant, 7u);
}

TEST_F(SerialPortTest, FailedSwitchLeavesNoPortOpen) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    // The refused open still has to release the handle of the first one, so the object ends with
    // no port rather than with the old one.
    TheLine().openable = false;
    EXPECT_EQ(port.Open(), 0);
    EXPECT_EQ(TheLine().open_handles, 0);
    BYTE b = 0;
    EXPECT_EQ(port.Write(1, &b), LINK_NO_PORT);
    EXPECT_EQ(port.Configure(), 0);
}

TEST_F(SerialPortTest, ConfigureSetsLineAndTimeoutsAndKeepsOtherFlags) {
    CSerialPort port;
    // Configure is not called here: the settings checked below must come from Open itself.
    ASSERT_EQ(port.Open(), 1);
    const DCB& dcb = TheLine().dcb;
    EXPECT_EQ(dcb.BaudRate, 57600u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, EVENPARITY);
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_TOGGLE);
    EXPECT_EQ(dcb.fOutX, 1u) << "flags the driver reported stay as they were";
    EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_ENABLE);
    const COMMTIMEOUTS& t = TheLine().timeouts;
    // Windows adds constant and multiplier times length: a read of 25 bytes may take 25 * 1 + 100
    // = 125 ms, a write of 25 bytes 25 * 100 + 100 = 2600 ms.
    EXPECT_EQ(t.ReadIntervalTimeout, 50u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 1u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 100u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 100u);
}

TEST_F(SerialPortTest, WriteWithNullBufferChangesNothing) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    EXPECT_EQ(port.Write(4, nullptr), LINK_NO_PORT);
    EXPECT_EQ(port.m_nBytesWritten, 0);
    EXPECT_EQ(port.m_nErrorCount, 0);
    EXPECT_TRUE(TheLine().writes.empty());
}

// Stale bytes never reach the reply, and the request is whole on the line
// before RTS drops or anything is purged; the purge after the write takes
// received bytes only, as what is left to send is the request itself. A
// driver that refuses toggle mode, or does not keep it, gets RTS by hand.
TEST_F(SerialPortTest, WriteSendsTheRequestWholeThenDropsWhatArrivedMeanwhile) {
    struct Case {
        const char* name;
        bool toggleRefused;
        bool toggleNotKept;
        bool hasRts;
        DWORD rtsControl;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> byHand = {"purge", "setrts", "write", "flush", "clrrts", "purge rx", "read"};
    const std::vector<std::string> bare = {"purge", "write", "flush", "purge rx", "read"};
    const Case cases[] = {{"driver toggles", false, false, true, RTS_CONTROL_TOGGLE, bare},
                          {"driver refuses toggle", true, false, true, RTS_CONTROL_DISABLE, byHand},
                          {"driver does not keep toggle", false, true, true, RTS_CONTROL_DISABLE, byHand},
                          {"no RTS to switch", true, false, false, RTS_CONTROL_DISABLE, bare}};
    for (const Case& c : cases) {
        fakecomm::Reset();
        TheLine().toggle_refused = c.toggleRefused;
        TheLine().toggle_not_kept = c.toggleNotKept;
        TheLine().has_rts = c.hasRts;
        CSerialPort port;
        ASSERT_EQ(port.Open(), 1) << c.name;
        EXPECT_EQ(TheLine().dcb.fRtsControl, c.rtsControl) << c.name;
        EXPECT_EQ(TheLine().dcb.BaudRate, 57600u) << c.name << ": the line is set either way";
        TheLine().calls.clear();
        TheLine().received = {0xAA, 0xBB};
        TheLine().replies.push_back({1, 2, 3});
        const BYTE request[] = {9, 8};
        ASSERT_EQ(port.Write(2, request), LINK_OK) << c.name;
        BYTE reply[3] = {};
        ASSERT_EQ(port.Read(3, reply), LINK_OK) << c.name;
        EXPECT_EQ(Bytes(reply, reply + 3), (Bytes{1, 2, 3})) << c.name;
        EXPECT_EQ(TheLine().calls, c.calls) << c.name;
        EXPECT_EQ(port.m_nBytesWritten, 2) << c.name;
        EXPECT_EQ(port.m_nBytesRead, 3) << c.name;
    }
}

TEST_F(SerialPortTest, ShortReadCountsWhatArrivedAndOneError) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    // Nine of 25 bytes arrive: the read fails as a whole, yet adds 9 to the read count and one
    // error, not one for each missing byte.
    TheLine().received = Bytes(9, 0x55);
    BYTE reply[25] = {};
    EXPECT_EQ(port.Read(25, reply), LINK_TRANSFER_FAILED);
    EXPECT_EQ(port.m_nBytesRead, 9);
    EXPECT_EQ(port.m_nErrorCount, 1);
    EXPECT_EQ(reply[8], 0x55) << "bytes that did arrive stay in the destination";
}

}  // namespace
