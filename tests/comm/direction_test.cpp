// How the transmitter is switched, against a stand-in for the modem lines
// and RS-485 mode of a device (a pseudo-terminal carries the bytes): RTS
// toggle mode is the driver's RS-485 mode and is refused without one; RTS
// by hand is EscapeCommFunction's; and what a closed port gives back.
#include "platform/comm/line_control.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comm/serial_device.h"
#include "tests/support/pty_pair.h"

namespace {

// A device's lines, as the test chooses them; every change is logged, and a
// drop of RTS notes whether the bytes of the write had reached the far end.
struct Lines {
    // With both flags false, every call below returns false and leaves the state alone, which is
    // how a device with neither ability looks to the code under test.
    bool hasRs485 = false;
    bool hasModemLines = false;
    serial_rs485 rs485{};
    int modemLines = TIOCM_DTR;
    std::vector<std::string> log;
    // Descriptor of the pseudo-terminal's far end, filled in by SetUp. Until then it is -1, which
    // poll ignores, so a drop of RTS would be logged without the note about bytes.
    int peer = -1;
};

// Keeps only a reference, so the Lines must outlive the device that owns this object. The fixture
// holds them as a member, which also lets a test inspect them after the device is gone.
class FakeControl : public comm::LineControl {
public:
    explicit FakeControl(Lines& lines) : lines_(lines) {}
    bool GetRs485(serial_rs485* rs) override {
        if (lines_.hasRs485) *rs = lines_.rs485;
        return lines_.hasRs485;
    }
    bool SetRs485(const serial_rs485& rs) override {
        if (!lines_.hasRs485) return false;
        lines_.rs485 = rs;
        lines_.log.push_back(rs.flags & SER_RS485_ENABLED ? "rs485 on" : "rs485 off");
        return true;
    }
    bool GetModemLines(int* lines) override {
        if (lines_.hasModemLines) *lines = lines_.modemLines;
        return lines_.hasModemLines;
    }
    bool SetModemLines(int lines) override {
        if (!lines_.hasModemLines) return false;
        lines_.modemLines = lines;
        lines_.log.push_back("lines " + std::to_string(lines));
        return true;
    }
    bool SetModemLine(int line, bool on) override {
        if (!lines_.hasModemLines) return false;
        lines_.modemLines = on ? lines_.modemLines | line : lines_.modemLines & ~line;
        // A change of any other line, DTR for instance, is applied but not logged, so tests can
        // compare the log with an exact list of RTS moves.
        if (line != TIOCM_RTS) return true;
        std::string entry = on ? "rts up" : "rts down";
        if (!on) {
            // The zero time-out means no waiting: the bytes must be readable at the far end at the
            // very moment RTS falls. If RTS fell too early, the entry would stay "rts down" and
            // the exact comparison would fail.
            pollfd p{lines_.peer, POLLIN, 0};
            if (poll(&p, 1, 0) > 0) entry += " after the bytes";
        }
        lines_.log.push_back(entry);
        return true;
    }

private:
    Lines& lines_;
};

DCB ToggleBlock() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    dcb.BaudRate = CBR_57600;
    dcb.ByteSize = 8;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    return dcb;
}

class Direction : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        lines.peer = pty.master();
    }
    std::unique_ptr<comm::SerialDevice> Open() {
        std::string failure;
        auto device = comm::SerialDevice::Open(pty.slave_path(), &failure, std::make_unique<FakeControl>(lines));
        EXPECT_TRUE(device) << failure;
        return device;
    }
    // Sends eight bytes and takes them out at the far end again. Emptying it matters: bytes left
    // from one write would make the next drop of RTS look as if it came after its own bytes.
    void WriteRequest(comm::SerialDevice& device) {
        const BYTE request[] = {0xFF, 0x03, 0x30, 0x00, 0x00, 0x0A, 0xDF, 0x13};
        DWORD written = 0;
        ASSERT_TRUE(device.Write(request, sizeof request, &written));
        ASSERT_EQ(written, sizeof request);
        BYTE seen[16];
        ASSERT_EQ(read(pty.master(), seen, sizeof seen), static_cast<ssize_t>(sizeof request));
    }

    testsupport::PtyPair pty;
    Lines lines;
};

