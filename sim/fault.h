// The ways the simulated instrument can misbehave, and when it does.
#pragma once

#include <optional>
#include <string_view>

namespace sim {

enum class Fault {
    None,
    Silent,        // no reply at all
    BadCrc,        // the reply with its last CRC byte damaged
    WrongAddress,  // a valid reply from another slave address
    Exception,     // a 5-byte exception reply (server failure) instead of the answer
    Short,         // only the first half of the reply
    Noise,         // the reply followed by stray bytes the master must purge
    Late,          // the reply kLateReplyMs after the request, past every read time-out
};

// Late replies come after the master's first attempt has timed out and while
// its second attempt listens, as a slow slave's would.
constexpr int kLateReplyMs = 150;

struct FaultPlan {
    Fault mode = Fault::None;
    int count = -1;     // faulty replies still to come; -1: every reply
    int reg = -1;       // only requests whose first register is this; -1: any
};

std::optional<Fault> ParseFault(std::string_view name);
std::string_view FaultName(Fault fault);

}  // namespace sim
