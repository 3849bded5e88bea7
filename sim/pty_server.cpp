#include "sim/pty_server.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace sim {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void PointLink(const std::string& link, const std::string& target) {
    std::string temporary = link + ".new";
    // symlink fails on a name that exists, so a leftover is removed first. The rename then
    // replaces an old link in one step, and a client finds either the old target or the new one.
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 || rename(temporary.c_str(), link.c_str()) != 0) {
        unlink(temporary.c_str());
        throw std::runtime_error("cannot make the link " + link);
    }
}

}  // namespace

PtyServer::PtyServer(ServerOptions options)
    : instrument_(options.state, options.fault), line_(options.line), link_(std::move(options.link)) {
    std::lock_guard<std::mutex> lock(mutex_);
    StartLocked();
}

PtyServer::~PtyServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
}

std::string PtyServer::Path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return link_.empty() ? device_ : link_;
}

std::string PtyServer::DevicePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_;
}

void PtyServer::Vanish() {
    std::lock_guard<std::mutex> lock(mutex_);
    StopLocked();
}

void PtyServer::Reappear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (master_ < 0) StartLocked();
}

void PtyServer::StartLocked() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[64];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        CloseFd(master_);
        throw std::runtime_error("no pseudo-terminal available");
    }
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave_ < 0 || tcgetattr(slave_, &tio) != 0) {
        CloseFd(slave_);
        CloseFd(master_);
        throw std::runtime_error(std::string("cannot open ") + name);
    }
    // Raw from the start: an echoing line would hand the replies back to us.
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    stop_ = eventfd(0, EFD_CLOEXEC);
    device_ = name;
    if (!link_.empty()) {
        try {
            PointLink(link_, device_);
        } catch (...) {
            CloseFd(stop_);
            CloseFd(slave_);
            CloseFd(master_);
            device_.clear();
            throw;
        }
    }
    thread_ = std::thread([this, fd = master_, stop = stop_] { LineServer(instrument_, line_, &ledger_).Serve(fd, stop); });
}

void PtyServer::StopLocked() {
    // After Vanish there is nothing to stop, so a second call, as from the destructor, ends here.
    if (master_ < 0) return;
    std::uint64_t one = 1;
    if (write(stop_, &one, sizeof one) < 0) std::perror("fieldbus-sim: stop");
    // Joined before the closes, since a descriptor number closed under the thread could be reused
    // by another open.
    thread_.join();
    if (!link_.empty()) unlink(link_.c_str());
    CloseFd(stop_);
    CloseFd(slave_);
    CloseFd(master_);
    device_.clear();
}

}  // namespace sim
