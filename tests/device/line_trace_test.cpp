// The line trace of known sessions on the scripted line, times masked: what
// a technician reads, line by line, and the one stderr line of a failed open.
#include "device/line_trace.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "device/fieldbus_device.h"
#include "tests/support/fake_comm.h"

namespace {

using fakecomm::Bytes;
using fakecomm::TheLine;
using fakecomm::WithCrc;

class LineTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakecomm::Reset();
        path_ = ::testing::TempDir() + "line-trace-" + std::to_string(getpid()) + ".txt";
        ASSERT_TRUE(CLineTrace::Get().Start(path_.c_str()));
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // The trace so far, each line with its time replaced by "T".
    std::vector<std::string> MaskedLines() const {
        std::vector<std::string> lines;
        std::ifstream file(path_);
        std::string line;
        const std::regex time(R"(^ *[0-9]+\.[0-9]{2} )");
        while (std::getline(file, line)) {
            EXPECT_TRUE(std::regex_search(line, time)) << line;
            EXPECT_EQ(line.find(' ', 10), 10u) << "times take ten columns: " << line;
            lines.push_back(std::regex_replace(line, time, "T "));
        }
        return lines;
    }

    std::string path_;
};

Bytes ProbeReply(BYTE slave) {
    Bytes reply{slave, 0x03, 20};
    reply.resize(23, 0);
    return WithCrc(reply);
}

TEST_F(LineTraceTest, SearchThroughEveryKindOfFailureThenARead) {
    TheLine().received = {0x00, 0xFF, 0x12};  // noise left on the line
    Bytes damaged = ProbeReply(63);
    damaged.back() ^= 0xFF;
    TheLine().replies = {{}, {}, {}, WithCrc({63, 0x83, 0x02}), damaged, ProbeReply(95), ProbeReply(95),
                         WithCrc({95, 0x03, 0x02, 0x05, 0x00})};
    {
        auto device = std::make_unique<CFieldbusDevice>();
        ASSERT_EQ(device->OpenPort(1), 1);
        ASSERT_EQ(device->Search(), 1);
        BYTE abyNode[2];
        ASSERT_EQ(device->m_master.ReadHoldingRegisters(device->m_bySlave, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    }
    const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    const std::vector<std::string> expected = {
        "T open   COM1 /dev/ttyFAKE0 57600 8E1 RTS by hand",
        "T drop   3 bytes 00 FF 12",
        "T send   FF 03 30 00 00 0A DF 13",
        "T result time-out after 0 of 25 bytes",
        "T send   FF 03 30 00 00 0A DF 13",
        "T result time-out after 0 of 25 bytes",
        "T send   FF 03 30 00 00 0A DF 13",
        "T result time-out after 0 of 25 bytes",
        "T send   3F 03 30 00 00 0A CE 13",
        "T recv   3F 83 02 A1 3D",
        "T result exception 2 (illegal data address)",
        "T send   3F 03 30 00 00 0A CE 13",
        "T recv   3F 03 14" + zeros + " 38 A1",
        "T result CRC error",
        "T send   3F 03 30 00 00 0A CE 13",
        "T recv   5F 03 14" + zeros + " 96 74",
        "T result reply from slave 95, sent to 63",
        "T send   5F 03 30 00 00 0A C7 B3",
        "T recv   5F 03 14" + zeros + " 96 74",
        "T result ok",
        "T send   5F 03 30 11 00 01 D6 71",
        "T recv   5F 03 02 05 00 12 D9",
        "T result ok",
        "T close  COM1 written 64 read 87 errors 4",
    };
    EXPECT_EQ(MaskedLines(), expected);
}

TEST_F(LineTraceTest, AnEchoOfTheRequestIsNamedAsOurOwn) {
    TheLine().echo = true;
    TheLine().replies = {WithCrc({0xFF, 0x03, 0x02, 0x07, 0x00})};
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(3), 1);
    BYTE abyNode[2];
    ASSERT_EQ(device.m_master.ReadHoldingRegisters(device.m_bySlave, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    EXPECT_EQ(abyNode[0], 7) << "reading the echo must not cost the reply behind it";
    const std::vector<std::string> lines = MaskedLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "T drop   8 bytes " + std::string("FF 03 30 11 00 01 CE D1") + " (our own request)");
}

TEST_F(LineTraceTest, ALateEchoInFrontOfTheReplyIsNamedNotLeftToLookLikeNoise) {
    const Bytes request{0xFF, 0x03, 0x30, 0x11, 0x00, 0x01, 0xCE, 0xD1};
    Bytes echoThenReply = request;
    const Bytes reply = WithCrc({0xFF, 0x03, 0x02, 0x07, 0x00});
    echoThenReply.insert(echoThenReply.end(), reply.begin(), reply.end());
    TheLine().replies = {echoThenReply, reply};
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    BYTE abyNode[2];
    ASSERT_EQ(device.m_master.ReadHoldingRegisters(device.m_bySlave, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    const std::vector<std::string> lines = MaskedLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "T recv   FF 03 30 11 00 01 CE");
    EXPECT_EQ(lines[3], "T result CRC error (begins with our own request)");
}

TEST_F(LineTraceTest, SwitchingPortsClosesTheOldOneUnderItsOwnName) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.OpenPort(4), 1);
    const std::vector<std::string> lines = MaskedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "T close  COM1 written 0 read 0 errors 0");
    EXPECT_EQ(lines[2], "T open   COM4 /dev/ttyFAKE0 57600 8E1 RTS by hand");
}

TEST_F(LineTraceTest, AFailedOpenSaysWhereAndWhyOnStderrAndInTheTrace) {
    TheLine().openable = false;
    TheLine().device_path = "/dev/ttyUSB3";
    TheLine().open_failure = "permission denied: add yourself to the dialout group";
    CFieldbusDevice device;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(device.OpenPort(2), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot open COM2 (/dev/ttyUSB3): permission denied: add yourself to the dialout group\n");
    EXPECT_EQ(MaskedLines(), std::vector<std::string>{
                                 "T fail   COM2 /dev/ttyUSB3: permission denied: add yourself to the dialout group"});
}

}  // namespace
