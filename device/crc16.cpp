#include "device/crc16.h"

#include "device/crc_tables.h"

WORD Crc16(WORD nCount, const BYTE* pBytes) {
    BYTE byHigh = 0xFF;
    BYTE byLow = 0xFF;
    while (nCount--) {
        BYTE byIndex = byLow ^ *pBytes++;
        byLow = static_cast<BYTE>(byHigh ^ kCrcLowBytes[byIndex]);
        byHigh = kCrcHighBytes[byIndex];
    }
    return static_cast<WORD>(byLow | (byHigh << 8));
}
