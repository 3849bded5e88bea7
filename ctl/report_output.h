// How a report leaves fieldbus-ctl: as JSON or as text on standard output,
// the error on standard error, and what happens when the output is lost.
#pragma once

#include <cstdio>
#include <string>

#include "ctl/commands.h"

namespace ctl {

constexpr int EXIT_OUTPUT_LOST = 4;  // the report could not be written

// The report of a refused command line: the command when it was named, the
// usage exit code and what was wrong.
Report UsageReport(const Options& understood, const std::string& error);

// Writes the report to out (pretty JSON, or the plain text with its error on
// standard error) and returns the exit code: the report's own, or
// EXIT_OUTPUT_LOST, said on standard error, when out lost any of it.
// Bytes that are not UTF-8 (an argument, a path) become U+FFFD in JSON.
int WriteReport(const Report& report, bool json, std::FILE* out);

}  // namespace ctl
