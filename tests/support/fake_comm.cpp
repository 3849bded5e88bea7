#include "tests/support/fake_comm.h"

#include <algorithm>
#include <cstring>

namespace fakecomm {
namespace {

Line g_line;
Bytes g_pending;
bool g_has_pending = false;
int g_handle_tag;
DCB g_kept_dcb;
COMMTIMEOUTS g_kept_timeouts;

// Opens share one handle value, so after two opens a single close leaves it valid; after the last
// close the calls fail.
bool IsOurs(HANDLE h) { return h == &g_handle_tag && g_line.open_handles > 0; }

}  // namespace

Line& TheLine() { return g_line; }

void Reset() {
    g_line = Line{};
    g_line.dcb.DCBlength = sizeof(DCB);
    g_line.dcb.BaudRate = 9600;
    g_line.dcb.ByteSize = 7;
    g_line.dcb.Parity = ODDPARITY;
    g_line.dcb.StopBits = TWOSTOPBITS;
    g_line.dcb.fBinary = 1;
    g_line.dcb.fDtrControl = DTR_CONTROL_ENABLE;
    g_line.dcb.fOutX = 1;
    g_line.timeouts = {7, 7, 7, 7, 7};
    // The staged reply lives outside g_line, so it is cleared separately; otherwise a reply left
    // unread by one test could reach the next.
    g_pending.clear();
    g_has_pending = false;
}

// Starts from 0xFFFF, shifts right with the reflected polynomial 0xA001 and appends the low byte
// first: 01 03 00 00 00 0A gains C5 CD.
Bytes WithCrc(Bytes frame) {
    WORD crc = 0xFFFF;
    for (BYTE b : frame) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    frame.push_back(LOBYTE(crc));
    frame.push_back(HIBYTE(crc));
    return frame;
}

}  // namespace fakecomm

using fakecomm::g_line;

HANDLE CreateFileA(LPCSTR lpFileName, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) {
    // Recorded before the openable check, so failed attempts are listed too.
    g_line.opened_names.emplace_back(lpFileName);
    if (!g_line.openable) return INVALID_HANDLE_VALUE;
    ++g_line.open_handles;
    return &fakecomm::g_handle_tag;
}

BOOL CloseHandle(HANDLE hObject) {
    if (!fakecomm::IsOurs(hObject)) return FALSE;
    g_line.calls.push_back("close");
    --g_line.open_handles;
    return TRUE;
}

BOOL GetCommState(HANDLE h, LPDCB dcb) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    *dcb = g_line.dcb;
    return TRUE;
}

BOOL SetCommState(HANDLE h, LPDCB dcb) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    const bool toggle = dcb->fRtsControl == RTS_CONTROL_TOGGLE;
    if (toggle && g_line.toggle_refused) return FALSE;
    g_line.dcb = *dcb;
    if (toggle && g_line.toggle_not_kept) g_line.dcb.fRtsControl = RTS_CONTROL_DISABLE;
    return TRUE;
}

BOOL EscapeCommFunction(HANDLE h, DWORD function) {
    if (!fakecomm::IsOurs(h) || !g_line.has_rts) return FALSE;
    if (function == SETRTS) g_line.calls.push_back("setrts");
    if (function == CLRRTS) g_line.calls.push_back("clrrts");
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE h) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    g_line.calls.push_back("flush");
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    *t = g_line.timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    g_line.timeouts = *t;
    return TRUE;
}

BOOL PurgeComm(HANDLE h, DWORD flags) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    g_line.calls.push_back(flags & PURGE_TXCLEAR ? "purge" : "purge rx");
    if (flags & PURGE_RXCLEAR) g_line.received.clear();
    return TRUE;
}

BOOL ClearCommError(HANDLE h, LPDWORD errors, LPCOMSTAT stat) {
    if (!fakecomm::IsOurs(h)) return FALSE;
    if (errors) *errors = 0;
    if (stat) {
        *stat = COMSTAT{};
        // Counts only bytes already in the receive buffer; a staged reply shows up here only after
        // a read has fetched it.
        stat->cbInQue = static_cast<DWORD>(g_line.received.size());
    }
    return TRUE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
    *written = 0;
    if (!fakecomm::IsOurs(h)) return FALSE;
    g_line.calls.push_back("write");
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    g_line.writes.emplace_back(bytes, bytes + count);
    // The echo enters the buffer at once, ahead of the reply, which joins on a later read.
    if (g_line.echo) g_line.received.insert(g_line.received.end(), bytes, bytes + count);
    // Each write replaces a reply still unread, and with no replies left it discards it.
    fakecomm::g_has_pending = !g_line.replies.empty();
    if (fakecomm::g_has_pending) {
        fakecomm::g_pending = std::move(g_line.replies.front());
        g_line.replies.pop_front();
    }
    *written = count;
    return TRUE;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, LPDWORD received, LPOVERLAPPED) {
    *received = 0;
    if (!fakecomm::IsOurs(h)) return FALSE;
    g_line.calls.push_back("read");
    g_line.read_requests.push_back(count);
    g_line.read_timeouts.push_back(g_line.timeouts);
    // Noise that was there first is read before the reply behind it.
    if (fakecomm::g_has_pending && g_line.received.size() < count) {
        g_line.received.insert(g_line.received.end(), fakecomm::g_pending.begin(), fakecomm::g_pending.end());
        fakecomm::g_has_pending = false;
    }
    DWORD n = std::min<DWORD>(count, static_cast<DWORD>(g_line.received.size()));
    if (n > 0) std::memcpy(buffer, g_line.received.data(), n);
    g_line.received.erase(g_line.received.begin(), g_line.received.begin() + n);
    *received = n;
    return TRUE;
}

namespace portinfo {

std::string DevicePath(LPCSTR) { return g_line.device_path; }

std::string DirectionControl(HANDLE h) { return fakecomm::IsOurs(h) ? g_line.direction : std::string(); }

std::string LastOpenFailure() { return g_line.open_failure; }

std::string PortNaming() { return "COMn is the fake line."; }

// The fake line is a port the machine does not list.
std::vector<PresentPort> PresentPorts(PortDetail) { return {}; }

// The fake line is the one device every port leads to; a path only renames it.
bool PortsByPath() { return true; }

bool LeadPortTo(WORD, const std::string& strPath, std::string*) {
    g_line.device_path = strPath;
    return true;
}

}  // namespace portinfo

// The line is given back as the system's side does it: what it held when
// kept, put back while the handle is still open.
namespace portrestore {

void KeepAsFound(HANDLE h) {
    if (!fakecomm::IsOurs(h)) return;
    g_line.calls.push_back("keep");
    fakecomm::g_kept_dcb = g_line.dcb;
    fakecomm::g_kept_timeouts = g_line.timeouts;
}

void GiveBack(HANDLE h) {
    if (!fakecomm::IsOurs(h)) return;
    g_line.calls.push_back("give back");
    g_line.dcb = fakecomm::g_kept_dcb;
    g_line.timeouts = fakecomm::g_kept_timeouts;
}

}  // namespace portrestore
