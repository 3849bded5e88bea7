/*
 * Converts between DCB blocks and termios settings in both directions. MakeRaw prepares a newly
 * opened terminal, ReadLineSettings describes what it holds, and ApplyLineSettings changes it.
 * Both writers start from the current termios and hand it back with one tcsetattr at the end, so a
 * block refused on the way leaves the terminal untouched.
 */
#include "platform/comm/line_settings.h"

#include <termios.h>

#include <cstring>

namespace comm {
namespace {

struct SpeedCode {
    DWORD rate;
    speed_t code;
};

// Searched by rate when applying and by code when reading. A rate outside the list, such as 14400,
// makes ApplyLineSettings fail; a code outside it reads back as speed 0.
constexpr SpeedCode kSpeeds[] = {
    {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedFor(DWORD rate, speed_t* code) {
    for (const SpeedCode& s : kSpeeds) {
        if (s.rate == rate) {
            *code = s.code;
            return true;
        }
    }
    return false;
}

DWORD RateFor(speed_t code) {
    for (const SpeedCode& s : kSpeeds) {
        if (s.code == code) return s.rate;
    }
    return 0;
}

}  // namespace

bool MakeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    // Handshaking left on by an earlier program could stall every write.
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY);
    // CLOCAL ignores the carrier line, so a device that never raises it still works; CREAD turns
    // the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

DCB ReadLineSettings(int fd) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.fBinary = 1;
    termios tio{};
    // On failure the block has speed 0 and ByteSize 0, which ApplyLineSettings would refuse.
    if (tcgetattr(fd, &tio) != 0) return dcb;
    dcb.BaudRate = RateFor(cfgetispeed(&tio));
    switch (tio.c_cflag & CSIZE) {
        case CS5: dcb.ByteSize = 5; break;
        case CS6: dcb.ByteSize = 6; break;
        case CS7: dcb.ByteSize = 7; break;
        default: dcb.ByteSize = 8; break;
    }
    if ((tio.c_cflag & PARENB) == 0) {
        dcb.Parity = NOPARITY;
    } else if (tio.c_cflag & CMSPAR) {
        // With CMSPAR the parity bit is constant, and PARODD then selects mark (1) instead of
        // space (0).
        dcb.Parity = (tio.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    } else {
        dcb.Parity = (tio.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    }
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fParity = (tio.c_iflag & INPCK) ? 1 : 0;
    dcb.fOutxCtsFlow = (tio.c_cflag & CRTSCTS) ? 1 : 0;
    dcb.fRtsControl = (tio.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fOutX = (tio.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (tio.c_iflag & IXOFF) ? 1 : 0;
    dcb.XonChar = static_cast<char>(tio.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
    return dcb;
}

bool ApplyLineSettings(int fd, const DCB& dcb) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    speed_t speed;
    if (!SpeedFor(dcb.BaudRate, &speed)) return false;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);

    // The cases below only add bits, so the old format must go first: changing from 7 bits even to
    // 8 bits none would otherwise keep PARENB.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (dcb.ByteSize) {
        case 5: tio.c_cflag |= CS5; break;
        case 6: tio.c_cflag |= CS6; break;
        case 7: tio.c_cflag |= CS7; break;
        case 8: tio.c_cflag |= CS8; break;
        default: return false;
    }
    switch (dcb.Parity) {
        case NOPARITY: break;
        case ODDPARITY: tio.c_cflag |= PARENB | PARODD; break;
        case EVENPARITY: tio.c_cflag |= PARENB; break;
        case MARKPARITY: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case SPACEPARITY: tio.c_cflag |= PARENB | CMSPAR; break;
        default: return false;
    }
    switch (dcb.StopBits) {
        case ONESTOPBIT: break;
        // termios has a single flag for more than one stop bit, so 1.5 reads back as TWOSTOPBITS.
        case ONE5STOPBITS:
        case TWOSTOPBITS: tio.c_cflag |= CSTOPB; break;
        default: return false;
    }
    // CRTSCTS covers both directions, so asking for either CTS or RTS handshaking turns on both,
    // and both are reported afterwards.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) tio.c_cflag |= CRTSCTS;

    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF);
    if (dcb.fParity) tio.c_iflag |= INPCK;
    if (dcb.fOutX) tio.c_iflag |= IXON;
    if (dcb.fInX) tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);

    // Some drivers (pseudo-terminals among them) keep only what they can do;
    // what they report back afterwards is not held against the caller.
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace comm
