// An instrument that misbehaves in ways the master cannot always see, on a
// raw pseudo-terminal behind COMn: the simulator's line loop finds the
// frames, and a reply hook of its own chooses each reply and its moment
// (the line keeps listening while replies are due, as a real slave's UART
// does):
//
//   testsupport::HostileInstrument line(1, {.node = 12});
//   line.SetMode({testsupport::Hostility::Duplicate, 2000});  // every reply twice, 2 ms apart
//   line.SetMode({testsupport::Hostility::StaleByOne});       // each request gets the previous one's reply
//   line.SetMode({testsupport::Hostility::Busy, 0, REG_NODE_ADDRESS});  // exception 6 for that register
//   line.SetMode({testsupport::Hostility::IgnoreWrites, 0, REG_BAUD_RATE});  // acknowledged, not kept
//   line.Flood(true);                                         // garbage without a pause, no answers
//
// It records what reached it: the registers of acknowledged writes in order,
// and the silence before every request that repeats the one before (a retry),
// measured from the last reply byte it sent.
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sim/crc.h"
#include "sim/instrument.h"
#include "sim/line_server.h"
#include "tests/support/hostility.h"
#include "tests/support/port_env.h"
#include "tests/support/pty_pair.h"

namespace testsupport {

class HostileInstrument {
public:
    using Clock = sim::LineClock;

    explicit HostileInstrument(int port, sim::InstrumentState state = {})
        : env_(port, pty_.slave_path()), instrument_(state), stop_(eventfd(0, EFD_CLOEXEC)) {
        line_ = std::thread([this] {
            sim::LineServer server([this](const sim::ReceivedFrame& frame) { return Answer(frame); }, {},
                                   [this](Clock::time_point sending) { Sent(sending); });
            server.Serve(pty_.master(), stop_);
        });
        flood_ = std::thread([this] { FloodWhileAsked(); });
    }
    ~HostileInstrument() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        floodChanged_.notify_all();
        flood_.join();
        const std::uint64_t one = 1;
        if (write(stop_, &one, sizeof one) != sizeof one) std::perror("hostile instrument: stop");
        line_.join();
        close(stop_);
    }
    HostileInstrument(const HostileInstrument&) = delete;
    HostileInstrument& operator=(const HostileInstrument&) = delete;

    bool ok() const { return pty_.ok() && stop_ >= 0; }
    // The terminal the code under test opens.
    const std::string& Path() const { return pty_.slave_path(); }
    sim::Instrument& instrument() { return instrument_; }
    void SetMode(HostileMode mode) {
        std::lock_guard<std::mutex> lock(mutex_);
        mode_ = mode;
        previous_.clear();
    }
    // Garbage without a pause, and no answers, while on.
    void Flood(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            flooding_ = on;
        }
        floodChanged_.notify_all();
    }
    // Delays of the next replies in milliseconds from the request's end;
    // after them, 2 ms.
    void SetDelays(std::deque<int> delays) {
        std::lock_guard<std::mutex> lock(mutex_);
        delays_ = std::move(delays);
    }
    // The first register of each acknowledged write; consecutive writes of
    // one register (a retry among them) count once.
    std::vector<std::uint16_t> WrittenRegisters() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }
    std::vector<Clock::duration> SilencesBeforeRetries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return silencesBeforeRetries_;
    }

private:
    using Frame = std::vector<std::uint8_t>;

    // The line's reply hook: when and what this instrument sends for one frame.
    std::vector<sim::Transmission> Answer(const sim::ReceivedFrame& received) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (flooding_) return {};
        const Frame& frame = received.bytes;
        if (frame == lastRequest_ && lastSent_ != Clock::time_point{})
            silencesBeforeRetries_.push_back(received.first_byte - lastSent_);
        lastRequest_ = frame;
        Frame reply = ReplyBytes(frame);
        if (reply.empty()) return {};
        int delayMs = 2;
        if (!delays_.empty()) {
            delayMs = delays_.front();
            delays_.pop_front();
        }
        const Clock::time_point when = received.last_byte + std::chrono::milliseconds(delayMs);
        std::vector<sim::Transmission> sends{{when, reply}};
        if (mode_.kind == Hostility::Duplicate) sends.push_back({when + std::chrono::microseconds(mode_.delayUs), reply});
        return sends;
    }

    void Sent(Clock::time_point sending) {
        std::lock_guard<std::mutex> lock(mutex_);
        lastSent_ = sending;
    }

    // The reply this instrument sends for one frame, after its hostility.
    Frame ReplyBytes(const Frame& frame) {
        const bool mine = frame.size() >= 8 && sim::HasValidCrc(frame.data(), frame.size()) &&
                          frame[0] == instrument_.State().address;
        if (mine && mode_.kind == Hostility::Busy && ((frame[2] << 8) | frame[3]) == mode_.reg) {
            Frame busy{frame[0], static_cast<std::uint8_t>(frame[1] | 0x80), 0x06};
            sim::AppendCrc(busy);
            return busy;
        }
        const auto first = static_cast<std::uint16_t>(frame.size() >= 4 ? (frame[2] << 8) | frame[3] : 0);
        const std::uint16_t kept = instrument_.Parameter(first);
        std::optional<sim::Reply> reply = instrument_.Answer(frame.data(), frame.size());
        if (!reply) return {};
        if (mine && mode_.kind == Hostility::IgnoreWrites && frame[1] == 0x10 && first == mode_.reg)
            instrument_.SetParameter(first, kept);
        if (frame[1] == 0x10 && reply->bytes.size() == 8) {
            const auto reg = static_cast<std::uint16_t>((frame[2] << 8) | frame[3]);
            if (written_.empty() || written_.back() != reg) written_.push_back(reg);
        }
        if (mode_.kind != Hostility::StaleByOne) return reply->bytes;
        Frame stale = std::move(previous_);
        previous_ = reply->bytes;
        return stale;
    }

    // Beside the line's own loop: writes whenever the pseudo-terminal takes
    // more, never blocking for longer than a millisecond, so that the
    // destructor is never kept waiting by a full line.
    void FloodWhileAsked() {
        std::mt19937 rng(1234);
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ending_) {
            if (!flooding_) {
                floodChanged_.wait(lock, [this] { return flooding_ || ending_; });
                continue;
            }
            lock.unlock();
            std::uint8_t garbage[64];
            for (std::uint8_t& b : garbage) b = static_cast<std::uint8_t>(rng());
            pollfd p{pty_.master(), POLLOUT, 0};
            if (poll(&p, 1, 1) > 0 && (p.revents & POLLOUT)) {
                if (write(pty_.master(), garbage, sizeof garbage) < 0) std::this_thread::yield();
            }
            lock.lock();
        }
    }

    PtyPair pty_;
    ScopedPortPath env_;
    sim::Instrument instrument_;
    mutable std::mutex mutex_;
    std::condition_variable floodChanged_;
    HostileMode mode_;
    Frame previous_;
    Frame lastRequest_;
    Clock::time_point lastSent_{};
    std::deque<int> delays_;
    std::vector<std::uint16_t> written_;
    std::vector<Clock::duration> silencesBeforeRetries_;
    bool flooding_ = false;
    bool ending_ = false;
    int stop_;
    std::thread line_;
    std::thread flood_;
};

}  // namespace testsupport
