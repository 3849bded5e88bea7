// One serial port of the PC with the instrument's fixed line settings
// (57600 baud, 8E1, RTS toggled by the driver) and time-outs, moving exact
// numbers of bytes with blocking calls.
#pragma once

#include "device/link_result.h"
#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

class CSerialPort {
public:
    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    void SetPortNumber(WORD nPort);
    // 1 = open and configured; 0 = failed, and no port is open afterwards.
    int Open();
    int Configure();
    // LINK_OK = all bytes moved; LINK_NO_PORT = no port open, no buffer or a
    // negative count; LINK_TRANSFER_FAILED = incomplete or failed.
    int Write(int nCount, const BYTE* pBuffer);
    int Read(int nCount, BYTE* pBuffer);

    HANDLE m_hComm;
    COMMTIMEOUTS m_timeouts;
    WORD m_nPort;
    DWORD m_dwBaudRate;
    BYTE m_byParity;
    BYTE m_byStopBits;
    BYTE m_byByteSize;
    int m_nErrorCount;
    int m_nBytesWritten;
    int m_nBytesRead;
    DWORD m_dwReadTotalTimeout;
    DWORD m_dwReadIntervalTimeout;

protected:
    // The last transfer's system call failed: the device has gone away.
    bool m_bLineLost;

private:
    // The number the open port was opened under; m_nPort may name the next one.
    WORD m_nOpenPort;

    void ClosePort();
    void ReportOpenFailure(LPCSTR pszName);
    // With the trace on, bytes waiting before a purge are read and traced
    // first; the purge that follows would have thrown them away all the same.
    void TraceStrayBytes(const BYTE* pRequest, int nRequest);
};
