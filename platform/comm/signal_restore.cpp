#include "platform/comm/signal_restore.h"

#include <signal.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace comm {
namespace {

constexpr int kFree = -1;
constexpr int kFilling = -2;

// A slot is published by storing its descriptor after its state, so the
// handler, which may run at any moment on any thread, reads whole states.
struct Slot {
    std::atomic<int> fd{kFree};
    FoundTerminal found;
};

Slot g_slots[kMaxRestoredTerminals];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[NSIG];

// Only calls that are safe in a signal handler: tcsetattr and ioctl.
void GiveBack(int fd, const FoundTerminal& found) {
    if (found.rs485) {
        serial_rs485 rs = *found.rs485;
        ioctl(fd, TIOCSRS485, &rs);
    }
    if (found.settings) tcsetattr(fd, TCSANOW, &*found.settings);
    if (found.modemLines) {
        int lines = *found.modemLines;
        ioctl(fd, TIOCMSET, &lines);
    }
}

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    bool gaveBack = false;
    for (Slot& slot : g_slots) {
        const int fd = slot.fd.load(std::memory_order_acquire);
        if (fd < 0) continue;
        GiveBack(fd, slot.found);
        gaveBack = true;
    }
    const struct sigaction& previous = g_previous[signal];
    const bool previousIsHandler = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
                                   previous.sa_handler != SIG_IGN;
    if (!gaveBack && previousIsHandler) {
        errno = savedErrno;
        previous.sa_handler(signal);
        return;
    }
    // Blocked while this handler runs: delivered, with the default action,
    // as it returns.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    raise(signal);
    errno = savedErrno;
}

void InstallHandlers() {
    for (int signal : kSignals) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        g_previous[signal] = previous;
        struct sigaction ours {};
        ours.sa_handler = OnEndingSignal;
        sigemptyset(&ours.sa_mask);
        for (int other : kSignals) sigaddset(&ours.sa_mask, other);
        ours.sa_flags = SA_RESTART;
        sigaction(signal, &ours, nullptr);
    }
}

}  // namespace

void RestoreOnSignal(int fd, const FoundTerminal& found) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    for (Slot& slot : g_slots) {
        int expected = kFree;
        if (!slot.fd.compare_exchange_strong(expected, kFilling)) continue;
        slot.found = found;
        slot.fd.store(fd, std::memory_order_release);
        return;
    }
}

void ForgetOnSignal(int fd) {
    for (Slot& slot : g_slots) {
        int expected = fd;
        if (slot.fd.compare_exchange_strong(expected, kFree)) return;
    }
}

}  // namespace comm
