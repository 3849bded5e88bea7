// Normal replies formatted by libmodbus: the request and a register window
// go in, the reply frame with its CRC comes out of a socket pair, and writes
// come back as the window's new values. Values here are libmodbus's (high
// byte first on the wire); the instrument swaps them to its own order.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _modbus modbus_t;

namespace sim {

class ModbusReplyFormatter {
public:
    ModbusReplyFormatter();  // throws std::runtime_error when libmodbus cannot be set up
    ~ModbusReplyFormatter();
    ModbusReplyFormatter(const ModbusReplyFormatter&) = delete;
    ModbusReplyFormatter& operator=(const ModbusReplyFormatter&) = delete;

    // Registers first .. first + values.size() - 1 hold values; after a write
    // request they hold what was written. Empty when libmodbus sent nothing.
    std::vector<std::uint8_t> Reply(const std::vector<std::uint8_t>& request, std::uint16_t first,
                                    std::vector<std::uint16_t>& values);

private:
    modbus_t* ctx_;
    int ours_;
    int theirs_;
};

}  // namespace sim
