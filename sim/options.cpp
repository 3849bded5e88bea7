#include "sim/options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/base/command_line.h"

namespace sim {
namespace {

using Setter = CommandLineSetter<ProgramOptions>;

// Decimal, or hexadecimal with 0x (registers are usually written so).
std::string Number(const std::string& text, long low, long high, long* value) {
    errno = 0;
    char* end = nullptr;
    const long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, 0);
    if (text.empty() || errno != 0 || *end != '\0' || v < low || v > high)
        return text + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
    *value = v;
    return {};
}

template <long Low, long High, typename Field>
std::string Store(const std::string& text, Field& field) {
    long v = 0;
    std::string refusal = Number(text, Low, High, &v);
    if (refusal.empty()) field = static_cast<Field>(v);
    return refusal;
}

const CommandLineOption<ProgramOptions> kOptions[] = {
    {"--address", "N", "slave address answered, 1..255 (default 255)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<1, 255>(v, o.server.state.address); })},
    {"--kind", "N", "fieldbus kind: 1 PROFIBUS, 2 DeviceNet, other: none (default 1)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 0xFFFF>(v, o.server.state.kind); })},
    {"--firmware", "TEXT", "firmware text of the identity block, up to 20 bytes",
     Setter([](ProgramOptions& o, const std::string& v) {
         if (v.size() > 20) return std::string("at most 20 characters");
         o.server.state.firmware = v;
         return std::string();
     })},
    {"--node", "N", "starting node address (register 0x3011, default 3)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 0xFFFF>(v, o.server.state.node); })},
    {"--baud", "N", "starting baud-rate index (register 0x3012, default 0)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 0xFFFF>(v, o.server.state.baud); })},
    {"--table", "N", "starting exchange table (register 0x3013, default 0)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 0xFFFF>(v, o.server.state.table); })},
    {"--turnaround-ms", "N", "reply delay after the request's last byte (default 2)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 10000>(v, o.server.line.turnaround_ms); })},
    {"--fault", "MODE", "silent, bad-crc, wrong-address, exception, short, noise or late",
     Setter([](ProgramOptions& o, const std::string& v) {
         std::optional<Fault> mode = ParseFault(v);
         if (!mode) return "unknown mode " + v;
         o.server.fault.mode = *mode;
         return std::string();
     })},
    {"--fault-count", "K", "misbehave on the first K replies only (default: every reply)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 1000000000>(v, o.server.fault.count); })},
    {"--fault-register", "R", "misbehave only on requests starting at register R (0x3011 or 12305)",
     Setter([](ProgramOptions& o, const std::string& v) { return Store<0, 0xFFFF>(v, o.server.fault.reg); })},
    {"--device", "PATH", "serve this existing serial device instead of a pseudo-terminal", &ProgramOptions::device},
    {"--link", "PATH", "keep a symbolic link at PATH pointing at the pseudo-terminal",
     Setter([](ProgramOptions& o, const std::string& v) {
         o.server.link = v;
         return std::string();
     })},
    {"--pace", nullptr,
     "take a real line's time: one character time (191 us at 57600 8E1)\n"
     "per reply byte, and per request byte in finding the request's end",
     Setter([](ProgramOptions& o, const std::string&) {
         o.server.line.pace = true;
         return std::string();
     })},
    {"--verbose", nullptr, "print each request and reply in hex on standard error",
     Setter([](ProgramOptions& o, const std::string&) {
         o.server.line.verbose = true;
         return std::string();
     })},
    {"--help", nullptr, "show this help and exit", &ProgramOptions::help},
};

const CommandLineEntry kExitStatus[] = {
    {"0", "stopped by SIGINT, SIGTERM or SIGHUP, or --help answered"},
    {"1", "the pseudo-terminal or the device could not be served"},
    {"2", "a command line that was refused"},
};

const CommandLineSection kSections[] = {
    {"Exit status", nullptr, kExitStatus},
    {"See also", "fieldbus-configurator(1) and fieldbus-ctl(1), the programs it plays the instrument for.", {}},
};

const CommandLineProgram<ProgramOptions> kProgram = {
    "fieldbus-sim",
    "[OPTION]...",
    "a simulated instrument for the fieldbus configurator",
    "Plays the instrument on a new pseudo-terminal and prints the device path to\n"
    "connect to as the first line; serves until interrupted.",
    kOptions,
    kSections,
};

}  // namespace

std::string Usage() { return CommandLineUsage(kProgram); }

std::string ManPage(const std::string& version) { return CommandLineManPage(kProgram, version); }

std::optional<ProgramOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    ProgramOptions options;
    *error = ParseCommandLine<ProgramOptions>(kOptions, args, options);
    if (!error->empty()) return std::nullopt;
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
