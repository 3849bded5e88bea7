// Serves one open line: finds frames by the line's silence, answers them
// after the turnaround, keeps listening while replies are due, and logs the
// traffic in hex when asked. What it answers is the instrument's business,
// or a reply hook's, which chooses each reply's bytes and moment itself.
//
// Paced, the line takes the time a real one does: each reply byte goes out
// one character time after the one before, and a request's bytes, which a
// pseudo-terminal hands over all at once, count as arriving one character
// time apart, so the silence and the turnaround run from the moment the
// request's last byte would have ended on the wire.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "sim/instrument.h"

namespace sim {

using LineClock = std::chrono::steady_clock;

// 3.5 character times at 57600 baud and above, as Modbus fixes it.
constexpr double kFrameSilenceMs = 1.75;
// One character at 57600 baud, 8E1: start bit, eight data bits, parity, stop bit.
constexpr std::chrono::nanoseconds kCharacterTime{11LL * 1000000000LL / 57600};

// A frame found between two silences, with the moments its first and last
// bytes arrived (paced: would have arrived).
struct ReceivedFrame {
    std::vector<std::uint8_t> bytes;
    LineClock::time_point first_byte;
    LineClock::time_point last_byte;
};

// Bytes to send, and the moment to start sending them.
struct Transmission {
    LineClock::time_point when;
    std::vector<std::uint8_t> bytes;
};

// What a line carried, for setting a session beside the line's own time.
struct LineTally {
    std::size_t bytes_received = 0;
    std::size_t bytes_sent = 0;
    int frames_answered = 0;
    std::vector<std::vector<std::uint8_t>> frames_unanswered;
};

// The tally of a line served on another thread.
class LineLedger {
public:
    LineTally Tally() const;
    void Received(std::size_t count);
    void Sent(std::size_t count);
    void Frame(const std::vector<std::uint8_t>& bytes, bool answered);

private:
    mutable std::mutex mutex_;
    LineTally tally_;
};

struct LineOptions {
    int turnaround_ms = 2;  // from the request's last byte; never below kFrameSilenceMs
    bool verbose = false;   // each request and reply in hex on standard error
    bool pace = false;      // bytes take a character time each, as on the wire
};

class LineServer {
public:
    // What to send for one frame, in any order; nothing for no answer.
    using ReplyHook = std::function<std::vector<Transmission>(const ReceivedFrame&)>;
    // Bytes are about to go out; the moment is taken before the write, so a
    // thread held up in it cannot make the silence after a reply look shorter.
    using SentHook = std::function<void(LineClock::time_point)>;

    // Answers as the instrument does, after the turnaround or, for a late
    // reply, kLateReplyMs after the request.
    LineServer(Instrument& instrument, LineOptions options, LineLedger* ledger = nullptr);
    LineServer(ReplyHook reply, LineOptions options, SentHook sent = {});

    // Until stop_fd becomes readable (true) or the line fails (false).
    bool Serve(int fd, int stop_fd);

private:
    ReplyHook reply_;
    LineOptions options_;
    SentHook sent_;
    LineLedger* ledger_ = nullptr;
};

}  // namespace sim
