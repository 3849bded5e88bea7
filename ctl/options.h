// The command line of fieldbus-ctl.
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
    Command command = Command::Search;
    int port = 1;
    std::string path;  // a device given with --port: COM1 is made to lead there
    int generation = GEN_CURRENT;
    bool json = false;
    std::string trace;  // empty: FIELDBUS_TRACE's, if any
    bool help = false;
    std::vector<Assignment> assignments;
};

extern const char kUsage[];

// Nothing, with the reason in *error, when the arguments are not valid.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

}  // namespace ctl
