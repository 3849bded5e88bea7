// Replies that come too late, too slowly or drowned in garbage, on a real
// pseudo-terminal: a value read is always the register's own, a write
// reported done was done, and every transaction ends within its bound.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/fieldbus_device.h"
#include "tests/reliability/hand_line.h"
#include "tests/support/simulated_instrument.h"

namespace {

using Clock = std::chrono::steady_clock;

sim::ServerOptions Answering(sim::Fault fault, int turnaroundMs = 2) {
    sim::ServerOptions options;
    options.fault = {fault, -1, -1};
    options.line.turnaround_ms = turnaroundMs;
    return options;
}

void SetParameters(sim::Instrument& instrument) {
    instrument.SetParameter(sim::kRegNodeAddress, 7);
    instrument.SetParameter(sim::kRegBaudRate, 2);
    instrument.SetParameter(sim::kRegExchangeTable, 5);
}

// Register reads of one length, one after the other: what a page's read does.
void ExpectEachReadGetsItsOwnValue(CFieldbusDevice& device) {
    const struct {
        WORD reg;
        WORD value;
    } reads[] = {{REG_NODE_ADDRESS, 7}, {REG_BAUD_RATE, 2}, {REG_EXCHANGE_TABLE, 5}, {REG_NODE_ADDRESS, 7}};
    for (const auto& r : reads) {
        WORD value = 0xEEEE;
        if (device.ReadParameter(r.reg, &value) == 1) {
            EXPECT_EQ(value, r.value) << "register 0x" << std::hex << r.reg << " took another register's reply";
        } else {
            EXPECT_EQ(value, 0xEEEE) << "a failed read leaves the destination alone";
        }
    }
}

TEST(LateReply, ASlaveAnsweringPastTheTimeOutNeverHandsOneRegistersValueToTheNext) {
    testsupport::SimulatedInstrument line(1, Answering(sim::Fault::Late));
    SetParameters(line.instrument());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ExpectEachReadGetsItsOwnValue(device);
}

TEST(LateReply, AWriteConfirmedLateIsTheWriteItConfirms) {
    testsupport::SimulatedInstrument line(1, Answering(sim::Fault::Late));
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    // A write whose own reply is missed, then a write elsewhere that must
    // not count the first one's late reply as its own.
    const bool node = device.WriteParameter(REG_NODE_ADDRESS, 9) == 1;
    const bool baud = device.WriteParameter(REG_BAUD_RATE, 1) == 1;
    if (node) {
        EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 9);
    }
    if (baud) {
        EXPECT_EQ(line.instrument().Parameter(REG_BAUD_RATE), 1);
    }
    line.instrument().SetFault({});
    WORD value = 0;
    ASSERT_EQ(device.ReadParameter(REG_BAUD_RATE, &value), 1);
    if (baud) {
        EXPECT_EQ(value, 1);
    }
}

// The first request's reply comes after the time-out, the retry's 45 ms
// after the retry: the retry takes the first reply, and the second arrives
// while the next register's read waits for its own (100 ms).
TEST(LateReply, AReplyStillOnItsWayIsNotTakenForTheNextRegisters) {
    reliability::HandLine line(1);
    ASSERT_TRUE(line.ok());
    SetParameters(line.instrument());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    for (int round = 0; round < 2; ++round) {
        line.SetDelays({150, 45, 100});
        ExpectEachReadGetsItsOwnValue(device);
    }
}

TEST(LateReply, OneLateAnswerThenPromptOnesReadsEveryRegisterRight) {
    testsupport::SimulatedInstrument line(1, Answering(sim::Fault::None));
    SetParameters(line.instrument());
    line.instrument().SetFault({sim::Fault::Late, 1, -1});
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ExpectEachReadGetsItsOwnValue(device);
}

TEST(SlowReply, NinetyMillisecondsIsInsideTheTimeOutsAndCostsNoRetry) {
    testsupport::SimulatedInstrument line(1, Answering(sim::Fault::None, 90));
    SetParameters(line.instrument());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
    ExpectEachReadGetsItsOwnValue(device);
    EXPECT_EQ(device.WriteParameter(REG_EXCHANGE_TABLE, 4), 1);
    EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 4);
    EXPECT_EQ(device.m_master.m_nErrorCount, 0);
}

TEST(Flood, EveryTransactionFailsWithinItsBoundAndTheLineRecovers) {
    reliability::HandLine line(1);
    ASSERT_TRUE(line.ok());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    line.Flood(true);
    // Three attempts of a 29-byte read, plus one wait for a quiet line
    // (four read time-outs and the read under way), with room for a loaded machine.
    const auto bound = std::chrono::milliseconds(3 * (100 + 29) + 4 * 100 + 101 + 400);
    for (int round = 0; round < 3; ++round) {
        BYTE block[24];
        const auto start = Clock::now();
        EXPECT_NE(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, block), LINK_OK);
        EXPECT_LT(Clock::now() - start, bound);
        const auto writeStart = Clock::now();
        EXPECT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 12), 0);
        EXPECT_LT(Clock::now() - writeStart, bound);
    }
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 3) << "no request got through the flood";
    const auto searchStart = Clock::now();
    EXPECT_EQ(device.Search(), 0);
    EXPECT_LT(Clock::now() - searchStart, std::chrono::milliseconds(21 * 130 + 1000));

    line.Flood(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device.Search(), 1);
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 3);
}

}  // namespace
