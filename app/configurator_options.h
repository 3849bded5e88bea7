// The tool's command line: one line per option in configurator_options.cpp.
#pragma once

#include <string>
#include <vector>

inline constexpr char kProgramName[] = "fieldbus-configurator";
// The release, from the build (the project's version).
extern const char kProgramVersion[];
// The exit status of a command line that was refused.
inline constexpr int kExitBadCommandLine = 2;

struct ConfiguratorOptions {
    bool help = false;
    bool version = false;
    std::string traceFile;
};

// Empty when every argument was understood, else what was wrong, in one line.
std::string ParseConfiguratorOptions(const std::vector<std::string>& args, ConfiguratorOptions& options);
// What --help prints, and the manual page made from the same table.
std::string ConfiguratorUsage();
std::string ConfiguratorManPage();
