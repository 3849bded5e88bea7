// Windows keeps a port's line settings and time-outs in its driver after the
// handle is closed, so what this program set would stay for the next user of
// the port. Each open port's state as found is kept here and put back on
// close and on the console events that end a console program.
#include "platform/comm/port_restore.h"

#include "platform/win32/windows_api.h"

#include <ntdef.h>
#include <ntddser.h>

#include <vector>

namespace portrestore {
namespace {

// What the default console handler ends a program with, for every event.
constexpr UINT kEndedByConsole = 0xC000013A;  // STATUS_CONTROL_C_EXIT

struct FoundPort {
    HANDLE hPort;
    DCB dcb;
    COMMTIMEOUTS timeouts;
    // Which of DTR and RTS were raised, where the driver tells
    // (SERIAL_DTR_STATE | SERIAL_RTS_STATE).
    bool bLinesKnown;
    ULONG ulLines;
};

// Taken by the console handler, which runs on a thread of its own while the
// program goes on: a port is never half kept or half forgotten for it.
SRWLOCK g_lock = SRWLOCK_INIT;
bool g_bHandlerInstalled = false;

// Never destroyed: the console handler may run while the program's own
// objects are being torn down at its end.
std::vector<FoundPort>& Found() {
    static auto* pFound = new std::vector<FoundPort>();
    return *pFound;
}

void PutBack(const FoundPort& found) {
    DCB dcb = found.dcb;
    SetCommState(found.hPort, &dcb);
    COMMTIMEOUTS timeouts = found.timeouts;
    SetCommTimeouts(found.hPort, &timeouts);
    if (!found.bLinesKnown) return;
    // A line the driver itself drives (handshake, toggle) has no level to put back.
    if (found.dcb.fDtrControl == DTR_CONTROL_ENABLE || found.dcb.fDtrControl == DTR_CONTROL_DISABLE)
        EscapeCommFunction(found.hPort, (found.ulLines & SERIAL_DTR_STATE) ? SETDTR : CLRDTR);
    if (found.dcb.fRtsControl == RTS_CONTROL_ENABLE || found.dcb.fRtsControl == RTS_CONTROL_DISABLE)
        EscapeCommFunction(found.hPort, (found.ulLines & SERIAL_RTS_STATE) ? SETRTS : CLRRTS);
}

// Ctrl+C, Ctrl+Break and the console's close button would end the program
// with the port as it left it: each open port is put back first, then the
// program ends as the default handler ends it. With no port open, and for
// the log-off and shut-down events (which a console program other than a
// service never gets), the next handler decides.
BOOL WINAPI OnConsoleEvent(DWORD dwEvent) {
    if (dwEvent != CTRL_C_EVENT && dwEvent != CTRL_BREAK_EVENT && dwEvent != CTRL_CLOSE_EVENT) return FALSE;
    AcquireSRWLockExclusive(&g_lock);
    if (Found().empty()) {
        ReleaseSRWLockExclusive(&g_lock);
        return FALSE;
    }
    // The program's own threads go on meanwhile; only a change one of them
    // makes to a port in the moment between this and the end stays.
    for (const FoundPort& found : Found()) PutBack(found);
    // The lock stays taken: no port is kept or closed again before the end.
    // Not ExitProcess: its exit work may wait for a lock that a thread it has
    // just stopped was holding; with the ports back there is nothing left to do.
    TerminateProcess(GetCurrentProcess(), kEndedByConsole);
    return TRUE;
}

}  // namespace

void KeepAsFound(HANDLE hPort) {
    FoundPort found{};
    found.hPort = hPort;
    found.dcb.DCBlength = sizeof found.dcb;
    // A port that cannot say what it holds has nothing to be given back.
    if (!GetCommState(hPort, &found.dcb) || !GetCommTimeouts(hPort, &found.timeouts)) return;
    DWORD dwReturned = 0;
    found.bLinesKnown = DeviceIoControl(hPort, IOCTL_SERIAL_GET_DTRRTS, nullptr, 0, &found.ulLines,
                                        sizeof found.ulLines, &dwReturned, nullptr) &&
                        dwReturned == sizeof found.ulLines;
    AcquireSRWLockExclusive(&g_lock);
    Found().push_back(found);
    if (!g_bHandlerInstalled) g_bHandlerInstalled = SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    ReleaseSRWLockExclusive(&g_lock);
}

void GiveBack(HANDLE hPort) {
    AcquireSRWLockExclusive(&g_lock);
    std::vector<FoundPort>& found = Found();
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (it->hPort != hPort) continue;
        PutBack(*it);
        found.erase(it);
        break;
    }
    ReleaseSRWLockExclusive(&g_lock);
}

}  // namespace portrestore
