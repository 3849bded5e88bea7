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
    bool help = false;
};

// What --help prints, and the manual page made from the same table.
std::string Usage();
std::string ManPage(const std::string& version);

// Nothing, with the reason in *error, when the arguments are not valid.
std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace sim