TEST_F(Direction, TheDriversRs485ModeSwitchesWhenItHasOne) {
    lines.hasRs485 = true;
    // Both abilities are offered, so the Kernel result shows that RS-485 mode is preferred to
    // moving RTS by hand.
    lines.hasModemLines = true;
    auto device = Open();
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->ApplyState(ToggleBlock()));
    EXPECT_EQ(device->DirectionMode(), comm::Direction::Kernel);
    EXPECT_TRUE(lines.rs485.flags & SER_RS485_RTS_ON_SEND);
    EXPECT_EQ(device->State().fRtsControl, RTS_CONTROL_TOGGLE);
    // Applying the state has itself logged the switch to RS-485 mode; only what the write does
    // should be counted from here.
    lines.log.clear();
    WriteRequest(*device);
    EXPECT_TRUE(lines.log.empty()) << "the driver alone moves RTS";
    // The flags were zero when the device was opened, so a restored mode has the enabled bit
    // clear.
    device.reset();
    EXPECT_FALSE(lines.rs485.flags & SER_RS485_ENABLED) << "the mode found at open comes back";
}

// Refused as a Windows driver without toggle mode refuses it: the line is
// left as it was, and the program switches RTS itself.
TEST_F(Direction, WithoutRs485ModeToggleIsRefusedAndChangesNothing) {
    for (bool hasModemLines : {true, false}) {
        lines.hasModemLines = hasModemLines;
        auto device = Open();
        ASSERT_TRUE(device);
        const DCB before = device->State();
        DCB toggle = ToggleBlock();
        toggle.BaudRate = CBR_19200;
        EXPECT_FALSE(device->ApplyState(toggle));
        EXPECT_EQ(device->DirectionMode(), comm::Direction::None);
        EXPECT_EQ(device->State().BaudRate, before.BaudRate);
        EXPECT_NE(device->State().fRtsControl, RTS_CONTROL_TOGGLE);
        DCB byHand = ToggleBlock();
        byHand.fRtsControl = RTS_CONTROL_DISABLE;
        EXPECT_TRUE(device->ApplyState(byHand));
        EXPECT_EQ(device->State().BaudRate, CBR_57600);
        EXPECT_EQ(device->Escape(SETRTS), hasModemLines);
    }
}

// RTS by hand as the master does it: up, write, flush, down; the escapes
// move the device's RTS line and nothing else.
TEST_F(Direction, EscapesSwitchRtsAroundEachWrite) {
    lines.hasModemLines = true;
    auto device = Open();
    ASSERT_TRUE(device);
    const BYTE request[] = {0xFF, 0x03, 0x30, 0x00, 0x00, 0x0A, 0xDF, 0x13};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(device->Escape(SETRTS));
        DWORD written = 0;
        ASSERT_TRUE(device->Write(request, sizeof request, &written));
        ASSERT_TRUE(device->Flush());
        ASSERT_TRUE(device->Escape(CLRRTS));
        BYTE seen[16];
        ASSERT_EQ(read(pty.master(), seen, sizeof seen), static_cast<ssize_t>(sizeof request));
    }
    EXPECT_EQ(lines.log, (std::vector<std::string>{"rts up", "rts down after the bytes", "rts up",
                                                   "rts down after the bytes"}));
}

TEST_F(Direction, ClosingGivesBackTheSettingsAndModemLinesFound) {
    lines.hasModemLines = true;
    lines.modemLines = TIOCM_DTR | TIOCM_RTS;
    termios cooked{};
    ASSERT_EQ(tcgetattr(pty.held_slave(), &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    cfsetispeed(&cooked, B9600);
    cfsetospeed(&cooked, B9600);
    ASSERT_EQ(tcsetattr(pty.held_slave(), TCSANOW, &cooked), 0);

    auto device = Open();
    ASSERT_TRUE(device);
    DCB byHand = ToggleBlock();
    byHand.fRtsControl = RTS_CONTROL_DISABLE;
    ASSERT_TRUE(device->ApplyState(byHand));
    WriteRequest(*device);
    EXPECT_EQ(lines.modemLines & TIOCM_RTS, 0);
    device.reset();

    termios after{};
    ASSERT_EQ(tcgetattr(pty.held_slave(), &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_EQ(cfgetispeed(&after), B9600);
    EXPECT_EQ(lines.modemLines, TIOCM_DTR | TIOCM_RTS);
}

}  // namespace
