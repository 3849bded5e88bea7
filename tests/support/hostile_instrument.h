// An instrument that misbehaves in ways the master cannot always see, on a
// raw pseudo-terminal behind COMn, served by hand so that each reply's
// moment is the test's choice (the line keeps listening while replies are
// due, as a real slave's UART does):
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
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "sim/crc.h"
#include "sim/instrument.h"
#include "tests/support/port_env.h"
#include "tests/support/pty_pair.h"

namespace testsupport {

enum class Hostility {
    None,
    Duplicate,   // every reply again, delayUs after the first
    StaleByOne,  // every request answered with the reply to the one before (the first gets none)
    Busy,        // requests whose first register is reg get exception 6, slave device busy
    IgnoreWrites,  // writes to reg are acknowledged and not kept, as by a card that refuses the value
};

struct HostileMode {
    Hostility kind = Hostility::None;
    int delayUs = 0;
    int reg = -1;
};

class HostileInstrument {
public:
    using Clock = std::chrono::steady_clock;

    explicit HostileInstrument(int port, sim::InstrumentState state = {})
        : env_(port, pty_.slave_path()), instrument_(state) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileInstrument() {
        stop_ = true;
        thread_.join();
    }
    HostileInstrument(const HostileInstrument&) = delete;
    HostileInstrument& operator=(const HostileInstrument&) = delete;

    bool ok() const { return pty_.ok(); }
    sim::Instrument& instrument() { return instrument_; }
    void SetMode(HostileMode mode) {
        std::lock_guard<std::mutex> lock(mutex_);
        mode_ = mode;
        previous_.clear();
    }
    void Flood(bool on) { flooding_ = on; }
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
    static constexpr auto kFrameSilence = std::chrono::microseconds(1750);

    void Serve() {
        std::mt19937 rng(1234);
        Frame frame;
        Frame lastRequest;
        std::deque<std::pair<Clock::time_point, Frame>> due;
        Clock::time_point firstByte{};
        Clock::time_point lastByte{};
        Clock::time_point lastSent{};
        while (!stop_) {
            while (!due.empty() && due.front().first <= Clock::now()) {
                // Stamped before the write: a thread held up after it would
                // stamp late and make the master's silence look shorter.
                const Clock::time_point sending = Clock::now();
                if (write(pty_.master(), due.front().second.data(), due.front().second.size()) < 0) break;
                lastSent = sending;
                due.pop_front();
            }
            // Until the next reply is due, the frame's silence ends, or 1 ms
            // (to see stop_ and the flood switch).
            Clock::time_point until = Clock::now() + std::chrono::milliseconds(1);
            if (!due.empty()) until = std::min(until, due.front().first);
            if (!frame.empty()) until = std::min(until, lastByte + kFrameSilence);
            const auto left = std::max<Clock::duration>(Clock::duration::zero(), until - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec limit{0, static_cast<long>(ns)};
            pollfd p{pty_.master(), POLLIN, 0};
            if (ppoll(&p, 1, &limit, nullptr) > 0 && (p.revents & POLLIN)) {
                std::uint8_t chunk[256];
                const ssize_t got = read(pty_.master(), chunk, sizeof chunk);
                if (got > 0) {
                    if (frame.empty()) firstByte = Clock::now();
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
            if (frame.empty() || Clock::now() - lastByte < kFrameSilence) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            if (frame == lastRequest && lastSent != Clock::time_point{})
                silencesBeforeRetries_.push_back(firstByte - lastSent);
            lastRequest = frame;
            Frame reply = Answer(frame);
            if (!reply.empty()) {
                int delayMs = 2;
                if (!delays_.empty()) {
                    delayMs = delays_.front();
                    delays_.pop_front();
                }
                const Clock::time_point when = lastByte + std::chrono::milliseconds(delayMs);
                Schedule(due, when, reply);
                if (mode_.kind == Hostility::Duplicate)
                    Schedule(due, when + std::chrono::microseconds(mode_.delayUs), reply);
            }
            frame.clear();
        }
    }

    // The reply this instrument sends for one frame, after its hostility.
    Frame Answer(const Frame& frame) {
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

    static void Schedule(std::deque<std::pair<Clock::time_point, Frame>>& due, Clock::time_point when,
                         const Frame& bytes) {
        auto at = std::find_if(due.begin(), due.end(), [when](const auto& d) { return d.first > when; });
        due.insert(at, {when, bytes});
    }

    PtyPair pty_;
    ScopedPortPath env_;
    sim::Instrument instrument_;
    mutable std::mutex mutex_;
    HostileMode mode_;
    Frame previous_;
    std::deque<int> delays_;
    std::vector<std::uint16_t> written_;
    std::vector<Clock::duration> silencesBeforeRetries_;
    std::atomic<bool> flooding_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
