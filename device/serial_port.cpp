#include "device/serial_port.h"

#include <cstdio>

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
      m_dwReadIntervalTimeout(50) {}

CSerialPort::~CSerialPort() {
    if (m_hComm != INVALID_HANDLE_VALUE) CloseHandle(m_hComm);
}

void CSerialPort::SetPortNumber(WORD nPort) {
    m_nPort = nPort;
}

int CSerialPort::Open() {
    if (m_hComm != INVALID_HANDLE_VALUE) CloseHandle(m_hComm);
    char szName[9];
    std::snprintf(szName, sizeof szName, "COM%u", static_cast<unsigned>(m_nPort));
    m_hComm = CreateFileA(szName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_hComm == INVALID_HANDLE_VALUE) return 0;
    return Configure();
}

int CSerialPort::Configure() {
    if (m_hComm == INVALID_HANDLE_VALUE) return 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    GetCommState(m_hComm, &dcb);
    dcb.BaudRate = m_dwBaudRate;
    dcb.ByteSize = m_byByteSize;
    dcb.Parity = m_byParity;
    dcb.StopBits = m_byStopBits;
    dcb.fRtsControl = RTS_CONTROL_TOGGLE;
    SetCommState(m_hComm, &dcb);

    GetCommTimeouts(m_hComm, &m_timeouts);
    m_timeouts.ReadIntervalTimeout = m_dwReadIntervalTimeout;
    m_timeouts.ReadTotalTimeoutMultiplier = 1;
    m_timeouts.ReadTotalTimeoutConstant = m_dwReadTotalTimeout;
    m_timeouts.WriteTotalTimeoutMultiplier = 100;
    m_timeouts.WriteTotalTimeoutConstant = 100;
    SetCommTimeouts(m_hComm, &m_timeouts);
    return 1;
}

int CSerialPort::Write(int nCount, const BYTE* pBuffer) {
    if (m_hComm == INVALID_HANDLE_VALUE || pBuffer == nullptr || nCount < 0) return LINK_NO_PORT;
    PurgeComm(m_hComm, PURGE_TXCLEAR | PURGE_RXCLEAR);
    DWORD dwWritten = 0;
    BOOL bOk = WriteFile(m_hComm, pBuffer, static_cast<DWORD>(nCount), &dwWritten, nullptr);
    // Whatever arrived while the request went out is not part of the reply.
    PurgeComm(m_hComm, PURGE_TXCLEAR | PURGE_RXCLEAR);
    m_nBytesWritten += static_cast<int>(dwWritten);
    if (bOk && dwWritten == static_cast<DWORD>(nCount)) return LINK_OK;
    ++m_nErrorCount;
    return LINK_TRANSFER_FAILED;
}

int CSerialPort::Read(int nCount, BYTE* pBuffer) {
    if (m_hComm == INVALID_HANDLE_VALUE || pBuffer == nullptr || nCount < 0) return LINK_NO_PORT;
    DWORD dwRead = 0;
    BOOL bOk = ReadFile(m_hComm, pBuffer, static_cast<DWORD>(nCount), &dwRead, nullptr);
    m_nBytesRead += static_cast<int>(dwRead);
    if (bOk && dwRead == static_cast<DWORD>(nCount)) return LINK_OK;
    ++m_nErrorCount;
    return LINK_TRANSFER_FAILED;
}
