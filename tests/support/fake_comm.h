// A scripted serial line that stands in for platform/comm's serial calls in a
// test program linked with the fb_fake_comm object library (in place of
// fb_comm). No device, no timing: a write stages the next scripted reply, the
// purge after the write cannot touch it, and the read that follows gets it.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/comm/port_info.h"
#include "platform/comm/port_restore.h"
#include "platform/comm/comm.h"

namespace fakecomm {

using Bytes = std::vector<BYTE>;

struct Line {
    // What the next CreateFileA does, and what the port tells about itself.
    bool openable = true;
    std::string device_path = "/dev/ttyFAKE0";
    // What switches the transmitter while the driver keeps RTS toggle mode.
    std::string direction = "RS-485 kernel mode";
    // A driver without toggle mode: SetCommState asking for it fails and
    // changes nothing; or it takes the block and reads back RTS disabled.
    bool toggle_refused = false;
    bool toggle_not_kept = false;
    // Without modem lines EscapeCommFunction fails.
    bool has_rts = true;
    std::string open_failure = "no such device";
    // Replies in order, one taken per WriteFile; with none left, nothing arrives.
    std::deque<Bytes> replies;
    // Bytes already waiting in the receive buffer (noise between frames).
    Bytes received;
    // An adapter that hears its own transmitter: each write lands in the
    // receive buffer too.
    bool echo = false;

    // What the code under test did.
    std::vector<std::string> opened_names;
    std::vector<Bytes> writes;
    std::vector<DWORD> read_requests;
    std::vector<COMMTIMEOUTS> read_timeouts;  // in force at each read
    // "purge", "write", "flush", "read", "setrts", "clrrts", "close" in
    // order; a purge of received bytes alone is "purge rx"; the port handed
    // to portrestore is "keep" and "give back".
    std::vector<std::string> calls;
    int open_handles = 0;
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
};

// The line of the current test; reset it with fakecomm::Reset() in SetUp.
Line& TheLine();
void Reset();

// A frame with its CRC appended (bitwise reference, independent of the master's tables).
Bytes WithCrc(Bytes frame);

}  // namespace fakecomm
