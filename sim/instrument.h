// The simulated instrument's registers and its answer to one request frame:
// bytes in, reply bytes out, no I/O and no timing, so tests and fuzzers can
// drive it directly. Every member is safe to call from any thread.
//
// Register model (values travel low byte first in the data field):
//   0x3000, 1..10 registers   probe block (address, kind, parameters, zeros)
//   0x3010, 1..12 registers   identity block: marker, kind, 20 bytes of firmware text
//   0x3011..0x3013            node address, baud rate, exchange table (read and write)
// Anything else gets an exception reply: 01 for a function other than 3 or
// 16, 02 for registers outside the model, 03 for a malformed count.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/fault.h"
#include "sim/modbus_reply.h"

namespace sim {

constexpr std::uint16_t kRegProbe = 0x3000;
constexpr std::uint16_t kRegIdentity = 0x3010;
constexpr std::uint16_t kRegNodeAddress = 0x3011;
constexpr std::uint16_t kRegBaudRate = 0x3012;
constexpr std::uint16_t kRegExchangeTable = 0x3013;

struct InstrumentState {
    std::uint8_t address = 255;     // the one slave address answered, 1..255
    std::uint16_t kind = 1;         // word 1 of the identity block
    std::string firmware = "SIM FW 1.00";  // raw bytes 4..23 of the identity block, zero padded, cut at 20
    std::uint16_t marker = 0x3010;  // word 0 of the identity block; anything else makes it invalid
    std::uint16_t node = 3;
    std::uint16_t baud = 0;
    std::uint16_t table = 0;
};

struct Reply {
    std::vector<std::uint8_t> bytes;
    bool late = false;  // send kLateReplyMs after the request instead of after the turnaround
};

class Instrument {
public:
    explicit Instrument(InstrumentState state = {}, FaultPlan fault = {});

    // The answer to one frame found between two silences; nothing for a frame
    // with a bad CRC, for another address, or when the fault is Silent.
    std::optional<Reply> Answer(const std::uint8_t* frame, std::size_t count);

    InstrumentState State() const;
    void SetState(const InstrumentState& state);
    // Parameter registers 0x3011..0x3013; other numbers read 0 and are not stored.
    std::uint16_t Parameter(std::uint16_t reg) const;
    void SetParameter(std::uint16_t reg, std::uint16_t value);
    void SetAddress(std::uint8_t address);
    void SetKind(std::uint16_t kind);
    void SetFirmware(const std::string& firmware);
    void SetMarker(std::uint16_t marker);

    FaultPlan GetFault() const;
    void SetFault(const FaultPlan& plan);
    // Requests addressed to this instrument with a good CRC, since construction.
    int RequestsSeen() const;

private:
    std::vector<std::uint8_t> NormalReply(const std::vector<std::uint8_t>& request);
    std::vector<std::uint8_t> ExceptionReply(const std::vector<std::uint8_t>& request, std::uint8_t code) const;
    std::vector<std::uint16_t> ReadWindow(std::uint16_t first, std::uint16_t count) const;
    std::uint16_t* ParameterSlot(std::uint16_t reg);
    bool FaultApplies(std::uint16_t first);
    void Misbehave(Reply& reply, const std::vector<std::uint8_t>& request);

    mutable std::mutex mutex_;
    InstrumentState state_;
    FaultPlan fault_;
    int requests_ = 0;
    ModbusReplyFormatter formatter_;
};

}  // namespace sim
