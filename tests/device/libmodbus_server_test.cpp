// A plain libmodbus RTU server, an independent implementation, found and
// served by our master. libmodbus ignores requests for other addresses and
// then swallows the next frame for its response time-out, so that time-out is
// kept well below the spacing of our attempts.
#include <modbus/modbus.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/fieldbus_device.h"
#include "tests/support/port_env.h"

namespace {

// The test keeps the master end of a pseudo-terminal and lets libmodbus serve on it from a thread,
// while the device opens the slave end through port 2.
class LibmodbusServer : public ::testing::Test {
protected:
    void SetUp() override {
        master_fd = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_fd, 0);
        ASSERT_EQ(grantpt(master_fd), 0);
        ASSERT_EQ(unlockpt(master_fd), 0);
        path = ptsname(master_fd);
        // Held open for the whole test, so the line and its raw settings outlive any close by the
        // device.
        keep_slave = open(path.c_str(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(keep_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(keep_slave, TCSANOW, &tio);

        ctx = modbus_new_rtu(path.c_str(), 57600, 'N', 8, 1);
        ASSERT_NE(ctx, nullptr);
        // The descriptor is handed over directly in place of modbus_connect, and TearDown closes
        // it itself.
        modbus_set_socket(ctx, master_fd);
        ASSERT_EQ(modbus_set_slave(ctx, 63), 0);
        modbus_set_response_timeout(ctx, 0, 20000);
        // Makes modbus_receive return after 50 ms without a request, so the serving loop gets to
        // look at stop.
        modbus_set_indication_timeout(ctx, 0, 50000);
        mapping = modbus_mapping_new_start_address(0, 0, 0, 0, 0x3000, 0x20, 0, 0);
        // libmodbus sends the high byte first and the device reads the low byte first, so 0x1030
        // travels as 10 30 and arrives as 0x3010.
        mapping->tab_registers[0x10] = 0x1030;
        mapping->tab_registers[0x11] = 0x0200;
        mapping->tab_registers[0x13] = 0x0900;
        serving = std::thread([this] {
            std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!stop) {
                int n = modbus_receive(ctx, request);
                if (n > 0) modbus_reply(ctx, request, n, mapping);
            }
        });
        env.emplace(2, path);
    }
    void TearDown() override {
        // The thread uses ctx and mapping, so it is stopped and joined before either is freed. The
        // checks cover a SetUp that ended early.
        stop = true;
        if (serving.joinable()) serving.join();
        if (mapping) modbus_mapping_free(mapping);
        if (ctx) modbus_free(ctx);
        close(keep_slave);
        close(master_fd);
    }

    int master_fd = -1;
    int keep_slave = -1;
    std::string path;
    modbus_t* ctx = nullptr;
    modbus_mapping_t* mapping = nullptr;
    std::atomic<bool> stop{false};
    std::thread serving;
    std::optional<testsupport::ScopedPortPath> env;
};

TEST_F(LibmodbusServer, IsFoundAt63AndReadAndWritten) {
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(2), 1);
    ASSERT_EQ(device.Search(), 1);
    EXPECT_EQ(device.m_bySlave, 63);
    EXPECT_EQ(device.ReadFieldbusKind(), FIELDBUS_DEVICENET) << "libmodbus sends 02 00 for 0x0200";
    WORD value = 0;
    ASSERT_EQ(device.ReadParameter(REG_EXCHANGE_TABLE, &value), 1);
    EXPECT_EQ(value, 9);
    // This write lands on the register that held the kind, so the kind has to be read before it.
    ASSERT_EQ(device.WriteParameter(REG_NODE_ADDRESS, 0x0102), 1);
    EXPECT_EQ(mapping->tab_registers[0x11], 0x0201) << "our low byte first is libmodbus's high byte";
}

}  // namespace
