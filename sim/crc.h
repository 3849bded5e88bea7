// CRC-16/MODBUS computed bit by bit: the instrument's own, independent of the
// master's table method so each checks the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count);
void AppendCrc(std::vector<std::uint8_t>& frame);
// True when the last two bytes are the CRC (low byte first) of the others.
bool HasValidCrc(const std::uint8_t* frame, std::size_t count);

}  // namespace sim
