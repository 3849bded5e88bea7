#include "platform/comm/comm.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

#include "platform/comm/port_info.h"
#include "platform/comm/port_path.h"
#include "platform/comm/serial_device.h"

namespace {

// Handles are the devices' addresses; only those handed out here are honoured.
std::mutex g_mutex;
// Owns the open devices: CreateFileA releases them from their unique_ptr, and CloseHandle deletes
// them.
std::unordered_set<comm::SerialDevice*> g_open;

// Per thread, so a failure elsewhere does not overwrite it. A successful open leaves the old text
// in place.
thread_local std::string g_lastOpenFailure;

// The handle is only compared by address, not dereferenced, so a stray value yields null.
comm::SerialDevice* Lookup(HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto* device = static_cast<comm::SerialDevice*>(handle);
    return g_open.count(device) ? device : nullptr;
}

}  // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD, HANDLE) {
    // Both access bits must be present: GENERIC_READ alone, once masked, differs from the pair and
    // is refused.
    if (dwCreationDisposition != OPEN_EXISTING ||
        (dwDesiredAccess & (GENERIC_READ | GENERIC_WRITE)) != (GENERIC_READ | GENERIC_WRITE)) {
        g_lastOpenFailure = "a port opens only as it is, for reading and writing";
        return INVALID_HANDLE_VALUE;
    }
    std::string path = comm::ResolvePortName(lpFileName);
    if (path.empty()) {
        g_lastOpenFailure = "not a port name";
        return INVALID_HANDLE_VALUE;
    }
    std::string failure;
    std::unique_ptr<comm::SerialDevice> device = comm::SerialDevice::Open(path, &failure);
    if (!device) {
        g_lastOpenFailure = failure;
        return INVALID_HANDLE_VALUE;
    }
    // Locked only after the open, so calls on other ports do not wait for it.
    std::lock_guard<std::mutex> lock(g_mutex);
    comm::SerialDevice* raw = device.release();
    g_open.insert(raw);
    return raw;
}

BOOL CloseHandle(HANDLE hObject) {
    comm::SerialDevice* device = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_open.find(static_cast<comm::SerialDevice*>(hObject));
        // A repeated close ends here, as the first one removed the entry, unless a new device has
        // since received the same address.
        if (it == g_open.end()) return FALSE;
        device = *it;
        g_open.erase(it);
    }
    // Deleted outside the lock, so other ports need not wait; the entry is already gone and new
    // lookups fail.
    delete device;
    return TRUE;
}

BOOL GetCommState(HANDLE hFile, LPDCB lpDCB) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device || !lpDCB) return FALSE;
    *lpDCB = device->State();
    return TRUE;
}

BOOL SetCommState(HANDLE hFile, LPDCB lpDCB) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device || !lpDCB) return FALSE;
    return device->ApplyState(*lpDCB) ? TRUE : FALSE;
}

BOOL EscapeCommFunction(HANDLE hFile, DWORD dwFunc) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device) return FALSE;
    return device->Escape(dwFunc) ? TRUE : FALSE;
}

BOOL GetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device || !lpCommTimeouts) return FALSE;
    *lpCommTimeouts = device->Timeouts();
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE hFile, LPCOMMTIMEOUTS lpCommTimeouts) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device || !lpCommTimeouts) return FALSE;
    device->SetTimeouts(*lpCommTimeouts);
    return TRUE;
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device) return FALSE;
    return device->Purge(dwFlags) ? TRUE : FALSE;
}

BOOL ClearCommError(HANDLE hFile, LPDWORD lpErrors, LPCOMSTAT lpStat) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device) return FALSE;
    // The error mask is zero for every open device; only the queue counts tell something.
    if (lpErrors) *lpErrors = 0;
    if (lpStat) {
        *lpStat = COMSTAT{};
        lpStat->cbInQue = device->InputQueued();
        lpStat->cbOutQue = device->OutputQueued();
    }
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
    // Copied out on failure too, so the caller reads 0 or whatever count the device stored.
    DWORD written = 0;
    BOOL ok = FALSE;
    comm::SerialDevice* device = Lookup(hFile);
    // Overlapped requests are refused, and a null buffer passes only with a length of zero.
    if (device && lpOverlapped == nullptr && (lpBuffer || nNumberOfBytesToWrite == 0))
        ok = device->Write(static_cast<const BYTE*>(lpBuffer), nNumberOfBytesToWrite, &written) ? TRUE : FALSE;
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = written;
    return ok;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
    DWORD received = 0;
    BOOL ok = FALSE;
    comm::SerialDevice* device = Lookup(hFile);
    if (device && lpOverlapped == nullptr && (lpBuffer || nNumberOfBytesToRead == 0))
        ok = device->Read(static_cast<BYTE*>(lpBuffer), nNumberOfBytesToRead, &received) ? TRUE : FALSE;
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = received;
    return ok;
}

BOOL FlushFileBuffers(HANDLE hFile) {
    comm::SerialDevice* device = Lookup(hFile);
    if (!device) return FALSE;
    return device->Flush() ? TRUE : FALSE;
}

namespace portinfo {

std::string DevicePath(LPCSTR pszPortName) { return comm::ResolvePortName(pszPortName); }

std::string DirectionControl(HANDLE hPort) {
    comm::SerialDevice* device = Lookup(hPort);
    if (!device || device->DirectionMode() != comm::Direction::Kernel) return {};
    return "RS-485 kernel mode";
}

std::string LastOpenFailure() { return g_lastOpenFailure; }

std::string PortNaming() { return "COMn is the device named by FIELDBUS_COMn, else /dev/ttyS<n-1>."; }

bool PortsByPath() { return true; }

bool LeadPortTo(WORD nPort, const std::string& strPath, std::string*) {
    // The same variable a user sets to point COMn at a device.
    return setenv(("FIELDBUS_COM" + std::to_string(nPort)).c_str(), strPath.c_str(), 1) == 0;
}

}  // namespace portinfo
