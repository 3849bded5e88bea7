// What the serial layer tells about a port: the device behind "COMn", the
// direction control, and why an open failed.
#include "platform/comm/port_info.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/comm/comm.h"
#include "tests/support/port_env.h"
#include "tests/support/pty_pair.h"

namespace {

HANDLE OpenCom(int n) {
    std::string name = "COM" + std::to_string(n);
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Another process that holds a device open and locked, as a second copy of
// the program would; it is ended and reaped on every path.
class PortHolder {
public:
    // The child reports over the pipe once it has tried to open and lock the device. The read in
    // the parent waits for that byte, so when the constructor returns, held() already tells
    // whether the lock is in place.
    explicit PortHolder(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // O_NOCTTY keeps the terminal from becoming the child's controlling terminal.
            int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
            const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            // Sleeping here keeps the descriptor open, and the lock lives as long as it does. The
            // SIGTERM from the destructor ends the child.
            pause();
            // _exit skips the exit handlers and stdio buffers copied from the test process by
            // fork.
            _exit(0);
        }
        char ok = 0;
        // The order of the conditions matters: after a failed fork there is no writer, and a read
        // would block, since this process still holds the write end itself.
        held_ = pid_ > 0 && read(ready[0], &ok, 1) == 1 && ok == '1';
        close(ready[0]);
        close(ready[1]);
    }
    ~PortHolder() {
        // A pid of -1 must not reach kill, where it addresses every process the caller may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(PortInfo, AnOpenPortNamesItsDeviceAndHowDirectionIsSwitched) {
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    testsupport::ScopedPortPath env(5, pty.slave_path());
    HANDLE port = OpenCom(5);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(portinfo::DevicePath("COM5"), pty.slave_path());
    EXPECT_EQ(portinfo::DirectionControl(port), "") << "a pseudo-terminal has no RS-485 mode: no toggle mode";
    CloseHandle(port);
    EXPECT_EQ(portinfo::DirectionControl(port), "");
}

TEST(PortInfo, EachFailedOpenSaysWhy) {
    const std::string file = ::testing::TempDir() + "not-a-tty-" + std::to_string(getpid());
    std::ofstream(file) << "x";
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    PortHolder holder(pty.slave_path());
    ASSERT_TRUE(holder.held());
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    // Three cases fail on the device behind COM6: missing, a plain file, and locked by the holder.
    // COM0 fails on its name alone, before any device matters, so its expected path is empty.
    const Case cases[] = {
        {"COM6", "/dev/does-not-exist-6", "no such device"},
        {"COM6", file, "not a serial device"},
        {"COM6", pty.slave_path(), "in use by process " + std::to_string(holder.pid())},
        {"COM0", "", "not a port name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Sets the path for port 6 during one round only; the COM0 round gives it an empty value.
        testsupport::ScopedPortPath env(6, c.path);
        EXPECT_EQ(CreateFileA(c.name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(portinfo::DevicePath(c.name), c.path);
        EXPECT_EQ(portinfo::LastOpenFailure(), c.reason);
    }
    std::remove(file.c_str());
}

TEST(PortInfo, ClearCommErrorCountsWhatWaitsToBeRead) {
    testsupport::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    testsupport::ScopedPortPath env(5, pty.slave_path());
    HANDLE port = OpenCom(5);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    const BYTE noise[] = {1, 2, 3, 4};
    ASSERT_EQ(write(pty.master(), noise, sizeof noise), 4);
    COMSTAT stat{};
    // Starts at a non-zero value so that the zero checked below must have been written by the
    // call.
    DWORD errors = 7;
    // Written bytes need not be visible on the other side at once, so the count is asked for again
    // every millisecond, at most 5000 times.
    for (int i = 0; i < 5000 && stat.cbInQue < 4; ++i) {
        ASSERT_TRUE(ClearCommError(port, &errors, &stat));
        if (stat.cbInQue < 4) usleep(1000);
    }
    EXPECT_EQ(stat.cbInQue, 4u);
    EXPECT_EQ(errors, 0u);
    PurgeComm(port, PURGE_RXCLEAR);
    ASSERT_TRUE(ClearCommError(port, &errors, &stat));
    EXPECT_EQ(stat.cbInQue, 0u);
    CloseHandle(port);
}

}  // namespace
