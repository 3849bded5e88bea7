// fieldbus-sim: the simulated instrument as a program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "sim/options.h"

namespace {

// The event descriptor that links the signal handler to the waiting loops. They poll it without
// reading it, so once written it stays readable.
int g_stop = -1;

// Does nothing but write, which POSIX allows in a signal handler; printing or locking would not be
// allowed.
void OnSignal(int) {
    std::uint64_t one = 1;
    ssize_t ignored = write(g_stop, &one, sizeof one);
    (void)ignored;
}

void WaitForStop() {
    pollfd p{g_stop, POLLIN, 0};
    // A signal makes poll return -1; the next call finds g_stop readable and returns at once.
    while (poll(&p, 1, -1) < 0) {
    }
}

int ServeDevice(const sim::ProgramOptions& options) {
    int fd = open(options.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "fieldbus-sim: cannot open %s: %s\n", options.device.c_str(), std::strerror(errno));
        return 1;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        // cfmakeraw clears PARENB, so parity has to be set after it. CLOCAL ignores the modem
        // lines and CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD | PARENB;
        cfsetispeed(&tio, B57600);
        cfsetospeed(&tio, B57600);
        tcsetattr(fd, TCSANOW, &tio);
    }
    std::printf("%s\n", options.device.c_str());
    // A piped stdout is buffered, so without the flush a reader would not see the path while the
    // program serves.
    std::fflush(stdout);
    sim::Instrument instrument(options.server.state, options.server.fault);
    bool stopped = sim::LineServer(instrument, options.server.line).Serve(fd, g_stop);
    close(fd);
    if (!stopped) {
        std::fprintf(stderr, "fieldbus-sim: %s failed or went away\n", options.device.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(sim::Usage().c_str(), stdout);
            return 0;
        }
    }
    std::string error;
    std::optional<sim::ProgramOptions> options = sim::ParseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "fieldbus-sim: %s\n%s", error.c_str(), sim::Usage().c_str());
        return 2;
    }
    g_stop = eventfd(0, EFD_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    if (!options->device.empty()) return ServeDevice(*options);
    try {
        sim::PtyServer server(options->server);
        std::printf("%s\n", server.Path().c_str());
        std::fflush(stdout);
        WaitForStop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fieldbus-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
