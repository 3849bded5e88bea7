// The serial communications calls of Windows, on POSIX terminals.
//
// "COMn" names a serial device: the environment variable FIELDBUS_COMn when it
// is set (a path such as /dev/ttyUSB0, a /dev/serial/by-id link or a
// pseudo-terminal), otherwise /dev/ttyS<n-1>. Ports open exclusively: a port
// another program holds fails to open.
//
// ReadFile follows COMMTIMEOUTS as Windows defines them: it returns as
// soon as the count has arrived, after ReadIntervalTimeout between two
// received characters, or after ReadTotalTimeoutMultiplier * count +
// ReadTotalTimeoutConstant from the start of the call, whichever comes first.
// WriteFile returns once the driver has taken the bytes, as on Windows;
// FlushFileBuffers waits until they have left it, so a purge after it
// cannot cut a request short. A device that goes away (adapter
// unplugged, pseudo-terminal closed) makes transfers fail at once.
//
// These calls have a second implementation: tests/support/fake_comm.cpp, a
// scripted line that the device tests link (fb_fake_comm) in place of this
// library, and that wins only because its objects come before the archive.
// A call added or changed here is added or changed there too, with
// portinfo's calls (platform/comm/port_info.h) alike; the suite's
// fake_comm.FollowsEverySerialCall fails while one is missing.
#pragma once

#include "platform/base/wintypes.h"

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

constexpr DWORD CBR_9600 = 9600;
constexpr DWORD CBR_19200 = 19200;
constexpr DWORD CBR_38400 = 38400;
constexpr DWORD CBR_57600 = 57600;
constexpr DWORD CBR_115200 = 115200;

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;

constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;

constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;

constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

// EscapeCommFunction's modem-line functions.
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;

// Device-control block: line speed, character format and the flag word.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using LPDCB = DCB*;

// All values in milliseconds; zero switches the corresponding limit off.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

// Line state and queue sizes; only the two counts are filled in here.
struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};
using LPCOMSTAT = COMSTAT*;

// Only "COMn" names are known; anything else fails with INVALID_HANDLE_VALUE.
// Sharing, security, flags and template are accepted and ignored: ports are
// always exclusive and synchronous.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL CloseHandle(HANDLE hObject);

// The block read back is what the driver really does: speed, character
// format and handshaking as the terminal holds them. RTS toggle mode is the
// driver's RS-485 mode: SetCommState asking for it fails, and changes
// nothing, on a device without one (most USB bridges, plain 16550 ports, a
// pseudo-terminal), as some Windows drivers refuse it. Closing the handle
// gives the terminal back its settings, modem lines and RS-485 mode as they
// were found.
BOOL GetCommState(HANDLE hFile, LPDCB lpDCB);
BOOL SetCommState(HANDLE hFile, LPDCB lpDCB);
// SETRTS, CLRRTS, SETDTR and CLRDTR; false on a device without modem lines
// (a pseudo-terminal).
BOOL EscapeCommFunction(HANDLE hFile, DWORD dwFunc);
BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts);
BOOL PurgeComm(HANDLE hFile, DWORD dwFlags);
// Bytes received and not yet read, and bytes still to be sent. No line
// errors are recorded, so *lpErrors is always 0.
BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat);

// Overlapped transfers are not offered: lpOverlapped must be null.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
// Returns once every byte written has left the driver.
BOOL FlushFileBuffers(HANDLE hFile);
