#include "device/serial_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "device/line_trace.h"
#include "device/port_name.h"
#include "platform/comm/port_info.h"
#include "platform/comm/port_restore.h"

CSerialPort::CSerialPort()
    : m_hComm(INVALID_HANDLE_VALUE),
      m_timeouts{},
      m_nPort(1),
      m_dwBaudRate(CBR_57600),
      m_byParity(EVENPARITY),
      m_byStopBits(ONESTOPBIT),
      m_byByteSize(8),
      m_nErrorCount(0),
      m_nBytesWritten(0),
      m_nBytesRead(0),
      m_dwReadTotalTimeout(100),
      m_dwReadIntervalTimeout(50),
      m_bLineLost(false),
      m_pTrace(nullptr),
      m_direction(Direction::None),
      m_nOpenPort(0) {}

CSerialPort::~CSerialPort() {
    if (m_hComm != INVALID_HANDLE_VALUE) ClosePort();
}

void CSerialPort::SetTrace(CLineTrace* pTrace) { m_pTrace = pTrace; }

CLineTrace* CSerialPort::Trace() const { return m_pTrace != nullptr && m_pTrace->IsOn() ? m_pTrace : nullptr; }

void CSerialPort::ClosePort() {
    if (CLineTrace* pTrace = Trace()) pTrace->PortClosed(m_nOpenPort, m_nBytesWritten, m_nBytesRead, m_nErrorCount);
    portrestore::GiveBack(m_hComm);
    CloseHandle(m_hComm);
}

// Every failure looks the same in the window ("Invalid Serial Port"), so the
// one line here is what tells a missing adapter from a missing permission.
void CSerialPort::ReportOpenFailure(LPCSTR pszName) {
    // The reason first: on Windows any later call may replace it.
    const std::string strReason = portinfo::LastOpenFailure();
    const std::string strPath = portinfo::DevicePath(pszName);
    if (strPath.empty()) {
        std::fprintf(stderr, "cannot open %s: %s\n", pszName, strReason.c_str());
    } else {
        std::fprintf(stderr, "cannot open %s (%s): %s\n", pszName, strPath.c_str(), strReason.c_str());
    }
    if (CLineTrace* pTrace = Trace()) pTrace->PortOpenFailed(m_nPort, strPath, strReason);
}

void CSerialPort::SetPortNumber(WORD nPort) {
    m_nPort = nPort;
}

int CSerialPort::Open() {
    if (m_hComm != INVALID_HANDLE_VALUE) ClosePort();
    const std::string strName = PortName(m_nPort);
    const char* szName = strName.c_str();
    m_hComm = CreateFileA(SystemPortName(m_nPort).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (m_hComm == INVALID_HANDLE_VALUE) {
        ReportOpenFailure(szName);
        return 0;
    }
    m_nOpenPort = m_nPort;
    // The next program on the port gets it back as this one found it.
    portrestore::KeepAsFound(m_hComm);
    int nResult = Configure();
    if (CLineTrace* pTrace = Trace()) {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        GetCommState(m_hComm, &dcb);
        std::string strDirection = "not switched (no RTS on this device)";
        if (m_direction == Direction::RtsByHand) strDirection = "RTS by hand";
        if (m_direction == Direction::DriverToggle) strDirection = portinfo::DirectionControl(m_hComm);
        pTrace->PortOpened(m_nPort, portinfo::DevicePath(szName), dcb, strDirection);
    }
    return nResult;
}

int CSerialPort::Configure() {
    if (m_hComm == INVALID_HANDLE_VALUE) return 0;
    ApplyLineSettings();
    GetCommTimeouts(m_hComm, &m_timeouts);
    m_timeouts.ReadIntervalTimeout = m_dwReadIntervalTimeout;
    m_timeouts.ReadTotalTimeoutMultiplier = 1;
    m_timeouts.ReadTotalTimeoutConstant = m_dwReadTotalTimeout;
    m_timeouts.WriteTotalTimeoutMultiplier = 100;
    m_timeouts.WriteTotalTimeoutConstant = 100;
    SetCommTimeouts(m_hComm, &m_timeouts);
    return 1;
}

void CSerialPort::ApplyLineSettings() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(m_hComm, &dcb);
    dcb.BaudRate = m_dwBaudRate;
    dcb.ByteSize = m_byByteSize;
    dcb.Parity = m_byParity;
    dcb.StopBits = m_byStopBits;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    DCB held{};
    held.DCBlength = sizeof held;
    if (SetCommState(m_hComm, &dcb) && GetCommState(m_hComm, &held) && held.fRtsControl == RTS_CONTROL_TOGGLE) {
        m_direction = Direction::DriverToggle;
        return;
    }
    // RTS low is receiving; each write raises it for as long as it lasts.
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    SetCommState(m_hComm, &dcb);
    m_direction = EscapeCommFunction(m_hComm, CLRRTS) ? Direction::RtsByHand : Direction::None;
}

