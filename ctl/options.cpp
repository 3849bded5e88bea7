#include "ctl/options.h"

namespace ctl {

const char kUsage[] =
    "usage: fieldbus-ctl [options] COMMAND\n"
    "Finds the instrument on a serial line and reads or sets its fieldbus card.\n"
    "\n"
    "Commands:\n"
    "  search                       the slave address that answered, the fieldbus and the firmware text\n"
    "  read                         the card's settings and what they mean\n"
    "  set FIELD=N [FIELD=N ...]    check every value, write those that differ from the card's,\n"
    "                               in the order address, baud, table, then read them back;\n"
    "                               FIELD is address, baud (DeviceNet only) or table\n"
    "  scan                         search COM1 to COM6 and list what answers where\n"
    "  ports                        the serial ports this machine has and what they are\n"
    "\n"
    "Options:\n"
    "  --port COMn|PATH             the port, COMn as the tool maps it, or a device path (default COM1)\n"
    "  --generation legacy|current  the instrument's firmware generation, which picks the\n"
    "                               exchange-table lists (default current)\n"
    "  --json                       one JSON object on standard output (docs/cli.md)\n"
    "  --trace FILE                 trace the line to FILE, - for standard error\n"
    "  --help                       this text\n"
    "\n"
    "Exit codes: 0 done; 1 no instrument found, or the port cannot be opened;\n"
    "2 invalid value, nothing written; 3 a write or the read-back failed; 64 usage error.\n";

namespace {

std::optional<int> PortNumber(const std::string& name) {
    if (name.rfind("COM", 0) != 0 || name.size() < 4 || name.size() > 8 || name[3] == '0') return std::nullopt;
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        number = number * 10 + (name[i] - '0');
    }
    if (number > 0xFFFF) return std::nullopt;
    return number;
}

bool ParseAssignment(const std::string& arg, std::vector<Assignment>* assignments, std::string* error) {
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
    for (const Assignment& earlier : *assignments) {
        if (earlier.field == assignment.field) {
            *error = assignment.field + " is named twice";
            return false;
        }
    }
    assignments->push_back(std::move(assignment));
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
    Options options;
    std::optional<Command> command;
    bool port_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--json") {
            options.json = true;
            continue;
        }
        if (arg == "--port" || arg == "--generation" || arg == "--trace") {
            if (i + 1 >= args.size()) {
                *error = arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (arg == "--trace") {
                options.trace = value;
            } else if (arg == "--generation") {
                if (value != "legacy" && value != "current") {
                    *error = "--generation is legacy or current, not " + value;
                    return std::nullopt;
                }
                options.generation = value == "current" ? GEN_CURRENT : GEN_LEGACY;
            } else if (value.find('/') != std::string::npos) {
                options.path = value;
                port_given = true;
            } else if (std::optional<int> number = PortNumber(value)) {
                options.port = *number;
                port_given = true;
            } else {
                *error = "--port takes COMn or a device path, not " + value;
                return std::nullopt;
            }
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!command) {
            if (arg == "search") command = Command::Search;
            else if (arg == "read") command = Command::Read;
            else if (arg == "set") command = Command::Set;
            else if (arg == "scan") command = Command::Scan;
            else if (arg == "ports") command = Command::Ports;
            else {
                *error = "unknown command " + arg;
                return std::nullopt;
            }
            continue;
        }
        if (*command != Command::Set) {
            *error = "unexpected argument " + arg;
            return std::nullopt;
        }
        if (!ParseAssignment(arg, &options.assignments, error)) return std::nullopt;
    }
    if (!command) {
        *error = "no command (search, read, set, scan or ports)";
        return std::nullopt;
    }
    if (*command == Command::Set && options.assignments.empty()) {
        *error = "set needs at least one FIELD=N";
        return std::nullopt;
    }
    if (*command == Command::Scan && port_given) {
        *error = "scan searches COM1 to COM6; --port does not apply";
        return std::nullopt;
    }
    if (*command == Command::Ports && port_given) {
        *error = "ports lists every port; --port does not apply";
        return std::nullopt;
    }
    options.command = *command;
    return options;
}

}  // namespace ctl
