// What a transfer on the serial line ended with: the result of CSerialPort's
// Read and Write and of CModbusMaster's transactions. Plain ints with fixed
// values, because callers and the tests compare against them.
#pragma once

constexpr int LINK_OK = 0;
constexpr int LINK_NO_PORT = -1;           // no port open, or no buffer to write from
constexpr int LINK_CRC_MISMATCH = -2;      // a reply of the expected length with a bad CRC
constexpr int LINK_TRANSFER_FAILED = -3;   // incomplete or failed transfer, time-out included
constexpr int LINK_OTHER_SLAVE = -4;       // a sound reply from another slave address
