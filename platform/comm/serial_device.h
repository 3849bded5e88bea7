// One open serial device behind a port handle: the descriptor with its lock,
// the block and time-outs last applied, and the transfers that honour them.
#pragma once

#include <memory>
#include <string>

#include "platform/comm/comm.h"

namespace comm {

class SerialDevice {
public:
    // Null when the path does not exist, is not a terminal, or another
    // program holds it; *failure then says why, in words for a person.
    static std::unique_ptr<SerialDevice> Open(const std::string& path, std::string* failure);
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // True while the driver switches the transmitter itself (TIOCSRS485).
    bool KernelRs485() const;
    DWORD InputQueued() const;
    DWORD OutputQueued() const;

    const DCB& State() const { return dcb_; }
    bool ApplyState(const DCB& dcb);
    const COMMTIMEOUTS& Timeouts() const { return timeouts_; }
    void SetTimeouts(const COMMTIMEOUTS& timeouts) { timeouts_ = timeouts; }

    bool Purge(DWORD flags);
    bool Write(const BYTE* bytes, DWORD count, DWORD* written);
    bool Read(BYTE* bytes, DWORD count, DWORD* received);

private:
    explicit SerialDevice(int fd);

    int fd_;
    DCB dcb_;
    COMMTIMEOUTS timeouts_{};
};

}  // namespace comm
