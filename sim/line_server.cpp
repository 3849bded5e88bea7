#include "sim/line_server.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <string>

namespace sim {
namespace {

using Clock = LineClock;
constexpr std::size_t kMaxFrame = 256;
constexpr auto kSilence = std::chrono::microseconds(static_cast<long>(kFrameSilenceMs * 1000));

void Log(const char* what, const std::uint8_t* bytes, std::size_t count) {
    std::string line = std::string("fieldbus-sim: ") + what;
    char hex[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        line += hex;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

timespec Until(Clock::time_point when) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now()).count();
    // A moment already past gives a zero wait, since ppoll refuses a negative time.
    if (left < 0) left = 0;
    return timespec{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

// In the order of their moments; of two at one moment, the first scheduled first.
void Schedule(std::deque<Transmission>& due, Transmission t) {
    auto at = std::find_if(due.begin(), due.end(), [&t](const Transmission& d) { return d.when > t.when; });
    due.insert(at, std::move(t));
}

}  // namespace

LineTally LineLedger::Tally() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tally_;
}

void LineLedger::Received(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    tally_.bytes_received += count;
}

void LineLedger::Sent(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    tally_.bytes_sent += count;
}

void LineLedger::Frame(const std::vector<std::uint8_t>& bytes, bool answered) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answered) {
        ++tally_.frames_answered;
    } else {
        tally_.frames_unanswered.push_back(bytes);
    }
}

LineServer::LineServer(Instrument& instrument, LineOptions options, LineLedger* ledger)
    : options_(options), ledger_(ledger) {
    const auto turnaround = std::max<Clock::duration>(kSilence, std::chrono::milliseconds(options.turnaround_ms));
    reply_ = [&instrument, turnaround](const ReceivedFrame& frame) -> std::vector<Transmission> {
        std::optional<Reply> reply = instrument.Answer(frame.bytes.data(), frame.bytes.size());
        if (!reply) return {};
        const auto delay = reply->late ? std::chrono::milliseconds(kLateReplyMs) : turnaround;
        return {{frame.last_byte + delay, std::move(reply->bytes)}};
    };
}

LineServer::LineServer(ReplyHook reply, LineOptions options, SentHook sent)
    : reply_(std::move(reply)), options_(options), sent_(std::move(sent)) {}

bool LineServer::Serve(int fd, int stop_fd) {
    // A character time is 191 us; the default slack of 50 us would add a
    // quarter of one to every byte.
    if (options_.pace) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::deque<Transmission> due;
    ReceivedFrame frame;
    frame.bytes.reserve(kMaxFrame);
    bool overflow = false;

    for (;;) {
        while (!due.empty() && due.front().when <= Clock::now()) {
            if (sent_) sent_(Clock::now());
            if (!WriteAll(fd, due.front().bytes)) return false;
            if (ledger_) ledger_->Sent(due.front().bytes.size());
            due.pop_front();
        }

        const bool in_frame = !frame.bytes.empty() || overflow;
        Clock::time_point wake = Clock::time_point::max();
        if (!due.empty()) wake = due.front().when;
        if (in_frame) wake = std::min(wake, frame.last_byte + kSilence);
        timespec limit = Until(wake);
        pollfd p[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
        int n = ppoll(p, 2, wake == Clock::time_point::max() ? nullptr : &limit, nullptr);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (p[1].revents & POLLIN) return true;
        if (p[0].revents & POLLIN) {
            std::uint8_t chunk[512];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                const Clock::time_point now = Clock::now();
                if (ledger_) ledger_->Received(static_cast<std::size_t>(got));
                for (ssize_t i = 0; i < got; ++i) {
                    // Paced, a byte ends a character time after the later of
                    // its arrival and the end of the byte before it.
                    const Clock::time_point end =
                        options_.pace ? std::max(now, frame.last_byte) + kCharacterTime : now;
                    if (frame.bytes.empty() && !overflow) frame.first_byte = end;
                    frame.last_byte = end;
                    if (frame.bytes.size() < kMaxFrame) {
                        frame.bytes.push_back(chunk[i]);
                    } else {
                        overflow = true;
                    }
                }
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) return false;
            continue;
        }
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
        if (!in_frame || Clock::now() < frame.last_byte + kSilence) continue;

        // Silence: whatever arrived since the last one is one frame.
        if (overflow) {
            if (options_.verbose) Log("rx overlong frame dropped", frame.bytes.data(), 0);
        } else {
            std::vector<Transmission> replies = reply_(frame);
            if (options_.verbose) Log(replies.empty() ? "rx (no reply)" : "rx", frame.bytes.data(), frame.bytes.size());
            if (ledger_) ledger_->Frame(frame.bytes, !replies.empty());
            for (Transmission& t : replies) {
                if (options_.verbose) Log("tx", t.bytes.data(), t.bytes.size());
                if (!options_.pace) {
                    Schedule(due, std::move(t));
                    continue;
                }
                // Each byte complete one character time after the one before.
                for (std::size_t i = 0; i < t.bytes.size(); ++i)
                    Schedule(due, {t.when + kCharacterTime * static_cast<long>(i + 1), {t.bytes[i]}});
            }
        }
        frame.bytes.clear();
        frame.last_byte = {};
        overflow = false;
    }
}

}  // namespace sim
