// A pseudo-terminal whose far end is the simulated instrument's request
// handling, served by hand so that a test can set each reply's delay (the
// line keeps listening while replies are due, as a real slave's UART does)
// or flood the line with garbage: while flooding, random bytes pour in
// without a pause and no request is answered.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "sim/instrument.h"
#include "tests/support/port_env.h"
#include "tests/support/pty_pair.h"

namespace reliability {

class HandLine {
public:
    explicit HandLine(int port) : env_(port, pty_.slave_path()) { thread_ = std::thread([this] { Serve(); }); }
    ~HandLine() {
        stop_ = true;
        thread_.join();
    }
    HandLine(const HandLine&) = delete;
    HandLine& operator=(const HandLine&) = delete;

    bool ok() const { return pty_.ok(); }
    sim::Instrument& instrument() { return instrument_; }
    void Flood(bool on) { flooding_ = on; }
    // Delays of the next replies in milliseconds from the request's end;
    // after them, 2 ms.
    void SetDelays(std::deque<int> delays) {
        std::lock_guard<std::mutex> lock(mutex_);
        delays_ = std::move(delays);
    }

private:
    void Serve() {
        std::mt19937 rng(1234);
        using Clock = std::chrono::steady_clock;
        std::vector<std::uint8_t> frame;
        std::deque<std::pair<Clock::time_point, std::vector<std::uint8_t>>> due;
        auto lastByte = Clock::now();
        while (!stop_) {
            while (!due.empty() && due.front().first <= Clock::now()) {
                if (write(pty_.master(), due.front().second.data(), due.front().second.size()) < 0) break;
                due.pop_front();
            }
            pollfd p{pty_.master(), POLLIN, 0};
            if (poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) {
                std::uint8_t chunk[256];
                const ssize_t got = read(pty_.master(), chunk, sizeof chunk);
                if (got > 0) {
                    frame.insert(frame.end(), chunk, chunk + got);
                    lastByte = Clock::now();
                }
            }
            if (flooding_) {
                std::uint8_t garbage[64];
                for (std::uint8_t& b : garbage) b = static_cast<std::uint8_t>(rng());
                if (write(pty_.master(), garbage, sizeof garbage) < 0) std::this_thread::yield();
                frame.clear();
                continue;
            }
            if (!frame.empty() && Clock::now() - lastByte > std::chrono::microseconds(1750)) {
                if (auto reply = instrument_.Answer(frame.data(), frame.size())) {
                    int delay = 2;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        if (!delays_.empty()) {
                            delay = delays_.front();
                            delays_.pop_front();
                        }
                    }
                    auto when = lastByte + std::chrono::milliseconds(delay);
                    auto at = due.begin();
                    while (at != due.end() && at->first <= when) ++at;
                    due.insert(at, {when, std::move(reply->bytes)});
                }
                frame.clear();
            }
        }
    }

    testsupport::PtyPair pty_;
    testsupport::ScopedPortPath env_;
    sim::Instrument instrument_;
    std::mutex mutex_;
    std::deque<int> delays_;
    std::atomic<bool> flooding_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace reliability
