#include "platform/comm/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/comm/line_settings.h"
#include "platform/comm/open_failure.h"

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, TimedOut, Gone };

// Waits for the descriptor to become readable or writable until the deadline
// (none: forever). A hung-up line counts as gone unless data is still queued.
Wait WaitFor(int fd, short events, std::optional<Clock::time_point> deadline) {
    for (;;) {
        timespec limit{};
        timespec* limitPtr = nullptr;
        if (deadline) {
            // Worked out afresh on each pass, so signals that interrupt the wait do not lengthen
            // it.
            auto left = *deadline - Clock::now();
            if (left <= Clock::duration::zero()) return Wait::TimedOut;
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            limit.tv_sec = static_cast<time_t>(ns / 1000000000);
            limit.tv_nsec = static_cast<long>(ns % 1000000000);
            limitPtr = &limit;
        }
        pollfd p{fd, events, 0};
        int n = ppoll(&p, 1, limitPtr, nullptr);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wait::Gone;
        }
        if (n == 0) continue;  // the deadline check above ends the wait
        // Tested before the hang-up flags, because poll can report both at once and the queued
        // bytes should still be read.
        if (p.revents & events) return Wait::Ready;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return Wait::Gone;
    }
}

std::optional<Clock::time_point> TotalDeadline(Clock::time_point start, DWORD multiplier, DWORD constant,
                                               DWORD count) {
    // Both zero means no limit at all, not a limit of zero.
    if (multiplier == 0 && constant == 0) return std::nullopt;
    // Widened before multiplying, since two DWORDs can exceed 32 bits. With multiplier 10, count
    // 20 and constant 100 the limit is 300 ms.
    auto ms = static_cast<unsigned long long>(multiplier) * count + constant;
    return start + std::chrono::milliseconds(ms);
}

}  // namespace

std::unique_ptr<SerialDevice> SerialDevice::Open(const std::string& path, std::string* failure,
                                                 std::unique_ptr<LineControl> control) {
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later transfers return
    // EAGAIN, on which Read and Send rely. O_NOCTTY keeps the port from becoming the controlling
    // terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *failure = OpenFailureReason(path, errno);
        return nullptr;
    }
    if (!control) control = TerminalLineControl(fd);
    Found found;
    std::string refusal;
    if (!isatty(fd)) {
        refusal = "not a serial device";
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        refusal = InUseReason(path);
    } else {
        // The lock stops only programs that ask for it too; exclusive mode makes the kernel refuse
        // further ordinary opens.
        ioctl(fd, TIOCEXCL);
        // Everything is recorded before MakeRaw changes it, and only once the lock is held, so
        // another program's port is left alone. What the driver cannot report stays empty and is
        // not restored.
        termios settings{};
        if (tcgetattr(fd, &settings) == 0) found.settings = settings;
        int lines = 0;
        if (control->GetModemLines(&lines)) found.modemLines = lines;
        serial_rs485 rs{};
        if (control->GetRs485(&rs)) found.rs485 = rs;
        if (!MakeRaw(fd)) refusal = "the driver refuses raw mode";
    }
    if (!refusal.empty()) {
        ::close(fd);
        *failure = refusal;
        return nullptr;
    }
    return std::unique_ptr<SerialDevice>(new SerialDevice(fd, std::move(control), found));
}

SerialDevice::SerialDevice(int fd, std::unique_ptr<LineControl> control, Found found)
    : fd_(fd),
      control_(std::move(control)),
      found_(found),
      dcb_(ReadLineSettings(fd)),
      direction_(found.rs485 && (found.rs485->flags & SER_RS485_ENABLED) ? Direction::Kernel : Direction::None) {
    if (direction_ == Direction::Kernel) dcb_.fRtsControl = RTS_CONTROL_TOGGLE;
    RestoreOnSignal(fd_, found_);
}

