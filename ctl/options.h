// The command line of fieldbus-ctl: the options are one table (the help and
// the manual page are written from it), then a command and its operands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/fieldbus_defs.h"

namespace ctl {

enum class Command { Search, Read, Set, Scan, Ports };

// One field=value of set, as typed; the value is checked against the card
// only once the card is known.
struct Assignment {
    std::string field;
    std::string value;
};

struct Options {
    std::optional<Command> command;  // nothing only in a refused command line
    int port = 1;
    std::string path;  // a device given with --port: COM1 is made to lead there
    bool portGiven = false;
    int generation = GEN_CURRENT;
    bool json = false;
    std::string trace;  // empty: FIELDBUS_TRACE's, if any
    bool help = false;
    bool version = false;
    std::vector<Assignment> assignments;
};

// What --help prints, and the manual page made from the same table.
std::string Usage();
std::string ManPage();

// "search", "read", "set" or "scan".
const char* CommandName(Command command);

// Nothing, with the reason in *error, when the arguments are not valid;
// *understood then holds what was understood up to the mistake (--json
// among it decides how the mistake is reported).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error,
                                    Options* understood = nullptr);

}  // namespace ctl
