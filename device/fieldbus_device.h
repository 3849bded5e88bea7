// The link to one instrument: opens the port, finds the instrument among the
// search addresses, and reads or writes the few registers the program needs.
// Every operation returns 1 for success and 0 for any failure.
#pragma once

#include "device/fieldbus_defs.h"
#include "device/modbus_master.h"

class CFieldbusDevice {
public:
    CFieldbusDevice();
    virtual ~CFieldbusDevice();

    int OpenPort(int nPort);
    int Search();
    // Word 1 of the identity block, or 0 when the read fails or the block is not valid.
    WORD ReadFieldbusKind();
    // pszDest receives at most 20 bytes: the text and its terminating zero.
    int ReadFirmware(char* pszDest);
    int ReadParameter(WORD wRegister, WORD* pwValue);
    int WriteParameter(WORD wRegister, int nValue);

    static constexpr BYTE SEARCH_ADDRESSES[] = {0xFF, 0x3F, 0x5F, 0x7F, 0x9F, 0xBF, 0xDF};

    CModbusMaster m_master;
    BYTE m_probeData[20];
    BYTE m_bySlave;

private:
    // False when the read failed or word 0 is not the identity marker.
    bool ReadIdentity(BYTE* pBlock);
};
