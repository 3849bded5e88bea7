#include "app/configurator_options.h"

#include "app/command_line.h"
#include "platform/comm/port_info.h"

const char kProgramVersion[] = FIELDBUS_VERSION;

namespace {

const CommandLineOption<ConfiguratorOptions> kOptions[] = {
    {"--help", nullptr, "show this help and exit", &ConfiguratorOptions::help},
    {"--version", nullptr, "show the version and exit", &ConfiguratorOptions::version},
    {"--trace", "FILE", "trace the serial line to FILE (- for standard error), as FIELDBUS_TRACE does",
     &ConfiguratorOptions::traceFile},
};

}  // namespace

std::string ParseConfiguratorOptions(const std::vector<std::string>& args, ConfiguratorOptions& options) {
    return ParseCommandLine<ConfiguratorOptions>(kOptions, args, options);
}

std::string ConfiguratorUsage() {
    const std::string summary =
        "Configures the PROFIBUS or DeviceNet card of an instrument over a serial line (COMn).\n" +
        portinfo::PortNaming() + "\nThe last port used is kept in fieldbus.dat in the working directory.";
    return CommandLineUsage<ConfiguratorOptions>(kProgramName, summary.c_str(), kOptions);
}
