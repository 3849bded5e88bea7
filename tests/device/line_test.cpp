// The whole device link over a real pseudo-terminal against the simulated
// instrument: termios, time-outs, framing, retries and the register model.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cstring>
#include <thread>

#include "device/fieldbus_device.h"
#include "sim/pty_server.h"
#include "tests/support/hostile_instrument.h"
#include "tests/support/port_env.h"
#include "tests/support/port_holder.h"
#include "tests/support/simulated_instrument.h"

namespace {

sim::ServerOptions At(std::uint8_t address) {
    sim::ServerOptions options;
    options.state.address = address;
    return options;
}

// Declaration order matters: server is bound from line, and device, declared last, is destroyed
// first, so its port closes while the line still exists.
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
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_DEVICENET);
    char text[20];
    ASSERT_EQ(device.ReadFirmware(text), 1);
    EXPECT_STREQ(text, "DN-Card 2.04");
}

class DeviceAt127 : public DeviceOnLine {
protected:
    DeviceAt127() : DeviceOnLine(At(127)) {}
};

// Search stores the address that answered in m_bySlave, and the kind read that follows depends on
// it, since nothing answers at 255 here.
TEST_F(DeviceAt127, IsFoundAfterTheEarlierAddressesFailAndThenAddressed) {
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 127);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
}

// An instrument is on the line, but at address 1, which Search does not try. The port opens and
// requests go out; they just meet silence.
class NoInstrument : public DeviceOnLine {
protected:
    NoInstrument() : DeviceOnLine(At(1)) {}
};

TEST_F(NoInstrument, SearchFailsAndKeepsTheSlave) {
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.m_bySlave, 255);
    // The count stays at zero because no request carried the instrument's own address.
    EXPECT_EQ(server.instrument().RequestsSeen(), 0);
}

// One stored identity and what the device should make of it. The kind and the text are judged
// separately, but a wrong marker spoils both.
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

// No Search runs first: a new device already addresses 255, where the fixture puts the instrument.
TEST_P(IdentityOnLine, FollowsTheMarkerKindAndTextRules) {
    const IdentityCase& c = GetParam();
    server.instrument().SetMarker(c.marker);
    server.instrument().SetKind(c.kind);
    server.instrument().SetFirmware(c.firmware);
    EXPECT_EQ(device.ReadFieldbusKind(), c.expected_kind);
    char text[24];
    // The filler shows whether a refused read wrote to the caller's buffer: the first byte must
    // still be '#'.
    std::memset(text, '#', sizeof text);
    if (c.expected_text) {
        ASSERT_EQ(device.ReadFirmware(text), 1);
        EXPECT_STREQ(text, c.expected_text);
    } else {
        EXPECT_EQ(device.ReadFirmware(text), 0);
        EXPECT_EQ(text[0], '#');
    }
}

// The swapped marker gives kind 0 and no text. Kind 3 is passed through as it is. Twenty
// characters come back as nineteen, which leaves room for the terminating null in a 20-byte
// buffer. The early-ended text needs its explicit length of 13, because a string built from the
// literal alone would stop at the null and lose the junk behind it.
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
        // Gives each register its own value with a non-zero high byte, so neither a mixed-up
        // register nor swapped bytes can pass. Node address, for example, gets 0x0111, which would
        // read as 0x1101 if swapped.
        server.instrument().SetParameter(reg, static_cast<std::uint16_t>(0x0100 + reg - REG_PROBE));
        WORD value = 0;
        ASSERT_EQ(device.ReadParameter(reg, &value), 1);
        EXPECT_EQ(value, 0x0100 + reg - REG_PROBE);
        // The argument is wider than a register: for node address 0x23011 goes in and 0x3011 must
        // be stored.
        ASSERT_EQ(device.WriteParameter(reg, 0x20000 + reg), 1);
        EXPECT_EQ(server.instrument().Parameter(reg), static_cast<std::uint16_t>(reg)) << "only the low 16 bits";
    }
}

// A count of -1 keeps the fault on until it is cleared; a positive count spends it after that many
// requests.
struct FaultCase {
    const char* name;
    sim::Fault fault;
    int count;
    int code;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }


class FaultOnLine : public DeviceOnLine, public ::testing::WithParamInterface<FaultCase> {};

// The read goes straight to m_master to see the exact link code. The fault is then cleared and the
// same open port must serve ordinary reads, so nothing from the failed exchange may be taken for a
// later reply.
TEST_P(FaultOnLine, GivesTheRightCodeAndLeavesThePortUsable) {
    const FaultCase& c = GetParam();
    // The last member picks the register the fault applies to, and -1 applies it to them all.
    server.instrument().SetFault({c.fault, c.count, -1});
    BYTE data[24];
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, data), c.code);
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

