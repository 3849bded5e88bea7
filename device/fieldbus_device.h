// The link to one instrument: opens the port, finds the instrument among the
// search addresses, and reads or writes the few registers the program needs.
// Every operation returns 1 for success and 0 for any failure.
#pragma once

#include <chrono>
#include <deque>
#include <map>

#include "device/fieldbus_defs.h"
#include "device/modbus_master.h"

// The firmware text and its terminator; at most 19 characters show.
constexpr int FIRMWARE_BUFFER_SIZE = 20;

class CFieldbusDevice {
public:
    CFieldbusDevice();
    virtual ~CFieldbusDevice();

    int OpenPort(int nPort);
    int Search();
    // Word 1 of the identity block, or 0 when the read fails or the block is not valid.
    WORD ReadFieldbusKind();
    // pszDest receives at most FIRMWARE_BUFFER_SIZE bytes: the text and its terminating zero.
    int ReadFirmware(char* pszDest);
    // A value is stored only once it is confirmed: two reads in a row give
    // it, and neither could be a reply meant for another request (see
    // fieldbus_device.cpp). A failed transaction fails at once.
    int ReadParameter(WORD wRegister, WORD* pwValue);
    // Waits for a quiet line first when the register was written lately
    // (see fieldbus_device.cpp).
    int WriteParameter(WORD wRegister, int nValue);

    static constexpr BYTE SEARCH_ADDRESSES[] = {0xFF, 0x3F, 0x5F, 0x7F, 0x9F, 0xBF, 0xDF};

    CModbusMaster m_master;
    BYTE m_probeData[20];
    BYTE m_bySlave;

private:
    using Clock = std::chrono::steady_clock;

    // One single-register reply taken lately: a reply of one length carries
    // nothing but its value, so a copy of it could answer a later request.
    struct RECENT_REPLY {
        WORD wRegister;
        int nWrites;  // m_nWrites when it came: a write makes older values another register's
        WORD wValue;
        Clock::time_point when;
    };

    // False when the read failed or word 0 is not the identity marker.
    bool ReadIdentity(BYTE* pBlock);
    bool ReadOnce(WORD wRegister, WORD* pwValue);
    // The same value came lately for another register, or before a write.
    bool CouldBeAnotherReply(WORD wRegister, WORD wValue);
    // Drops whatever arrives until the line has been silent long enough that
    // no reply sent before can still come; false when it never goes quiet.
    bool DropUntilQuiet();
    // A copy of that register's last write echo may still come.
    bool WrittenLately(WORD wRegister) const;

    std::deque<RECENT_REPLY> m_recent;
    // When each register was last written, while its echo may still be repeated.
    std::map<WORD, Clock::time_point> m_lastWrites;
    int m_nWrites;
};
