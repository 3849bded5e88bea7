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

TEST_F(SerialPortTest, FailedSwitchLeavesNoPortOpen) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    TheLine().openable = false;
    EXPECT_EQ(port.Open(), 0);
    EXPECT_EQ(TheLine().open_handles, 0);
    BYTE b = 0;
    EXPECT_EQ(port.Write(1, &b), LINK_NO_PORT);
    EXPECT_EQ(port.Configure(), 0);
}

TEST_F(SerialPortTest, ConfigureSetsLineAndTimeoutsAndKeepsOtherFlags) {
    CSerialPort port;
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

TEST_F(SerialPortTest, WritePurgesBeforeAndAfterSoStaleBytesNeverReachTheReply) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    TheLine().received = {0xAA, 0xBB};
    TheLine().replies.push_back({1, 2, 3});
    const BYTE request[] = {9, 8};
    ASSERT_EQ(port.Write(2, request), LINK_OK);
    BYTE reply[3] = {};
    ASSERT_EQ(port.Read(3, reply), LINK_OK);
    EXPECT_EQ(Bytes(reply, reply + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(TheLine().calls, (std::vector<std::string>{"purge", "write", "purge", "read"}));
    EXPECT_EQ(port.m_nBytesWritten, 2);
    EXPECT_EQ(port.m_nBytesRead, 3);
}

TEST_F(SerialPortTest, ShortReadCountsWhatArrivedAndOneError) {
    CSerialPort port;
    ASSERT_EQ(port.Open(), 1);
    TheLine().received = Bytes(9, 0x55);
    BYTE reply[25] = {};
    EXPECT_EQ(port.Read(25, reply), LINK_TRANSFER_FAILED);
    EXPECT_EQ(port.m_nBytesRead, 9);
    EXPECT_EQ(port.m_nErrorCount, 1);
    EXPECT_EQ(reply[8], 0x55) << "bytes that did arrive stay in the destination";
}

}  // namespace
