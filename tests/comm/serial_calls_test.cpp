// The serial calls against a pseudo-terminal whose far end the test plays.
#include "platform/comm/comm.h"

#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "tests/support/port_env.h"
#include "tests/support/pty_pair.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

HANDLE OpenCom(int n) {
    std::string name = "COM" + std::to_string(n);
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Returns void because the ASSERT macros leave the function with a bare return.
void PeerWrite(int fd, std::vector<BYTE> bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Each test gets its own pseudo-terminal, opened as COM4. The test acts as the remote device
// through pty.master(), while the calls under test use port.
class SerialCalls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port = OpenCom(4);
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
    }
    void TearDown() override {
        // A test may leave port invalid, for example when a second open fails, and there is then
        // nothing to close.
        if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
    }
    // The total limit of a read is multiplier times the requested count plus constant, in
    // milliseconds. The write time-outs are left at zero, which means none.
    void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
        COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
        ASSERT_TRUE(SetCommTimeouts(port, &t));
    }
    // ReadFile of count bytes: what arrived and how long it took.
    std::pair<DWORD, milliseconds> TimedRead(DWORD count, BOOL expected = TRUE) {
        buffer.assign(count + 8, 0);
        DWORD got = 0;
        auto start = Clock::now();
        EXPECT_EQ(ReadFile(port, buffer.data(), count, &got, nullptr), expected);
        return {got, std::chrono::duration_cast<milliseconds>(Clock::now() - start)};
    }

    testsupport::PtyPair pty;
    // Must stay below pty: members are initialised in order of declaration, and this one needs the
    // slave's path. SetUp then opens COM4 with the variable already in place.
    testsupport::ScopedPortPath env{4, pty.slave_path()};
    HANDLE port = INVALID_HANDLE_VALUE;
    std::vector<BYTE> buffer;
};

TEST_F(SerialCalls, OpenIsExclusiveUntilClosed) {
    // The fixture already holds COM4, so this second open must fail until the handle is closed.
    EXPECT_EQ(OpenCom(4), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(port));
    port = OpenCom(4);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
}

TEST(SerialOpen, FailsForMissingDevicesFilesAndOtherNames) {
    char file[] = "/tmp/fieldbus-not-a-tty-XXXXXX";
    int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    testsupport::ScopedPortPath missing(5, "/dev/fieldbus-no-such-port");
    testsupport::ScopedPortPath plain(6, file);
    EXPECT_EQ(OpenCom(5), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenCom(6), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(file, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    unlink(file);
    int unrelated = 0;
    // An address that never came from an open is refused, not followed as if it were a handle.
    EXPECT_FALSE(CloseHandle(&unrelated));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

// What reads back is what the driver does: a pseudo-terminal keeps the
// speed but has no parity and no RTS to toggle.
TEST_F(SerialCalls, LineSettingsReadBackAsTheDriverHoldsThemAndBadOnesAreRefused) {
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = CBR_57600;
    dcb.ByteSize = 8;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    EXPECT_FALSE(SetCommState(port, &dcb)) << "a pseudo-terminal has no RS-485 mode for toggle mode";
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_NE(back.BaudRate, 57600u) << "a refused block changes nothing";
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    ASSERT_TRUE(SetCommState(port, &dcb)) << "a pseudo-terminal drops parity: not an error";
    EXPECT_FALSE(EscapeCommFunction(port, SETRTS)) << "nor has it an RTS line";
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 57600u);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, NOPARITY);
    EXPECT_EQ(back.fRtsControl, RTS_CONTROL_DISABLE);

    DCB bad = dcb;
    bad.BaudRate = 12345;
    EXPECT_FALSE(SetCommState(port, &bad));
    bad = dcb;
    bad.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port, &bad));
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 57600u) << "a refused block changes nothing";
}

TEST_F(SerialCalls, TimeoutsReadBackAsApplied) {
    COMMTIMEOUTS t{50, 1, 100, 100, 100};
    ASSERT_TRUE(SetCommTimeouts(port, &t));
    COMMTIMEOUTS back{};
    ASSERT_TRUE(GetCommTimeouts(port, &back));
    EXPECT_EQ(back.ReadIntervalTimeout, 50u);
    EXPECT_EQ(back.ReadTotalTimeoutConstant, 100u);
    EXPECT_EQ(back.WriteTotalTimeoutConstant, 100u);
}

