#include "app/configurator_options.h"

#include "platform/base/command_line.h"

const char kProgramVersion[] = FIELDBUS_VERSION;

namespace {

const CommandLineOption<ConfiguratorOptions> kOptions[] = {
    {"--help", nullptr, "show this help and exit", &ConfiguratorOptions::help},
    {"--version", nullptr, "show the version and exit", &ConfiguratorOptions::version},
    {"--trace", "FILE", "trace the serial line to FILE (- for standard error), as FIELDBUS_TRACE does",
     &ConfiguratorOptions::traceFile},
};

const CommandLineEntry kEnvironment[] = {
    {"FIELDBUS_COMn", "the device behind COMn (n from 1 to 6), for example /dev/ttyUSB0"},
    {"FIELDBUS_TRACE", "trace the serial line to this file when --trace names none"},
};

const CommandLineEntry kFiles[] = {
    {"fieldbus.dat", "the last port used, in the working directory"},
};

const CommandLineEntry kExitStatus[] = {
    {"0", "the window was closed, or --help or --version answered"},
    {"1", "no display to open"},
    {"2", "a command line that was refused"},
};

const CommandLineSection kSections[] = {
    {"Environment", nullptr, kEnvironment},
    {"Files", nullptr, kFiles},
    {"Exit status", nullptr, kExitStatus},
};

const CommandLineProgram<ConfiguratorOptions> kProgram = {
    kProgramName,
    "[OPTION]...",
    "configure the PROFIBUS or DeviceNet card of an instrument",
    "Configures the PROFIBUS or DeviceNet card of an instrument over a serial line (COM1 to COM6).\n"
    "COMn is the device named by FIELDBUS_COMn, else /dev/ttyS<n-1>. The last port used is kept\n"
    "in fieldbus.dat in the working directory.",
    kOptions,
    kSections,
};

}  // namespace

std::string ParseConfiguratorOptions(const std::vector<std::string>& args, ConfiguratorOptions& options) {
    return ParseCommandLine<ConfiguratorOptions>(kOptions, args, options);
}

std::string ConfiguratorUsage() { return CommandLineUsage(kProgram); }

std::string ConfiguratorManPage() { return CommandLineManPage(kProgram, kProgramVersion); }
