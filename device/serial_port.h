// One serial port of the PC with the instrument's fixed line settings
// (57600 baud, 8E1, RTS toggled while sending) and time-outs, moving exact
// numbers of bytes with blocking calls. Every byte in or out passes the
// counters and, when the program gave the port one, the line trace.
#pragma once

#include "device/link_result.h"
#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

class CLineTrace;

class CSerialPort {
public:
    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // The trace the port reports to from now on (null: none); it must
    // outlive the port, whose closing it records.
    void SetTrace(CLineTrace* pTrace);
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
    // The trace, when there is one and it is on.
    CLineTrace* Trace() const;
    // Reads and drops whatever arrives until nothing has come for
    // dwSilenceMs, or for at most dwGiveUpMs in all. What it drops counts
    // as read and goes into the trace; the port's time-outs are as before.
    // True when the line fell silent; false when it kept sending, failed,
    // or no port is open.
    bool DropUntilSilent(DWORD dwSilenceMs, DWORD dwGiveUpMs);

    // The last transfer's system call failed: the device has gone away.
    bool m_bLineLost;

private:
    // How the transmitter goes onto the pair while a request is sent.
    enum class Direction { DriverToggle, RtsByHand, None };

    void ClosePort();
    void ReportOpenFailure(LPCSTR pszName);
    // Asks for RTS toggle mode; where the driver refuses it, or does not
    // keep it, RTS is switched by hand around each write instead.
    void ApplyLineSettings();
    // With the trace on, bytes waiting before a purge are read and traced
    // first; the purge that follows would have thrown them away all the same.
    void TraceStrayBytes(const BYTE* pRequest, int nRequest);

    CLineTrace* m_pTrace;
    Direction m_direction;
    // The number the open port was opened under; m_nPort may name the next one.
    WORD m_nOpenPort;
};
