// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF, no final
// inversion) by the two byte tables of crc_tables.h. The low byte of the
// result goes on the wire first; no bytes give 0xFFFF.
#pragma once

#include "platform/base/wintypes.h"

WORD Crc16(WORD nCount, const BYTE* pBytes);
