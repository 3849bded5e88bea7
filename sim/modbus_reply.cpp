/*
 * Has libmodbus build reply frames without a serial port: its context writes to one end of a
 * socket pair and Reply reads the bytes from the other. The register values pass through a mapping
 * made for each call, copied in before modbus_reply and out after it, so a write request's data
 * comes back to the caller.
 */
#include "sim/modbus_reply.h"

#include <modbus/modbus.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sim {

ModbusReplyFormatter::ModbusReplyFormatter() : ctx_(nullptr), ours_(-1), theirs_(-1) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw std::runtime_error("socketpair failed");
    theirs_ = pair[0];
    ours_ = pair[1];
    // The device name is never opened: libmodbus writes to the socket set below.
    ctx_ = modbus_new_rtu("/dev/null", 57600, 'N', 8, 1);
    if (ctx_ == nullptr) {
        // A constructor that throws gets no destructor call, so the sockets are closed here.
        close(theirs_);
        close(ours_);
        throw std::runtime_error("modbus_new_rtu failed");
    }
    modbus_set_socket(ctx_, theirs_);
}

ModbusReplyFormatter::~ModbusReplyFormatter() {
    // modbus_free leaves the socket open, hence the two closes.
    modbus_free(ctx_);
    close(theirs_);
    close(ours_);
}

std::vector<std::uint8_t> ModbusReplyFormatter::Reply(const std::vector<std::uint8_t>& request, std::uint16_t first,
                                                      std::vector<std::uint16_t>& values) {
    modbus_mapping_t* mapping =
        modbus_mapping_new_start_address(0, 0, 0, 0, first, static_cast<unsigned>(values.size()), 0, 0);
    if (mapping == nullptr) return {};
    for (std::size_t i = 0; i < values.size(); ++i) mapping->tab_registers[i] = values[i];
    int sent = modbus_reply(ctx_, request.data(), static_cast<int>(request.size()), mapping);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = mapping->tab_registers[i];
    modbus_mapping_free(mapping);

    std::vector<std::uint8_t> reply;
    if (sent <= 0) return reply;
    reply.resize(static_cast<std::size_t>(sent));
    std::size_t got = 0;
    // Stops at the length libmodbus reported: the socket blocks, so asking for more would hang.
    while (got < reply.size()) {
        ssize_t n = read(ours_, reply.data() + got, reply.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    reply.resize(got);
    return reply;
}

}  // namespace sim
