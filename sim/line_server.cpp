/*
 * Reads bytes from a serial line, cuts them into frames where the line falls silent and writes
 * back what the instrument answers. Serve is one poll loop: incoming bytes restart the silence
 * deadline, and once it passes the gathered bytes go to Answer and the reply is held until it is
 * due. Both the loop and that wait watch the stop descriptor, so a stop can end Serve with a reply
 * still unsent.
 */
#include "sim/line_server.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <vector>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;
// A run of exactly 256 bytes still counts as a frame; one more byte makes it overlong and the
// whole run is dropped.
constexpr std::size_t kMaxFrame = 256;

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

// Sleeps until the moment or until stop_fd is readable; false when stopped.
bool WaitUntil(Clock::time_point when, int stop_fd) {
    for (;;) {
        if (Clock::now() >= when) return true;
        pollfd p{stop_fd, POLLIN, 0};
        timespec limit = Until(when);
        // A timeout or an interrupted call goes round again and lets the clock decide.
        if (ppoll(&p, 1, &limit, nullptr) > 0) return false;
    }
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

}  // namespace

bool LineServer::Serve(int fd, int stop_fd) {
    const auto silence = std::chrono::microseconds(static_cast<long>(kFrameSilenceMs * 1000));
    // A shorter setting is raised to the silence: 0 ms becomes 1750 microseconds, while the
    // default of 2 ms stands.
    const auto turnaround = std::max<std::chrono::microseconds>(
        silence, std::chrono::milliseconds(options_.turnaround_ms));
    std::vector<std::uint8_t> frame;
    frame.reserve(kMaxFrame);
    bool overflow = false;
    Clock::time_point last_byte{};

    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
        timespec limit{};
        const bool in_frame = !frame.empty() || overflow;
        // Only an open frame has a deadline; between frames ppoll gets a null limit and sleeps
        // until something happens.
        if (in_frame) limit = Until(last_byte + silence);
        int n = ppoll(p, 2, in_frame ? &limit : nullptr, nullptr);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (p[1].revents & POLLIN) return true;
        if (p[0].revents & POLLIN) {
            std::uint8_t chunk[512];
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got > 0) {
                last_byte = Clock::now();
                for (ssize_t i = 0; i < got; ++i) {
                    if (frame.size() < kMaxFrame) {
                        frame.push_back(chunk[i]);
                    } else {
                        overflow = true;
                    }
                }
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) return false;
            continue;
        }
        // Looked at after POLLIN, so bytes still in the buffer are read before a hang-up ends the
        // loop.
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
        if (frame.empty() && !overflow) continue;
        if (Clock::now() < last_byte + silence) continue;

        // Silence: whatever arrived since the last one is one frame.
        if (overflow) {
            if (options_.verbose) Log("rx overlong frame dropped", frame.data(), 0);
        } else {
            std::optional<Reply> reply = instrument_.Answer(frame.data(), frame.size());
            if (options_.verbose) Log(reply ? "rx" : "rx (no reply)", frame.data(), frame.size());
            if (reply) {
                // Counted from the request's last byte, so the silence and the time spent in
                // Answer are part of the delay.
                auto due = last_byte + (reply->late ? std::chrono::milliseconds(kLateReplyMs) : turnaround);
                if (!WaitUntil(due, stop_fd)) return true;
                if (!WriteAll(fd, reply->bytes)) return false;
                if (options_.verbose) Log("tx", reply->bytes.data(), reply->bytes.size());
            }
        }
        frame.clear();
        overflow = false;
    }
}

}  // namespace sim
