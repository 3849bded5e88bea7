// A record of what happens on the serial line, one line per event, for a
// technician chasing a wiring or settings fault. It is off unless
// FIELDBUS_TRACE names a file or the program names one with Start ("-" is
// stderr); while off, nothing is written anywhere. Every line begins with
// the milliseconds since the program started; docs/serial.md gives the
// format, which scripts may rely on.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/comm/comm.h"

class CLineTrace {
public:
    // The process's one trace.
    static CLineTrace& Get();

    // Traces to pszPath from now on, in place of FIELDBUS_TRACE. False, and
    // the trace off, when the file cannot be written.
    bool Start(LPCSTR pszPath);
    bool IsOn() const { return m_pFile != nullptr; }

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
    CLineTrace();
    ~CLineTrace();
    CLineTrace(const CLineTrace&) = delete;
    CLineTrace& operator=(const CLineTrace&) = delete;

    void Stop();
    void WriteEvent(LPCSTR pszEvent, const std::string& strDetails);

    std::mutex m_mutex;
    FILE* m_pFile;
    bool m_bOwnsFile;
};
