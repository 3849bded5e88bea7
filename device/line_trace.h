// A record of what happens on the serial line, one line per event, for a
// technician chasing a wiring or settings fault. The program makes one,
// starts it on the file its options name ("-" is stderr) and hands it to
// the port (CSerialPort::SetTrace); a trace never started, and a port
// given none, write nothing anywhere. Every line begins with the
// milliseconds since the program started; docs/serial.md gives the format,
// which scripts may rely on.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

class CLineTrace {
public:
    CLineTrace();
    ~CLineTrace();
    CLineTrace(const CLineTrace&) = delete;
    CLineTrace& operator=(const CLineTrace&) = delete;

    // The file to trace to: the option's when it names one, else the
    // environment's (FIELDBUS_TRACE, given as it is or null); empty: none.
    static std::string ChooseTarget(const std::string& strOption, LPCSTR pszEnvironment);

    // Traces to pszPath from now on: "-" is stderr, a regular file is
    // emptied first, a character device is written as it is. Anything else
    // (a FIFO, a directory), a file that cannot be opened, and a target
    // that would block are refused with one line on stderr: false, and the
    // trace off. The first write that fails says so on stderr, once, and
    // switches the trace off; the program carries on.
    bool Start(LPCSTR pszPath);
    bool IsOn() const { return m_bOn.load(std::memory_order_relaxed); }

    void PortOpened(WORD nPort, const std::string& strPath, const DCB& dcb, const std::string& strDirection);
    void PortOpenFailed(WORD nPort, const std::string& strPath, const std::string& strReason);
    void PortClosed(WORD nPort, int nBytesWritten, int nBytesRead, int nErrorCount);
    void FrameSent(const BYTE* pBytes, int nCount);
    void BytesReceived(const BYTE* pBytes, int nCount);
    // Bytes found waiting and thrown away; bOwnRequest when they begin with
    // the frame just sent (an echo).
    void StrayDropped(const BYTE* pBytes, int nCount, int nQueued, bool bOwnRequest);
    // How one attempt of a transaction ended (see DescribeAttempt).
    void Outcome(const std::string& strOutcome);

private:
    // With m_mutex held.
    void Stop();
    // Takes m_mutex.
    void WriteEvent(LPCSTR pszEvent, const std::string& strDetails);

    std::mutex m_mutex;
    std::atomic<bool> m_bOn;
    FILE* m_pFile;
    bool m_bOwnsFile;
    std::string m_strPath;
};
