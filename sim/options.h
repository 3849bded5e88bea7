// The command line of fieldbus-sim.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sim/pty_server.h"

namespace sim {

struct ProgramOptions {
    ServerOptions server;
    std::string device;  // serve this existing device instead of a new pseudo-terminal
};

extern const char kUsage[];

// Nothing, with the reason in *error, when the arguments are not valid.
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace sim
