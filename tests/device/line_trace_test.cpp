// The line trace of known sessions on the scripted line, times masked: what
// a technician reads, line by line, and the one stderr line of a failed open.
#include "device/line_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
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
        ASSERT_TRUE(trace_.Start(path_.c_str()));
        device_.m_master.SetTrace(&trace_);
    }
    void TearDown() override { std::remove(path_.c_str()); }

    // The trace so far, each line with its time replaced by "T".
    std::vector<std::string> MaskedLines() const {
        std::vector<std::string> lines;
        std::ifstream file(path_);
        std::string line;
        const std::regex time(R"(^ *[0-9]+\.[0-9]{2} )");
        while (std::getline(file, line)) {
            // EXPECT is used because ASSERT cannot return from a method that gives back a value.
            EXPECT_TRUE(std::regex_search(line, time)) << line;
            // The search starts at index 10, past the padding, so the first space found must be
            // the one right behind the time: six blanks and "1.25" fill columns 0 to 9.
            EXPECT_EQ(line.find(' ', 10), 10u) << "times take ten columns: " << line;
            lines.push_back(std::regex_replace(line, time, "T "));
        }
        return lines;
    }

    std::string path_;
    CLineTrace trace_;
    CFieldbusDevice device_;
};

// A valid answer to the ten-register probe: 3 header bytes, 20 zero data bytes and 2 CRC bytes
// make the 25 the trace speaks of.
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
        device->m_master.SetTrace(&trace_);
        ASSERT_EQ(device->OpenPort(1), 1);
        ASSERT_EQ(device->Search(), 1);
        BYTE abyNode[2];
        ASSERT_EQ(device->m_master.ReadHoldingRegisters(device->m_bySlave, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    }
    const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    const std::vector<std::string> expected = {
        "T open   COM1 /dev/ttyFAKE0 57600 8E1 RS-485 kernel mode",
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
    CFieldbusDevice& device = device_;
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
    CFieldbusDevice& device = device_;
    ASSERT_EQ(device.OpenPort(1), 1);
    BYTE abyNode[2];
    ASSERT_EQ(device.m_master.ReadHoldingRegisters(device.m_bySlave, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    const std::vector<std::string> lines = MaskedLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "T recv   FF 03 30 11 00 01 CE");
    EXPECT_EQ(lines[3], "T result CRC error (begins with our own request)");
}

TEST_F(LineTraceTest, SwitchingPortsClosesTheOldOneUnderItsOwnName) {
    CFieldbusDevice& device = device_;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.OpenPort(4), 1);
    const std::vector<std::string> lines = MaskedLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "T close  COM1 written 0 read 0 errors 0");
    EXPECT_EQ(lines[2], "T open   COM4 /dev/ttyFAKE0 57600 8E1 RS-485 kernel mode");
}

TEST_F(LineTraceTest, AFailedOpenSaysWhereAndWhyOnStderrAndInTheTrace) {
    TheLine().openable = false;
    TheLine().device_path = "/dev/ttyUSB3";
    TheLine().open_failure = "permission denied: add yourself to the dialout group";
    CFieldbusDevice& device = device_;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(device.OpenPort(2), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot open COM2 (/dev/ttyUSB3): permission denied: add yourself to the dialout group\n");
    EXPECT_EQ(MaskedLines(), std::vector<std::string>{
                                 "T fail   COM2 /dev/ttyUSB3: permission denied: add yourself to the dialout group"});
}

// The open line says what really switches the transmitter: the driver in
// toggle mode, RTS by hand where the driver refuses or drops toggle mode,
// or nothing on a device without RTS.
TEST_F(LineTraceTest, TheOpenLineSaysHowTheTransmitterIsSwitched) {
    struct Case {
        bool toggleRefused;
        bool toggleNotKept;
        bool hasRts;
        const char* direction;
    };
    const Case cases[] = {{false, false, true, "RS-485 kernel mode"},
                          {true, false, true, "RTS by hand"},
                          {false, true, true, "RTS by hand"},
                          {true, false, false, "not switched (no RTS on this device)"}};
    for (const Case& c : cases) {
        fakecomm::Reset();
        TheLine().toggle_refused = c.toggleRefused;
        TheLine().toggle_not_kept = c.toggleNotKept;
        TheLine().has_rts = c.hasRts;
        ASSERT_TRUE(trace_.Start(path_.c_str()));
        ASSERT_EQ(device_.OpenPort(1), 1);
        const std::vector<std::string> lines = MaskedLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), std::string("T open   COM1 /dev/ttyFAKE0 57600 8E1 ") + c.direction);
    }
}

TEST(LineTraceTarget, TheOptionWinsOverTheEnvironment) {
    EXPECT_EQ(CLineTrace::ChooseTarget("mine.txt", "theirs.txt"), "mine.txt");
    EXPECT_EQ(CLineTrace::ChooseTarget("", "theirs.txt"), "theirs.txt");
    EXPECT_EQ(CLineTrace::ChooseTarget("", nullptr), "");
    EXPECT_EQ(CLineTrace::ChooseTarget("", ""), "");
}

// A target is taken without ever waiting for it: a FIFO nobody reads would
// otherwise hang the program before its window. Only files and character
// devices take the trace; a regular file starts empty.
TEST(LineTraceTarget, OnlyFilesAndCharacterDevicesAreTakenAndNothingBlocks) {
    const std::string dir = ::testing::TempDir() + "trace-targets-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string file = dir + "/notes.txt";
    std::ofstream(file) << "a user's notes\n";
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string readFifo = dir + "/read-fifo";
    ASSERT_EQ(mkfifo(readFifo.c_str(), 0600), 0);
    const int reader = open(readFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        std::string path;
        bool taken;
        std::string complaint;
    };
    const Case cases[] = {{file, true, ""},
                          {"/dev/null", true, ""},
                          {fifo, false, "nothing reads it"},
                          {readFifo, false, "not a file or a character device"},
                          {dir, false, "Is a directory"},
                          {dir + "/missing/trace.txt", false, "No such file or directory"}};
    for (const Case& c : cases) {
        CLineTrace trace;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(trace.Start(c.path.c_str()), c.taken) << c.path;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(trace.IsOn(), c.taken) << c.path;
        EXPECT_EQ(err, c.taken ? "" : "cannot write the line trace to " + c.path + ": " + c.complaint + "\n");
    }
    std::ifstream emptied(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(emptied), {}), "");
    close(reader);
    for (const std::string& p : {file, fifo, readFifo}) std::remove(p.c_str());
    rmdir(dir.c_str());
}

// A trace that cannot be written says so once and stops; the line goes on.
TEST_F(LineTraceTest, ATraceThatCannotBeWrittenSaysSoOnceAndTheLineGoesOn) {
    CLineTrace full;
    ASSERT_TRUE(full.Start("/dev/full"));
    device_.m_master.SetTrace(&full);
    TheLine().replies = {WithCrc({0xFF, 0x03, 0x02, 0x07, 0x00}), WithCrc({0xFF, 0x03, 0x02, 0x08, 0x00})};
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(device_.OpenPort(1), 1);
    BYTE abyNode[2] = {};
    EXPECT_EQ(device_.m_master.ReadHoldingRegisters(0xFF, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    EXPECT_EQ(device_.m_master.ReadHoldingRegisters(0xFF, 1, REG_NODE_ADDRESS, abyNode), LINK_OK);
    EXPECT_EQ(abyNode[0], 8);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "the line trace to /dev/full stopped: No space left on device\n");
    EXPECT_FALSE(full.IsOn());
    device_.m_master.SetTrace(nullptr);
}

}  // namespace
