// The whole device link over a real pseudo-terminal against the simulated
// instrument: termios, time-outs, framing, retries and the register model.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cstring>
#include <thread>

#include "device/fieldbus_device.h"
#include "sim/pty_server.h"
#include "tests/support/port_env.h"
#include "tests/support/simulated_instrument.h"

namespace {

sim::ServerOptions At(std::uint8_t address) {
    sim::ServerOptions options;
    options.state.address = address;
    return options;
}

class DeviceOnLine : public ::testing::Test {
protected:
    explicit DeviceOnLine(sim::ServerOptions options = At(255)) : line(1, std::move(options)) {}
    void SetUp() override { ASSERT_EQ(device.OpenPort(1), 1); }

    testsupport::SimulatedInstrument line;
    sim::PtyServer& server = line.server();
    CFieldbusDevice device;
};

TEST_F(DeviceOnLine, FindsTheInstrumentAt255AndReadsItsIdentity) {
    server.instrument().SetKind(FIELDBUS_DEVICENET);
    server.instrument().SetFirmware("DN-Card 2.04");
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 255);
    EXPECT_EQ(server.instrument().RequestsSeen(), 1);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_DEVICENET);
    char text[20];
    ASSERT_EQ(device.ReadFirmware(text), 1);
    EXPECT_STREQ(text, "DN-Card 2.04");
}

class DeviceAt127 : public DeviceOnLine {
protected:
    DeviceAt127() : DeviceOnLine(At(127)) {}
};

TEST_F(DeviceAt127, IsFoundAfterTheEarlierAddressesFailAndThenAddressed) {
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 127);
    EXPECT_EQ(device.m_master.m_nErrorCount, 9) << "three timed-out attempts at each of 255, 63, 95";
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
    EXPECT_EQ(server.instrument().RequestsSeen(), 2);
}

class NoInstrument : public DeviceOnLine {
protected:
    NoInstrument() : DeviceOnLine(At(1)) {}
};

TEST_F(NoInstrument, SearchFailsAfterTwentyOneAttemptsAndKeepsTheSlave) {
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.m_bySlave, 255);
    EXPECT_EQ(device.m_master.m_nErrorCount, 21);
    EXPECT_EQ(device.m_master.m_nBytesWritten, 21 * 8);
    EXPECT_EQ(server.instrument().RequestsSeen(), 0);
}

struct IdentityCase {
    const char* name;
    std::uint16_t marker;
    std::uint16_t kind;
    std::string firmware;
    WORD expected_kind;
    const char* expected_text;  // null: not valid
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }


