// A raw pseudo-terminal for tests that play the far end of a line by hand:
// the test reads and writes master(); the code under test opens slave_path().
// A slave descriptor is held open so the line settings survive the code's close.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class PtyPair {
public:
    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        char name[64];
        if (ptsname_r(master_, name, sizeof name) != 0) return;
        slave_path_ = name;
        held_slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios tio{};
        if (held_slave_ >= 0 && tcgetattr(held_slave_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(held_slave_, TCSANOW, &tio);
        }
    }
    ~PtyPair() {
        CloseMaster();
        if (held_slave_ >= 0) close(held_slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && held_slave_ >= 0; }
    int master() const { return master_; }
    const std::string& slave_path() const { return slave_path_; }
    // The slave side this object keeps open: what the terminal holds can be
    // set and read through it.
    int held_slave() const { return held_slave_; }

    // The far end goes away, as when an adapter is unplugged.
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int held_slave_ = -1;
    std::string slave_path_;
};

}  // namespace testsupport
