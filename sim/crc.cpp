/*
 * Computes a 16-bit CRC over bytes, appends it to a frame, and checks a frame by recomputing over
 * all but its last two bytes.
 */
#include "sim/crc.h"

namespace sim {

std::uint16_t Crc16(const std::uint8_t* bytes, std::size_t count) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void AppendCrc(std::vector<std::uint8_t>& frame) {
    std::uint16_t crc = Crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool HasValidCrc(const std::uint8_t* frame, std::size_t count) {
    // Tested first because count - 2 would wrap for a count below 2.
    if (count < 4) return false;
    std::uint16_t crc = Crc16(frame, count - 2);
    return frame[count - 2] == (crc & 0xFF) && frame[count - 1] == (crc >> 8);
}

}  // namespace sim
