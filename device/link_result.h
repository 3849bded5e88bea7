// What a transfer on the serial line ended with: the result of CSerialPort's
// Read and Write and of CModbusMaster's transactions. Plain ints with fixed
// values, because callers and the tests compare against them.
#pragma once

constexpr int LINK_OK = 0;
constexpr int LINK_NO_PORT = -1;           // no port open, or no buffer to write from
constexpr int LINK_CRC_MISMATCH = -2;      // a reply of the expected length with a bad CRC
constexpr int LINK_TRANSFER_FAILED = -3;   // incomplete or failed transfer, time-out included
constexpr int LINK_OTHER_SLAVE = -4;       // a sound reply from another slave address

// What the last attempt of a failed transaction met, for a message that
// names it: the LINK_ code folds a time-out, a short reply, an exception
// reply and a reply to another request into one.
enum class LinkCause {
    None,          // the transaction succeeded
    NoPort,        // no port open
    TooLong,       // more registers than one frame holds; nothing was sent
    WriteFailed,   // the request did not go out whole
    LineLost,      // the device went away during the transfer
    TimeOut,       // nothing arrived
    ShortReply,    // some of the reply's bytes arrived, not all
    Exception,     // the slave refused the request with an exception reply
    CrcError,      // a reply of the expected length with a bad CRC
    OtherSlave,    // a sound reply from another slave address
    WrongReply,    // a sound reply whose function, byte count or echo is not this request's
};