// Two silent requests still end in LINK_OK because the third attempt is answered. An exception
// reply has 5 bytes where this read awaits 5 + 2 * 12 = 29, so it ends as a failed transfer and
// not under a code of its own.
INSTANTIATE_TEST_SUITE_P(Modes, FaultOnLine,
                         ::testing::Values(FaultCase{"silent", sim::Fault::Silent, -1, LINK_TRANSFER_FAILED},
                                           FaultCase{"silent_twice", sim::Fault::Silent, 2, LINK_OK},
                                           FaultCase{"bad_crc", sim::Fault::BadCrc, -1, LINK_CRC_MISMATCH},
                                           FaultCase{"wrong_address", sim::Fault::WrongAddress, -1, LINK_OTHER_SLAVE},
                                           FaultCase{"exception", sim::Fault::Exception, -1, LINK_TRANSFER_FAILED},
                                           FaultCase{"short", sim::Fault::Short, -1, LINK_TRANSFER_FAILED},
                                           FaultCase{"noise", sim::Fault::Noise, -1, LINK_OK},
                                           FaultCase{"late_once", sim::Fault::Late, 1, LINK_OK}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceOnLine, FaultLimitedToOneRegisterSparesTheOthers) {
    server.instrument().SetFault({sim::Fault::BadCrc, -1, REG_BAUD_RATE});
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    // ReadParameter would only say 0, so the master is asked directly to show that the failure is
    // the CRC one. The good transfers before and after it prove that the fault follows the
    // register.
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 1, REG_BAUD_RATE, reinterpret_cast<BYTE*>(&value)), LINK_CRC_MISMATCH);
    EXPECT_EQ(device.WriteParameter(REG_EXCHANGE_TABLE, 4), 1);
}

TEST_F(DeviceOnLine, ClosedMidTransactionFailsAndTheNextOpenWorks) {
    // Silence keeps the read waiting, so the line disappears 30 ms into a transaction and not
    // between two.
    server.instrument().SetFault({sim::Fault::Silent, -1, -1});
    std::thread vanish([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Vanish();
    });
    BYTE data[24];
    EXPECT_EQ(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, data), LINK_TRANSFER_FAILED);
    // The checks below need the line to be gone, so the thread has to finish first.
    vanish.join();
    EXPECT_EQ(device.Search(), 0);
    EXPECT_EQ(device.OpenPort(1), 0) << "nothing behind the name while vanished";

    server.Reappear();
    // The silent fault has no limit and would make the new Search fail too.
    server.instrument().SetFault({});
    ASSERT_EQ(device.OpenPort(1), 1);
    EXPECT_EQ(device.Search(), 1);
}

// A reply that fails its checks may still have bytes on the line: the retry,
// and the next transaction's first request, wait for 1.75 ms of silence
// after the last byte, as the instrument sees it.
TEST(RetrySpacing, RequestsAfterAFailedReplyFollowAtLeastTheFrameSilence) {
    // These three faults each put bytes on the line before failing, unlike silence, which leaves
    // nothing to wait out.
    for (sim::Fault fault : {sim::Fault::BadCrc, sim::Fault::WrongAddress, sim::Fault::Exception}) {
        SCOPED_TRACE(std::string(sim::FaultName(fault)));
        testsupport::HostileInstrument line(1);
        ASSERT_TRUE(line.ok());
        line.instrument().SetFault({fault, -1, -1});
        CFieldbusDevice device;
        ASSERT_EQ(device.OpenPort(1), 1);
        WORD value = 0;
        EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 0);
        // The second read brings in the gap between two transactions, besides the gaps between
        // attempts.
        EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 0);
        const auto silences = line.SilencesBeforeRetries();
        // With no silences measured, the loop below would pass without checking a thing.
        EXPECT_FALSE(silences.empty());
        for (auto silence : silences) EXPECT_GE(silence, std::chrono::microseconds(1750));
    }
}

// Every write of a register is acknowledged by the same echo: on a line
// that repeats each reply a moment later, the copy of the first write's echo
// would pass for the second's, and the read after it would reach the card
// together with the second write as one damaged frame.
TEST(RepeatedReplies, ASecondWriteOfARegisterReachesTheCard) {
    testsupport::HostileInstrument line(1);
    ASSERT_TRUE(line.ok());
    line.SetMode({testsupport::Hostility::Duplicate, 1000});
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 21), 1);
    EXPECT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 22), 1);
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 22);
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 22);
}

TEST(PortOwnership, PortHeldByAnotherProcessFailsToOpen) {
    sim::PtyServer server;
    testsupport::ScopedPortPath port(1, server.Path());
    // The port must be held before the first OpenPort, hence the check on holding(). The same
    // device object then tries twice, so a refused open must leave it able to open later.
    testsupport::ForkedPortHolder holder(1);
    ASSERT_TRUE(holder.holding());
    CFieldbusDevice device;
    EXPECT_EQ(device.OpenPort(1), 0);
    holder.Release();
    EXPECT_EQ(device.OpenPort(1), 1) << "free again once the holder is gone";
}

}  // namespace