int CSerialPort::Write(int nCount, const BYTE* pBuffer) {
    if (m_hComm == INVALID_HANDLE_VALUE || pBuffer == nullptr || nCount < 0) return LINK_NO_PORT;
    CLineTrace* pTrace = Trace();
    if (pTrace) TraceStrayBytes(nullptr, 0);
    PurgeComm(m_hComm, PURGE_TXCLEAR | PURGE_RXCLEAR);
    const bool bByHand = m_direction == Direction::RtsByHand;
    if (bByHand) EscapeCommFunction(m_hComm, SETRTS);
    DWORD dwWritten = 0;
    BOOL bOk = WriteFile(m_hComm, pBuffer, static_cast<DWORD>(nCount), &dwWritten, nullptr);
    // A write may end once the driver or the adapter's chip holds the bytes:
    // RTS must not drop, nor the purge below run, before they are on the line.
    if (bOk) bOk = FlushFileBuffers(m_hComm);
    if (bByHand) EscapeCommFunction(m_hComm, CLRRTS);
    if (pTrace) {
        pTrace->FrameSent(pBuffer, static_cast<int>(dwWritten));
        TraceStrayBytes(pBuffer, nCount);
    }
    // Whatever arrived while the request went out is not part of the reply.
    // Only received bytes go: what is left to send is the request itself.
    PurgeComm(m_hComm, PURGE_RXCLEAR);
    m_nBytesWritten += static_cast<int>(dwWritten);
    m_bLineLost = !bOk;
    if (bOk && dwWritten == static_cast<DWORD>(nCount)) return LINK_OK;
    ++m_nErrorCount;
    return LINK_TRANSFER_FAILED;
}

int CSerialPort::Read(int nCount, BYTE* pBuffer) {
    if (m_hComm == INVALID_HANDLE_VALUE || pBuffer == nullptr || nCount < 0) return LINK_NO_PORT;
    DWORD dwRead = 0;
    BOOL bOk = ReadFile(m_hComm, pBuffer, static_cast<DWORD>(nCount), &dwRead, nullptr);
    if (CLineTrace* pTrace = Trace()) pTrace->BytesReceived(pBuffer, static_cast<int>(dwRead));
    m_nBytesRead += static_cast<int>(dwRead);
    m_bLineLost = !bOk;
    if (bOk && dwRead == static_cast<DWORD>(nCount)) return LINK_OK;
    ++m_nErrorCount;
    return LINK_TRANSFER_FAILED;
}

void CSerialPort::TraceStrayBytes(const BYTE* pRequest, int nRequest) {
    DWORD dwErrors = 0;
    COMSTAT stat{};
    if (!ClearCommError(m_hComm, &dwErrors, &stat) || stat.cbInQue == 0) return;
    BYTE abyStray[256];
    DWORD dwRead = 0;
    ReadFile(m_hComm, abyStray, std::min<DWORD>(stat.cbInQue, sizeof abyStray), &dwRead, nullptr);
    const bool bOwnRequest = pRequest != nullptr && dwRead >= static_cast<DWORD>(nRequest) &&
                             std::memcmp(abyStray, pRequest, static_cast<size_t>(nRequest)) == 0;
    m_pTrace->StrayDropped(abyStray, static_cast<int>(dwRead), static_cast<int>(stat.cbInQue), bOwnRequest);
}

bool CSerialPort::DropUntilSilent(DWORD dwSilenceMs, DWORD dwGiveUpMs) {
    if (m_hComm == INVALID_HANDLE_VALUE) return false;
    using Clock = std::chrono::steady_clock;
    // Each read returns at the first byte, or after dwSilenceMs without one.
    COMMTIMEOUTS untilFirstByte{MAXDWORD, MAXDWORD, dwSilenceMs, 0, 0};
    SetCommTimeouts(m_hComm, &untilFirstByte);
    const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(dwGiveUpMs);
    BYTE abyKept[256];
    int nKept = 0;
    int nDropped = 0;
    BYTE abyChunk[64];
    DWORD dwRead = 0;
    BOOL bOk = TRUE;
    do {
        bOk = ReadFile(m_hComm, abyChunk, sizeof abyChunk, &dwRead, nullptr);
        const int nRoom = std::min(static_cast<int>(dwRead), static_cast<int>(sizeof abyKept) - nKept);
        std::memcpy(abyKept + nKept, abyChunk, static_cast<size_t>(nRoom));
        nKept += nRoom;
        nDropped += static_cast<int>(dwRead);
        if (!bOk) break;
    } while (dwRead > 0 && Clock::now() < giveUp);
    m_nBytesRead += nDropped;
    SetCommTimeouts(m_hComm, &m_timeouts);
    CLineTrace* pTrace = Trace();
    if (pTrace && nDropped > 0) pTrace->StrayDropped(abyKept, nKept, nDropped, false);
    return bOk && dwRead == 0;
}
