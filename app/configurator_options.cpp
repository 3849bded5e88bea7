#include "app/configurator_options.h"

#include "platform/base/command_line.h"
#include "platform/comm/port_info.h"

// The build must define FIELDBUS_VERSION as a string literal.
const char kProgramVersion[] = FIELDBUS_VERSION;

namespace {

// The type of the field decides how an option is parsed: a bool is a switch, a string takes a
// value. A string row needs a value name, which the parser puts into its message when the value is
// missing.
const CommandLineOption<ConfiguratorOptions> kOptions[] = {
    {"--help", nullptr, "show this help and exit", &ConfiguratorOptions::help},
    {"--version", nullptr, "show the version and exit", &ConfiguratorOptions::version},
    {"--trace", "FILE", "trace the serial line to FILE (- for standard error), as FIELDBUS_TRACE does",
     &ConfiguratorOptions::traceFile},
};

const CommandLineEntry kEnvironment[] = {
    {"FIELDBUS_COMn", "on Linux, the device COMn stands for, for example a USB adapter's"},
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
    {"See also", "fieldbus-ctl(1), the same from a shell; fieldbus-sim(1), a simulated instrument.", {}},
};

// What COMn names differs between the systems, so the description is made
// when first asked for.
const CommandLineProgram<ConfiguratorOptions>& Program() {
    static const std::string description =
        "Configures the PROFIBUS or DeviceNet card of an instrument over a serial line (COMn).\n" +
        portinfo::PortNaming() + "\nThe last port used is kept in fieldbus.dat in the working directory.";
    static const CommandLineProgram<ConfiguratorOptions> program = {
        kProgramName,
        "[OPTION]...",
        "configure the PROFIBUS or DeviceNet card of an instrument",
        description.c_str(),
        kOptions,
        kSections,
    };
    return program;
}

}  // namespace

std::string ParseConfiguratorOptions(const std::vector<std::string>& args, ConfiguratorOptions& options) {
    return ParseCommandLine<ConfiguratorOptions>(kOptions, args, options);
}

std::string ConfiguratorUsage() { return CommandLineUsage(Program()); }

std::string ConfiguratorManPage() { return CommandLineManPage(Program(), kProgramVersion); }
