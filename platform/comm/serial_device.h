// One open serial device behind a port handle: the descriptor with its lock,
// the block and time-outs last applied, and the transfers that honour them.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/line_control.h"
#include "platform/comm/signal_restore.h"

namespace comm {

class SerialDevice {
public:
    // Null when the path does not exist, is not a terminal, or another
    // program holds it; *failure then says why, in words for a person.
    // Without a control, the terminal's own modem lines and RS-485 mode.
    static std::unique_ptr<SerialDevice> Open(const std::string& path, std::string* failure,
                                              std::unique_ptr<LineControl> control = nullptr);
    // Gives the terminal back as it was found: its settings, its modem lines
    // and its RS-485 mode; a signal that ends the program first does the same
    // (signal_restore.h).
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    Direction DirectionMode() const { return direction_; }
    DWORD InputQueued() const;
    DWORD OutputQueued() const;

    // What the driver really does: the line as the terminal holds it now,
    // and RTS toggle mode only while the driver's RS-485 mode is on.
    // Fields a terminal cannot express are those last applied.
    DCB State() const;
    // False, and nothing changed, when toggle mode is asked of a driver
    // without RS-485 mode, or the terminal refuses the line settings.
    bool ApplyState(const DCB& dcb);
    const COMMTIMEOUTS& Timeouts() const { return timeouts_; }
    void SetTimeouts(const COMMTIMEOUTS& timeouts) { timeouts_ = timeouts; }

    // EscapeCommFunction's SETRTS, CLRRTS, SETDTR and CLRDTR.
    bool Escape(DWORD function);
    bool Purge(DWORD flags);
    // Queues the bytes; Flush waits until they have left.
    bool Write(const BYTE* bytes, DWORD count, DWORD* written);
    bool Flush();
    bool Read(BYTE* bytes, DWORD count, DWORD* received);

private:
    using Found = FoundTerminal;

    SerialDevice(int fd, std::unique_ptr<LineControl> control, Found found);

    int fd_;
    std::unique_ptr<LineControl> control_;
    Found found_;
    DCB dcb_;
    Direction direction_;
    COMMTIMEOUTS timeouts_{};
};

}  // namespace comm
