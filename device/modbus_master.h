// Modbus RTU master over the serial port, reduced to function 3 (read holding
// registers) and function 16 (write multiple registers). Register data moves
// as raw bytes; each transaction makes up to m_nRetries attempts.
#pragma once

#include "device/serial_port.h"

class CModbusMaster : public CSerialPort {
public:
    CModbusMaster();
    ~CModbusMaster() override;

    // A LINK_ result (device/link_result.h), the last attempt's. The frame
    // buffers bound nCount: at most 125 registers read (a reply of 2N + 5
    // bytes) and 123 written (a request of 2N + 9 bytes). Callers keep to
    // that; the master does not check it.
    int ReadHoldingRegisters(BYTE bySlave, WORD nCount, WORD wFirst, BYTE* pDest);
    int WriteMultipleRegisters(BYTE bySlave, WORD nCount, WORD wFirst, const BYTE* pSource);

    int SendRequest(WORD nLength);
    int ReceiveReply(WORD nLength);
    int CheckReply(WORD nLength);
    static WORD Crc16(WORD nCount, const BYTE* pBytes);

    static constexpr int FRAME_BUFFER_SIZE = 255;

    BYTE* m_pTxBuffer;
    BYTE* m_pRxBuffer;
    BYTE m_nRetries;

private:
    // A reply given up on may still arrive, during the next transaction's
    // read, and a function 3 reply does not say which registers it holds: a
    // new transaction to that slave first waits for the line to go quiet.
    void AwaitQuietLine(BYTE bySlave);
    void NoteFailedAttempt(BYTE bySlave);

    bool m_bReplyMayFollow;
    BYTE m_byReplyMayFollowFrom;
};
