// The four commands of fieldbus-ctl over the device link. Each fills one
// report, the JSON object that --json prints and the plain text is made
// from (docs/cli.md gives its schema), and returns the exit code.
#pragma once

#include <nlohmann/json.hpp>

#include "ctl/options.h"
#include "device/line_trace.h"

namespace ctl {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_NOT_FOUND = 1;      // no instrument, no supported card, or the port cannot be opened
constexpr int EXIT_INVALID_VALUE = 2;  // nothing written
constexpr int EXIT_WRITE_FAILED = 3;   // a write or the read-back failed
constexpr int EXIT_USAGE = 64;

using Report = nlohmann::ordered_json;

// Every port opened reports to trace (null: to no trace).
int Run(const Options& options, Report* report, CLineTrace* trace = nullptr);

}  // namespace ctl
