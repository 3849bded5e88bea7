/*
 * Translates faults to and from text through one table, searched in order both ways.
 */
#include "sim/fault.h"

namespace sim {
namespace {

struct Named {
    Fault fault;
    std::string_view name;
};

// A fault without an entry here cannot be parsed and is named "?".
constexpr Named kNames[] = {
    {Fault::None, "none"},           {Fault::Silent, "silent"}, {Fault::BadCrc, "bad-crc"},
    {Fault::WrongAddress, "wrong-address"}, {Fault::Exception, "exception"}, {Fault::Short, "short"},
    {Fault::Noise, "noise"},         {Fault::Late, "late"},
};

}  // namespace

std::optional<Fault> ParseFault(std::string_view name) {
    for (const Named& n : kNames) {
        // The match is exact, so "Late" does not find "late".
        if (n.name == name) return n.fault;
    }
    return std::nullopt;
}

std::string_view FaultName(Fault fault) {
    for (const Named& n : kNames) {
        if (n.fault == fault) return n.name;
    }
    return "?";
}

}  // namespace sim
