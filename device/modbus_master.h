// Modbus RTU master over the serial port, reduced to function 3 (read holding
// registers) and function 16 (write multiple registers). Register data moves
// as raw bytes; each transaction makes up to m_nRetries attempts.
#pragma once

#include "device/serial_port.h"

class CModbusMaster : public CSerialPort {
public:
    CModbusMaster();
    ~CModbusMaster() override;

    // A LINK_ result (device/link_result.h), the last attempt's; m_lastCause
    // says what that attempt met. A request no frame can hold (more than
    // MAX_READ_REGISTERS or MAX_WRITE_REGISTERS) is refused with LINK_NO_PORT
    // before any buffer is touched.
    int ReadHoldingRegisters(BYTE bySlave, WORD nCount, WORD wFirst, BYTE* pDest);
    int WriteMultipleRegisters(BYTE bySlave, WORD nCount, WORD wFirst, const BYTE* pSource);

    // Lengths a frame buffer cannot hold, and replies shorter than the
    // shortest frame, give LINK_NO_PORT without touching the line or a buffer.
    int SendRequest(WORD nLength);
    int ReceiveReply(WORD nLength);
    // 0, LINK_CRC_MISMATCH, LINK_OTHER_SLAVE, or LINK_TRANSFER_FAILED for a
    // reply whose function code, byte count (function 3) or echoed register
    // and count (function 16) are not those of the request in m_pTxBuffer.
    int CheckReply(WORD nLength);
    static WORD Crc16(WORD nCount, const BYTE* pBytes);

    // Opening a port starts with a line that owes nothing.
    int Open();
    // Drops whatever arrives until dwSilenceMs pass without a byte, for at
    // most four read time-outs: afterwards no reply sent before is still on
    // its way (a line that repeats replies does so within that silence).
    // False when the line never fell silent.
    bool DropUntilQuiet(DWORD dwSilenceMs) { return DropUntilSilent(dwSilenceMs, 4 * m_dwReadTotalTimeout); }

    static constexpr int FRAME_BUFFER_SIZE = 255;
    static constexpr WORD MIN_REPLY_LENGTH = 5;     // address, function, one byte, CRC
    static constexpr WORD MAX_READ_REGISTERS = 125;  // a reply of 2N + 5 bytes
    static constexpr WORD MAX_WRITE_REGISTERS = 123; // a request of 2N + 9 bytes

    BYTE* m_pTxBuffer;
    BYTE* m_pRxBuffer;
    BYTE m_nRetries;
    // What the last attempt of the last transaction met (None after a
    // success), and the exception code when that was an exception reply
    // (0 otherwise).
    LinkCause m_lastCause;
    BYTE m_byLastException;

private:
    // The attempts of one transaction whose request lies in m_pTxBuffer.
    int Transact(WORD nRequestLength, WORD nReplyLength);
    // A reply given up on after a time-out or a short reply may still
    // arrive, during the next transaction's read, and a function 3 reply
    // does not say which registers it holds: a new transaction to that slave
    // first waits for the line to go quiet.
    void AwaitQuietLine(BYTE bySlave);
    // Frames need 3.5 characters of silence between them; after a reply
    // that failed its checks the next request waits for it.
    void AwaitSilence();

    // What the attempt that ended with nResult after nReceived of the
    // nExpected reply bytes met.
    LinkCause CauseOf(int nResult, int nReceived, int nExpected) const;
    // The nReceived bytes are a well-formed exception reply from the slave asked.
    bool IsExceptionReply(int nReceived) const;

    bool m_bReplyMayFollow;
    BYTE m_byReplyMayFollowFrom;
    bool m_bSilenceOwed;
};
