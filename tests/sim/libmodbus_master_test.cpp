// A plain libmodbus master, an independent implementation, against the
// simulated instrument. libmodbus accepts slave addresses up to 247 only, and
// its connect wants parity none on a pseudo-terminal.
#include <modbus/modbus.h>

#include <gtest/gtest.h>

#include "sim/pty_server.h"

namespace {

// The server is a member, so its terminal exists before SetUp asks for the path and outlives the
// closing of the master in TearDown.
class LibmodbusMaster : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = modbus_new_rtu(server.Path().c_str(), 57600, 'N', 8, 1);
        ASSERT_NE(ctx, nullptr);
        ASSERT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
        modbus_set_slave(ctx, 63);
        modbus_set_response_timeout(ctx, 0, 200000);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no context to
        // close.
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
    }
    // Static, since it is called while the fixture's members are still being initialised.
    static sim::ServerOptions Options() {
        sim::ServerOptions options;
        options.state.address = 63;
        options.state.firmware = "AB";
        // Two different bytes, so that a swapped order cannot go unnoticed.
        options.state.node = 0x0105;
        return options;
    }
    sim::PtyServer server{Options()};
    modbus_t* ctx = nullptr;
};

TEST_F(LibmodbusMaster, SeesTheInstrumentsByteOrder) {
    std::uint16_t regs[12] = {};
    ASSERT_EQ(modbus_read_registers(ctx, 0x3010, 12, regs), 12) << modbus_strerror(errno);
    // libmodbus takes the first byte as the high one, so each register value appears with its
    // bytes exchanged: 0x3010 reads as 0x1030.
    EXPECT_EQ(regs[0], 0x1030) << "raw bytes 10 30 on the wire";
    EXPECT_EQ(regs[1], 0x0100);
    EXPECT_EQ(regs[2], 0x4142);
    std::uint16_t node = 0;
    ASSERT_EQ(modbus_read_registers(ctx, 0x3011, 1, &node), 1);
    EXPECT_EQ(node, 0x0501);
}

TEST_F(LibmodbusMaster, WritesLandInTheParameterRegisters) {
    // Swapped beforehand for the same reason: 0x0401 goes out as 04 01 and is stored as 0x0104.
    const std::uint16_t values[3] = {0x0700, 0x0200, 0x0401};
    ASSERT_EQ(modbus_write_registers(ctx, 0x3011, 3, values), 3) << modbus_strerror(errno);
    EXPECT_EQ(server.instrument().Parameter(sim::kRegNodeAddress), 7);
    EXPECT_EQ(server.instrument().Parameter(sim::kRegBaudRate), 2);
    EXPECT_EQ(server.instrument().Parameter(sim::kRegExchangeTable), 0x0104);
}

TEST_F(LibmodbusMaster, GetsAnExceptionForRegistersOutsideTheModel) {
    std::uint16_t reg = 0;
    EXPECT_EQ(modbus_read_registers(ctx, 0x4000, 1, &reg), -1);
    EXPECT_EQ(errno, EMBXILADD);
}

}  // namespace
