#include "platform/comm/line_control.h"

#include <sys/ioctl.h>

namespace comm {
namespace {

class TerminalControl : public LineControl {
public:
    explicit TerminalControl(int fd) : fd_(fd) {}
    bool GetRs485(serial_rs485* rs) override { return ioctl(fd_, TIOCGRS485, rs) == 0; }
    bool SetRs485(const serial_rs485& rs) override {
        serial_rs485 copy = rs;
        return ioctl(fd_, TIOCSRS485, &copy) == 0;
    }
    bool GetModemLines(int* lines) override { return ioctl(fd_, TIOCMGET, lines) == 0; }
    bool SetModemLines(int lines) override { return ioctl(fd_, TIOCMSET, &lines) == 0; }
    // Changes only the bits in the mask, so RTS can move without disturbing DTR; SetModemLines
    // writes the whole set.
    bool SetModemLine(int line, bool on) override { return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0; }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<LineControl> TerminalLineControl(int fd) { return std::make_unique<TerminalControl>(fd); }

Direction ApplyDirection(LineControl& control, bool toggle) {
    serial_rs485 rs{};
    const bool hasRs485 = control.GetRs485(&rs);
    if (!toggle) {
        if (hasRs485 && (rs.flags & SER_RS485_ENABLED)) {
            rs.flags &= ~static_cast<__u32>(SER_RS485_ENABLED);
            control.SetRs485(rs);
        }
        return Direction::None;
    }
    if (hasRs485) {
        rs.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
        rs.flags &= ~static_cast<__u32>(SER_RS485_RTS_AFTER_SEND);
        if (control.SetRs485(rs)) return Direction::Kernel;
    }
    return Direction::None;
}

}  // namespace comm