TEST_F(SerialCalls, ReadReturnsTheMomentTheCountIsComplete) {
    SetTimeouts(50, 1, 2000);
    // Eleven bytes for a read of ten: the read must stop at its count and leave the last byte
    // queued.
    PeerWrite(pty.master(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    auto [got, took] = TimedRead(10);
    EXPECT_EQ(got, 10u);
    // The total limit would be 10 * 1 + 2000 = 2010 ms, so an end below one second comes from the
    // full count and not from a time-out.
    EXPECT_LT(took, milliseconds(1000));
    auto [rest, _] = TimedRead(1);
    EXPECT_EQ(rest, 1u);
    EXPECT_EQ(buffer[0], 11) << "the byte past the count waits for the next read";
}

TEST_F(SerialCalls, SilentLineEndsAtTheTotalTimeoutNotBefore) {
    SetTimeouts(50, 1, 100);
    auto [got, took] = TimedRead(25);
    EXPECT_EQ(got, 0u);
    // 25 bytes * 1 ms + 100 ms = 125 ms. The 50 ms interval must not end the read sooner, as no
    // byte has arrived to start it.
    EXPECT_GE(took, milliseconds(125));
    EXPECT_LT(took, milliseconds(1000));
}

TEST_F(SerialCalls, IntervalRunsFromTheLastByteOnly) {
    // The first byte comes after 150 ms, far beyond the 40 ms interval, and the third 20 ms after
    // the second, within it.
    SetTimeouts(40, 0, 2000);
    std::thread peer([&] {
        std::this_thread::sleep_for(milliseconds(150));
        PeerWrite(pty.master(), {1, 2});
        std::this_thread::sleep_for(milliseconds(20));
        PeerWrite(pty.master(), {3});
    });
    auto [got, took] = TimedRead(10);
    peer.join();
    EXPECT_EQ(got, 3u) << "a gap shorter than the interval does not end the read";
    // The last byte arrives no earlier than 170 ms and 40 ms of silence must follow, so the read
    // lasts at least 210 ms, well short of its 2000 ms total.
    EXPECT_GE(took, milliseconds(150 + 20 + 40)) << "no interval before the first byte";
    EXPECT_LT(took, milliseconds(1500));
}

TEST_F(SerialCalls, TrickleWithinTheIntervalIsCollectedWhole) {
    SetTimeouts(50, 1, 2000);
    std::thread peer([&] {
        // Eight bytes about 10 ms apart take longer in all than the 50 ms interval, so the read is
        // whole only if every byte restarts the interval.
        for (BYTE b = 0; b < 8; ++b) {
            PeerWrite(pty.master(), {b});
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    auto [got, took] = TimedRead(8);
    peer.join();
    EXPECT_EQ(got, 8u);
    EXPECT_EQ(buffer[7], 7);
}

TEST_F(SerialCalls, SpecialTimeoutCombinations) {
    SetTimeouts(MAXDWORD, 0, 0);
    PeerWrite(pty.master(), {9, 9});
    // The read that follows does not wait, so the bytes get time to cross the pseudo-terminal
    // first.
    std::this_thread::sleep_for(milliseconds(20));
    auto [now, _] = TimedRead(10);
    EXPECT_EQ(now, 2u) << "MAXDWORD, 0, 0 returns what is there at once";

    SetTimeouts(0, 0, 0);
    std::thread peer([&] {
        std::this_thread::sleep_for(milliseconds(100));
        PeerWrite(pty.master(), {1, 2, 3});
    });
    // The peer is silent for the first 100 ms; a read that took zero as "return at once" would
    // come back empty.
    auto [all, took] = TimedRead(3);
    peer.join();
    EXPECT_EQ(all, 3u) << "no time-outs: wait for the whole count";
    EXPECT_GE(took, milliseconds(100));
}

TEST_F(SerialCalls, PurgeAfterWriteNeverLosesTheRequest) {
    SetTimeouts(50, 1, 100);
    std::vector<BYTE> frame{0xFF, 0x03, 0x30, 0x00, 0x00, 0x0A, 0xDF, 0x13};
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) {
        DWORD written = 0;
        ASSERT_TRUE(PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR));
        ASSERT_TRUE(WriteFile(port, frame.data(), 8, &written, nullptr));
        ASSERT_EQ(written, 8u);
        // This purge is the one that could do harm: it follows the write directly, when a driver
        // might still hold the request in its output queue.
        ASSERT_TRUE(PurgeComm(port, PURGE_TXCLEAR | PURGE_RXCLEAR));
    }
    std::size_t total = 0;
    BYTE chunk[4096];
    pollfd p{pty.master(), POLLIN, 0};
    // Reads until all 300 * 8 = 2400 bytes are in, or until 200 ms pass without any, so lost bytes
    // end in a failed comparison and not in a hang.
    while (total < kFrames * 8u && poll(&p, 1, 200) > 0) {
        ssize_t n = read(pty.master(), chunk, sizeof chunk);
        if (n <= 0) break;
        total += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(total, kFrames * 8u);
}

TEST_F(SerialCalls, PurgeDiscardsWhatArrivedBefore) {
    SetTimeouts(20, 0, 50);
    PeerWrite(pty.master(), {0xAA, 0xBB});
    // The bytes must have arrived before the purge, or they would turn up after it and be read.
    std::this_thread::sleep_for(milliseconds(20));
    ASSERT_TRUE(PurgeComm(port, PURGE_RXCLEAR));
    auto [got, _] = TimedRead(2);
    EXPECT_EQ(got, 0u);
}

TEST_F(SerialCalls, VanishedFarEndFailsTransfersAtOnce) {
    SetTimeouts(50, 1, 1000);
    std::thread gone([&] {
        std::this_thread::sleep_for(milliseconds(50));
        pty.CloseMaster();
    });
    // The silent-line limit is 25 * 1 + 1000 = 1025 ms. The far end closes after about 50 ms, so a
    // failure within 800 ms must come from the hang-up.
    auto [got, took] = TimedRead(25, FALSE);
    gone.join();
    EXPECT_EQ(got, 0u);
    EXPECT_LT(took, milliseconds(800)) << "a hang-up ends the wait, not the time-out";
    BYTE byte = 1;
    DWORD written = 99;
    EXPECT_FALSE(WriteFile(port, &byte, 1, &written, nullptr));
    // The hang-up is lasting: a later read fails as well, again without waiting out its 1005 ms.
    auto [again, quick] = TimedRead(5, FALSE);
    EXPECT_LT(quick, milliseconds(500));
}

TEST_F(SerialCalls, OverlappedAndMissingBuffersAreRefused) {
    // Starts at 7 so that the zero after the refused read shows that the count was reset.
    DWORD n = 7;
    EXPECT_FALSE(ReadFile(port, nullptr, 4, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(WriteFile(port, nullptr, 4, &n, nullptr));
    BYTE b = 0;
    // Any non-null pointer stands for an overlapped request here. It points at a single byte, so
    // the call must refuse it without reading the structure.
    EXPECT_FALSE(WriteFile(port, &b, 1, &n, reinterpret_cast<LPOVERLAPPED>(&b)));
}

}  // namespace
