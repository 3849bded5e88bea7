// Another program holding a port: a forked child that opens COMn and waits.
// The child is killed and reaped when the object goes, on every path out of
// a test, and dies with the test program if that goes first. Link fb_device.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/serial_port.h"

namespace testsupport {

class ForkedPortHolder {
public:
    explicit ForkedPortHolder(WORD port) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            CSerialPort holder;
            holder.SetPortNumber(port);
            const char opened = holder.Open() == 1 ? '1' : '0';
            if (write(ready[1], &opened, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char opened = 0;
        if (child_ > 0 && read(ready[0], &opened, 1) == 1) holding_ = opened == '1';
        close(ready[0]);
    }
    ~ForkedPortHolder() { Release(); }
    ForkedPortHolder(const ForkedPortHolder&) = delete;
    ForkedPortHolder& operator=(const ForkedPortHolder&) = delete;

    // True once the child has the port open.
    bool holding() const { return holding_; }
    pid_t pid() const { return child_; }

    // The holder goes away and the port is free again.
    void Release() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        child_ = -1;
        holding_ = false;
    }

private:
    pid_t child_ = -1;
    bool holding_ = false;
};

}  // namespace testsupport
