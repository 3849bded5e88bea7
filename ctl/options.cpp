#include "ctl/options.h"

#include "platform/base/command_line.h"
#include "platform/comm/port_info.h"

namespace ctl {
namespace {

using Setter = CommandLineSetter<Options>;

// Accepts COM and one to five digits without a leading zero: COM12 gives 12, while COM0, COM07 and
// com1 give nothing.
std::optional<int> PortNumber(const std::string& name) {
    if (name.rfind("COM", 0) != 0 || name.size() < 4 || name.size() > 8 || name[3] == '0') return std::nullopt;
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        // Cannot overflow: the length limit of 8 leaves five digits, 99999 at most.
        number = number * 10 + (name[i] - '0');
    }
    // The device link keeps only the low 16 bits of a port number, so COM65536 would otherwise
    // turn into port 0.
    if (number > 0xFFFF) return std::nullopt;
    return number;
}

// What --port takes on this system: a path too only where one can lead to a port.
const std::string kPortForms = portinfo::PortsByPath() ? "COMn or a device path" : "COMn";
const std::string kPortHelp = "the port (default COM1), " + kPortForms + ";\n" + portinfo::PortNaming();

std::string SetPort(Options& options, const std::string& value) {
    if (value.find('/') != std::string::npos) {
        options.path = value;
    } else if (std::optional<int> number = PortNumber(value)) {
        options.port = *number;
    } else {
        return kPortForms + ", not " + value;
    }
    options.portGiven = true;
    return {};
}

std::string SetGeneration(Options& options, const std::string& value) {
    if (value != "legacy" && value != "current") return "legacy or current, not " + value;
    options.generation = value == "current" ? GEN_CURRENT : GEN_LEGACY;
    return {};
}

const CommandLineOption<Options> kOptions[] = {
    {"--port", portinfo::PortsByPath() ? "COMn|PATH" : "COMn", kPortHelp.c_str(), Setter(SetPort)},
    {"--generation", "legacy|current",
     "the instrument's firmware generation, which picks the\nexchange-table lists (default current)",
     Setter(SetGeneration)},
    {"--json", nullptr, "one JSON object on standard output (docs/cli.md), usage errors included", &Options::json},
    {"--trace", "FILE", "trace the line to FILE, - for standard error; FIELDBUS_TRACE=FILE\nwhen not given",
     &Options::trace},
    {"--help", nullptr, "this text", &Options::help},
    {"--version", nullptr, "the version", &Options::version},
};

struct NamedCommand {
    const char* name;
    Command command;
};

const NamedCommand kCommandNames[] = {
    {"search", Command::Search}, {"read", Command::Read}, {"set", Command::Set}, {"scan", Command::Scan},
    {"ports", Command::Ports}};

const CommandLineEntry kCommands[] = {
    {"search", "the slave address that answered, the fieldbus and the firmware text"},
    {"read", "the card's settings and what they mean"},
    {"set FIELD=N [FIELD=N ...]",
     "check every value, write those that differ from the card's,\n"
     "in the order address, baud, table, then read them back;\n"
     "FIELD is address, baud (DeviceNet only) or table, N decimal digits;\n"
     "each field at most once"},
    {"scan", "search COM1 to COM6 and every other port present, and list what\nanswers where"},
    {"ports", "the serial ports this machine has and what they are"},
};

const CommandLineEntry kExitStatus[] = {
    {"0", "done"},
    {"1", "no instrument found, or the port cannot be opened; a card that is not\n"
          "PROFIBUS or DeviceNet; an instrument that stops answering during a read"},
    {"2", "invalid value; nothing written"},
    {"3", "a write or the read-back failed"},
    {"4", "the report could not be written to standard output (standard error\n"
          "says so, and what the command's own code was)"},
    {"64", "usage error (an unknown option, an option or a field given twice, ...)"},
    {"128+N", "Linux: ended by signal N (SIGINT, SIGTERM, SIGHUP); the port is given\nback as found"},
    {"0xC000013A", "Windows: ended by Ctrl+C, Ctrl+Break or closing its console; the port\nis given back as found"},
};

const CommandLineEntry kEnvironment[] = {
    {"FIELDBUS_COMn", "on Linux, the device COMn stands for, for example a USB adapter's;\nelse the n-th serial port"},
    {"FIELDBUS_TRACE", "trace the line to this file when --trace names none"},
};

const CommandLineSection kSections[] = {
    {"Commands", nullptr, kCommands},
    {"Exit codes", nullptr, kExitStatus},
    {"Environment", nullptr, kEnvironment},
    {"See also", "fieldbus-configurator(1), the window program; fieldbus-sim(1), a simulated instrument.", {}},
};

const CommandLineProgram<Options> kProgram = {
    "fieldbus-ctl",
    "[OPTION]... COMMAND [FIELD=N]...",
    "find an instrument on a serial line and read or set its fieldbus card",
    "Finds the instrument on a serial line and reads or sets its fieldbus card.",
    kOptions,
    kSections,
};

bool ParseAssignment(const std::string& arg, std::vector<Assignment>* assignments, std::string* error) {
    // The first = splits the argument: baud=1=2 gives the value 1=2, and baud= an empty one.
    // Neither is refused here.
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) {
        *error = "set takes FIELD=N, not " + arg;
        return false;
    }
    Assignment assignment{arg.substr(0, equals), arg.substr(equals + 1)};
    if (assignment.field != "address" && assignment.field != "baud" && assignment.field != "table") {
        *error = "unknown field " + assignment.field + " (address, baud or table)";
        return false;
    }
    // A repeated field is an error even with equal values, so each field reaches the command at
    // most once.
    for (const Assignment& earlier : *assignments) {
        if (earlier.field == assignment.field) {
            *error = assignment.field + " is named twice";
            return false;
        }
    }
    assignments->push_back(std::move(assignment));
    return true;
}

// The command and what follows it.
bool ParseOperands(const std::vector<std::string>& operands, Options& options, std::string* error) {
    if (operands.empty()) {
        *error = "no command (search, read, set, scan or ports)";
        return false;
    }
    for (const NamedCommand& known : kCommandNames) {
        if (operands[0] == known.name) options.command = known.command;
    }
    if (!options.command) {
        *error = "unknown command " + operands[0];
        return false;
    }
    for (std::size_t i = 1; i < operands.size(); ++i) {
        if (*options.command != Command::Set) {
            *error = "unexpected argument " + operands[i];
            return false;
        }
        if (!ParseAssignment(operands[i], &options.assignments, error)) return false;
    }
    if (*options.command == Command::Set && options.assignments.empty()) {
        *error = "set needs at least one FIELD=N";
        return false;
    }
    if (*options.command == Command::Scan && options.portGiven) {
        *error = "scan searches every port; --port does not apply";
        return false;
    }
    if (*options.command == Command::Ports && options.portGiven) {
        *error = "ports lists every port; --port does not apply";
        return false;
    }
    return true;
}

}  // namespace

std::string Usage() { return CommandLineUsage(kProgram); }

std::string ManPage() { return CommandLineManPage(kProgram, FIELDBUS_VERSION); }

const char* CommandName(Command command) {
    for (const NamedCommand& known : kCommandNames) {
        if (known.command == command) return known.name;
    }
    return "";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error, Options* understood) {
    Options options;
    std::vector<std::string> operands;
    *error = ParseCommandLine<Options>(kOptions, args, options, &operands);
    const bool parsed = error->empty() && (options.help || options.version || ParseOperands(operands, options, error));
    if (understood) *understood = options;
    if (!parsed) return std::nullopt;
    return options;
}

}  // namespace ctl