class IdentityOnLine : public DeviceOnLine, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityOnLine, FollowsTheMarkerKindAndTextRules) {
    const IdentityCase& c = GetParam();
    server.instrument().SetMarker(c.marker);
    server.instrument().SetKind(c.kind);
    server.instrument().SetFirmware(c.firmware);
    EXPECT_EQ(device.ReadFieldbusKind(), c.expected_kind);
    char text[24];
    std::memset(text, '#', sizeof text);
    if (c.expected_text) {
        ASSERT_EQ(device.ReadFirmware(text), 1);
        EXPECT_STREQ(text, c.expected_text);
    } else {
        EXPECT_EQ(device.ReadFirmware(text), 0);
        EXPECT_EQ(text[0], '#');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentityOnLine,
    ::testing::Values(IdentityCase{"valid", 0x3010, 1, "PB 1.0", 1, "PB 1.0"},
                      IdentityCase{"marker_high_byte_first", 0x1030, 1, "PB 1.0", 0, nullptr},
                      IdentityCase{"kind_three", 0x3010, 3, "X", 3, "X"},
                      IdentityCase{"text_of_twenty", 0x3010, 2, "ABCDEFGHIJKLMNOPQRST", 2, "ABCDEFGHIJKLMNOPQRS"},
                      IdentityCase{"text_ended_early", 0x3010, 2, std::string("V1.2\0JUNKJUNK", 13), 2, "V1.2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOnLine, ReadsAndWritesEachParameterRegister) {
    for (WORD reg : {REG_NODE_ADDRESS, REG_BAUD_RATE, REG_EXCHANGE_TABLE}) {
        server.instrument().SetParameter(reg, static_cast<std::uint16_t>(0x0100 + reg - REG_PROBE));
        WORD value = 0;
        ASSERT_EQ(device.ReadParameter(reg, &value), 1);
        EXPECT_EQ(value, 0x0100 + reg - REG_PROBE);
        ASSERT_EQ(device.WriteParameter(reg, 0x20000 + reg), 1);
        EXPECT_EQ(server.instrument().Parameter(reg), static_cast<std::uint16_t>(reg)) << "only the low 16 bits";
    }
}

struct FaultCase {
    const char* name;
    sim::Fault fault;
    int count;
    int code;
    int requests;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }


class FaultOnLine : public DeviceOnLine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultOnLine, GivesTheRightCodeAfterTheRightAttemptsAndLeavesThePortUsable) {
    const FaultCase& c = GetParam();
    server.instrument().SetFault({c.fault, c.count, -1});
    BYTE data[24];
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, data), c.code);
    EXPECT_EQ(device.m_master.m_nBytesWritten, 8 * c.requests) << "requests sent";
    server.instrument().SetFault({});
    if (c.fault == sim::Fault::Late) {
        // The late slave still answers the second request; let it finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * sim::kLateReplyMs));
    }
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, FaultOnLine,
                         ::testing::Values(FaultCase{"silent", sim::Fault::Silent, -1, LINK_TRANSFER_FAILED, 3},
                                           FaultCase{"silent_twice", sim::Fault::Silent, 2, LINK_OK, 3},
                                           FaultCase{"bad_crc", sim::Fault::BadCrc, -1, LINK_CRC_MISMATCH, 3},
                                           FaultCase{"wrong_address", sim::Fault::WrongAddress, -1, LINK_OTHER_SLAVE, 3},
                                           FaultCase{"exception", sim::Fault::Exception, -1, LINK_TRANSFER_FAILED, 3},
                                           FaultCase{"short", sim::Fault::Short, -1, LINK_TRANSFER_FAILED, 3},
                                           FaultCase{"noise", sim::Fault::Noise, -1, LINK_OK, 1},
                                           FaultCase{"late_once", sim::Fault::Late, 1, LINK_OK, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOnLine, FaultLimitedToOneRegisterSparesTheOthers) {
    server.instrument().SetFault({sim::Fault::BadCrc, -1, REG_BAUD_RATE});
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 1, REG_BAUD_RATE, reinterpret_cast<BYTE*>(&value)), LINK_CRC_MISMATCH);
    EXPECT_EQ(device.WriteParameter(REG_EXCHANGE_TABLE, 4), 1);
}

TEST_F(DeviceOnLine, ClosedMidTransactionFailsAtOnceAndTheNextOpenWorks) {
    server.instrument().SetFault({sim::Fault::Silent, -1, -1});
    std::thread vanish([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Vanish();
    });
    BYTE data[24];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, data), LINK_TRANSFER_FAILED);
    auto elapsed = std::chrono::steady_clock::now() - start;
    vanish.join();
    // Three full time-outs would be 387 ms; a vanished line ends the later attempts at once.
    EXPECT_LT(elapsed, std::chrono::milliseconds(300));
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.OpenPort(1), 0) << "nothing behind the name while vanished";

    server.Reappear();
    server.instrument().SetFault({});
    ASSERT_EQ(device.OpenPort(1), 1);
    EXPECT_EQ(device.Search(), 1);
}

TEST(PortOwnership, PortHeldByAnotherProcessFailsToOpen) {
    sim::PtyServer server;
    testsupport::ScopedPortPath port(1, server.Path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSerialPort holder;
        char ok = holder.Open() == 1 ? '1' : '0';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    CFieldbusDevice device;
    EXPECT_EQ(device.OpenPort(1), 0);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(device.OpenPort(1), 1) << "free again once the holder is gone";
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
