// Fixed facts of the instrument shared by the device link, the pages and the
// application: its registers, the fieldbus kinds and the firmware generations.
#pragma once

#include "platform/base/wintypes.h"

// Holding registers. Values travel low byte first inside Modbus data fields.
constexpr WORD REG_PROBE = 0x3000;           // 10 registers; any valid reply marks the instrument
constexpr WORD REG_IDENTITY = 0x3010;        // 12 registers: marker, fieldbus kind, firmware text
constexpr WORD REG_NODE_ADDRESS = 0x3011;
constexpr WORD REG_BAUD_RATE = 0x3012;
constexpr WORD REG_EXCHANGE_TABLE = 0x3013;

// Word 1 of the identity block; any other value means no supported card.
constexpr WORD FIELDBUS_PROFIBUS = 1;
constexpr WORD FIELDBUS_DEVICENET = 2;

// Instrument firmware generation chosen at start. Only GEN_CURRENT selects
// the newer lists; every other value selects the older ones.
constexpr int GEN_LEGACY = 0;
constexpr int GEN_CURRENT = 1;
