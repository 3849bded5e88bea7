// Replies that come too late, too slowly or drowned in garbage, on a real
// pseudo-terminal: a value read is always the register's own, a write
// reported done was done, and every transaction ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/fieldbus_device.h"
#include "tests/support/hostile_instrument.h"
#include "tests/support/simulated_instrument.h"

namespace {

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
    testsupport::HostileInstrument line(1);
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

TEST(SlowReply, NinetyMillisecondsIsInsideTheTimeOuts) {
    testsupport::SimulatedInstrument line(1, Answering(sim::Fault::None, 90));
    SetParameters(line.instrument());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_PROFIBUS);
    ExpectEachReadGetsItsOwnValue(device);
    EXPECT_EQ(device.WriteParameter(REG_EXCHANGE_TABLE, 4), 1);
    EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 4);
}

// Each transaction ends (the waits for silence give up on a flood) with
// nothing written, and the line works again once the flood stops.
TEST(Flood, EveryTransactionFailsAndTheLineRecovers) {
    testsupport::HostileInstrument line(1);
    ASSERT_TRUE(line.ok());
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(1), 1);
    line.Flood(true);
    for (int round = 0; round < 3; ++round) {
        BYTE block[24];
        EXPECT_NE(device.m_master.ReadHoldingRegisters(255, 12, REG_IDENTITY, block), LINK_OK);
        EXPECT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 12), 0);
    }
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 3) << "no request got through the flood";
    EXPECT_EQ(device.Search(), 0);

    line.Flood(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device.Search(), 1);
    WORD value = 0;
    EXPECT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &value), 1);
    EXPECT_EQ(value, 3);
}

}  // namespace
