// The two byte tables of the table-driven CRC-16/MODBUS (reflected polynomial
// 0xA001): for each index, the low and the high byte of the CRC register after
// eight shifts of that index. Built by the compiler, so no table is typed in.
#pragma once

#include <array>

#include "platform/base/wintypes.h"

namespace crc_detail {

constexpr WORD ShiftEight(WORD value) {
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? static_cast<WORD>((value >> 1) ^ 0xA001) : static_cast<WORD>(value >> 1);
    return value;
}

constexpr std::array<BYTE, 256> MakeTable(bool high) {
    std::array<BYTE, 256> table{};
    for (int i = 0; i < 256; ++i) {
        WORD v = ShiftEight(static_cast<WORD>(i));
        table[i] = high ? HIBYTE(v) : LOBYTE(v);
    }
    return table;
}

}  // namespace crc_detail

inline constexpr std::array<BYTE, 256> kCrcLowBytes = crc_detail::MakeTable(false);
inline constexpr std::array<BYTE, 256> kCrcHighBytes = crc_detail::MakeTable(true);