SerialDevice::~SerialDevice() {
    if (found_.rs485) control_->SetRs485(*found_.rs485);
    if (found_.settings) tcsetattr(fd_, TCSANOW, &*found_.settings);
    if (found_.modemLines) control_->SetModemLines(*found_.modemLines);
    ForgetOnSignal(fd_);
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

DCB SerialDevice::State() const {
    DCB now = dcb_;
    const DCB held = ReadLineSettings(fd_);
    now.BaudRate = held.BaudRate;
    now.ByteSize = held.ByteSize;
    now.Parity = held.Parity;
    now.StopBits = held.StopBits;
    now.fParity = held.fParity;
    now.fOutxCtsFlow = held.fOutxCtsFlow;
    now.fOutX = held.fOutX;
    now.fInX = held.fInX;
    now.XonChar = held.XonChar;
    now.XoffChar = held.XoffChar;
    if (held.fRtsControl == RTS_CONTROL_HANDSHAKE) {
        now.fRtsControl = RTS_CONTROL_HANDSHAKE;
    } else if (direction_ == Direction::Kernel) {
        now.fRtsControl = RTS_CONTROL_TOGGLE;
    }
    return now;
}

bool SerialDevice::ApplyState(const DCB& dcb) {
    const bool toggle = dcb.fRtsControl == RTS_CONTROL_TOGGLE;
    // Asked first, so that a refusal leaves the line as it was.
    if (toggle) {
        if (ApplyDirection(*control_, true) != Direction::Kernel) return false;
        direction_ = Direction::Kernel;
    }
    if (!ApplyLineSettings(fd_, dcb)) return false;
    if (!toggle) direction_ = ApplyDirection(*control_, false);
    if (dcb.fRtsControl == RTS_CONTROL_ENABLE || dcb.fRtsControl == RTS_CONTROL_DISABLE)
        control_->SetModemLine(TIOCM_RTS, dcb.fRtsControl == RTS_CONTROL_ENABLE);
    if (dcb.fDtrControl == DTR_CONTROL_ENABLE || dcb.fDtrControl == DTR_CONTROL_DISABLE)
        control_->SetModemLine(TIOCM_DTR, dcb.fDtrControl == DTR_CONTROL_ENABLE);
    dcb_ = dcb;
    return true;
}

bool SerialDevice::Escape(DWORD function) {
    switch (function) {
        case SETRTS:
        case CLRRTS: return control_->SetModemLine(TIOCM_RTS, function == SETRTS);
        case SETDTR:
        case CLRDTR: return control_->SetModemLine(TIOCM_DTR, function == SETDTR);
        default: return false;
    }
}

DWORD SerialDevice::InputQueued() const {
    int queued = 0;
    return ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0 ? static_cast<DWORD>(queued) : 0;
}

DWORD SerialDevice::OutputQueued() const {
    int queued = 0;
    return ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<DWORD>(queued) : 0;
}

// Only the two clear flags act here; the abort flags are accepted without effect.
bool SerialDevice::Purge(DWORD flags) {
    bool ok = true;
    if (flags & PURGE_RXCLEAR) ok = tcflush(fd_, TCIFLUSH) == 0 && ok;
    if (flags & PURGE_TXCLEAR) {
        // On a pseudo-terminal TCOFLUSH would delete bytes the other side has
        // not read yet, so only output that is really still queued is dropped.
        int queued = 0;
        // The flush stands before "&& ok" so that it runs even when the input flush failed.
        if (ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0) ok = tcflush(fd_, TCOFLUSH) == 0 && ok;
    }
    return ok;
}

bool SerialDevice::Write(const BYTE* bytes, DWORD count, DWORD* written) {
    const auto deadline = TotalDeadline(Clock::now(), timeouts_.WriteTotalTimeoutMultiplier,
                                        timeouts_.WriteTotalTimeoutConstant, count);
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            *written = done;
            return false;
        }
        Wait w = WaitFor(fd_, POLLOUT, deadline);
        if (w == Wait::Gone) {
            *written = done;
            return false;
        }
        if (w == Wait::TimedOut) break;
    }
    *written = done;
    return true;
}

bool SerialDevice::Flush() {
    while (tcdrain(fd_) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool SerialDevice::Read(BYTE* bytes, DWORD count, DWORD* received) {
    const Clock::time_point start = Clock::now();
    const DWORD interval = timeouts_.ReadIntervalTimeout;
    const DWORD multiplier = timeouts_.ReadTotalTimeoutMultiplier;
    const DWORD constant = timeouts_.ReadTotalTimeoutConstant;

    // The two special combinations Windows defines: return what is there at once,
    // or wait up to the constant for the first byte and return with it.
    const bool returnAtOnce = interval == MAXDWORD && multiplier == 0 && constant == 0;
    const bool returnOnFirst = interval == MAXDWORD && multiplier == MAXDWORD && constant != 0 &&
                                 constant != MAXDWORD;
    std::optional<Clock::time_point> total;
    if (returnOnFirst) {
        total = start + std::chrono::milliseconds(constant);
    } else if (!returnAtOnce) {
        total = TotalDeadline(start, multiplier, constant, count);
    }
    // MAXDWORD is a marker, not a length. Outside the two combinations above it leaves just the
    // total limit.
    const bool useInterval = interval != 0 && interval != MAXDWORD;

    DWORD done = 0;
    Clock::time_point lastByte = start;
    while (done < count) {
        ssize_t n = ::read(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<DWORD>(n);
            lastByte = Clock::now();
            if (returnOnFirst) break;
            // Reads again before looking at any deadline, so bytes already queued are delivered
            // even when the time is up.
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // With VMIN 1 a result of 0 means a hang-up. It is tested first because errno has a
        // meaning only after -1.
        if (n == 0 || errno != EAGAIN) {
            // Hung up or failed: the device is gone.
            *received = done;
            return false;
        }
        if (returnAtOnce) break;
        std::optional<Clock::time_point> deadline = total;
        // The gap limit starts with the first byte; until then only the total counts. With an
        // interval of 20 and a total of 100 ms, a byte at 30 moves the deadline to 50, while one
        // at 90 leaves it at 100.
        if (useInterval && done > 0) {
            auto gapEnd = lastByte + std::chrono::milliseconds(interval);
            if (!deadline || gapEnd < *deadline) deadline = gapEnd;
        }
        Wait w = WaitFor(fd_, POLLIN, deadline);
        if (w == Wait::Gone) {
            *received = done;
            return false;
        }
        // Time running out counts as success, with *received below count and possibly 0.
        if (w == Wait::TimedOut) break;
    }
    *received = done;
    return true;
}

}  // namespace comm
