#include "sim/options.h"

#include <cerrno>
#include <cstdlib>

namespace sim {

const char kUsage[] =
    "usage: fieldbus-sim [options]\n"
    "Plays the instrument on a new pseudo-terminal and prints the device path to\n"
    "connect to as the first line; serves until interrupted.\n"
    "  --address N         slave address answered, 1..255 (default 255)\n"
    "  --kind N            fieldbus kind: 1 PROFIBUS, 2 DeviceNet, other: none (default 1)\n"
    "  --firmware TEXT     firmware text of the identity block, up to 20 bytes\n"
    "  --node N            starting node address (register 0x3011, default 3)\n"
    "  --baud N            starting baud-rate index (register 0x3012, default 0)\n"
    "  --table N           starting exchange table (register 0x3013, default 0)\n"
    "  --turnaround-ms N   reply delay after the request's last byte (default 2)\n"
    "  --fault MODE        silent, bad-crc, wrong-address, exception, short, noise or late\n"
    "  --fault-count K     misbehave on the first K replies only (default: every reply)\n"
    "  --fault-register R  misbehave only on requests starting at register R (0x3011 or 12305)\n"
    "  --device PATH       serve this existing serial device instead of a pseudo-terminal\n"
    "  --link PATH         keep a symbolic link at PATH pointing at the pseudo-terminal\n"
    "  --pace              take a real line's time: one character time (191 us at 57600 8E1)\n"
    "                      per reply byte, and per request byte in finding the request's end\n"
    "  --verbose           print each request and reply in hex on standard error\n";

namespace {

bool ParseNumber(const std::string& text, long low, long high, long* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

}  // namespace

std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    ProgramOptions options;
    InstrumentState& state = options.server.state;
    FaultPlan& fault = options.server.fault;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--verbose" || name == "--pace") {
            (name == "--verbose" ? options.server.line.verbose : options.server.line.pace) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            *error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        long n = 0;
        auto number = [&](long low, long high) {
            if (ParseNumber(value, low, high, &n)) return true;
            *error = name + ": " + value + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        };
        if (name == "--address") {
            if (!number(1, 255)) return std::nullopt;
            state.address = static_cast<std::uint8_t>(n);
        } else if (name == "--kind" || name == "--node" || name == "--baud" || name == "--table") {
            if (!number(0, 0xFFFF)) return std::nullopt;
            std::uint16_t& slot = name == "--kind" ? state.kind : name == "--node" ? state.node : name == "--baud" ? state.baud : state.table;
            slot = static_cast<std::uint16_t>(n);
        } else if (name == "--firmware") {
            if (value.size() > 20) {
                *error = "--firmware: at most 20 characters";
                return std::nullopt;
            }
            state.firmware = value;
        } else if (name == "--turnaround-ms") {
            if (!number(0, 10000)) return std::nullopt;
            options.server.line.turnaround_ms = static_cast<int>(n);
        } else if (name == "--fault") {
            std::optional<Fault> mode = ParseFault(value);
            if (!mode) {
                *error = "--fault: unknown mode " + value;
                return std::nullopt;
            }
            fault.mode = *mode;
        } else if (name == "--fault-count") {
            if (!number(0, 1000000000)) return std::nullopt;
            fault.count = static_cast<int>(n);
        } else if (name == "--fault-register") {
            if (!number(0, 0xFFFF)) return std::nullopt;
            fault.reg = static_cast<int>(n);
        } else if (name == "--device") {
            options.device = value;
        } else if (name == "--link") {
            options.server.link = value;
        } else {
            *error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (!options.device.empty() && !options.server.link.empty()) {
        *error = "--link goes with a pseudo-terminal, not with --device";
        return std::nullopt;
    }
    if (!options.device.empty() && options.server.line.pace) {
        *error = "--pace goes with a pseudo-terminal; a real line keeps its own pace";
        return std::nullopt;
    }
    return options;
}

}  // namespace sim
