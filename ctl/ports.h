// fieldbus-ctl ports: the serial ports this machine has and what each one
// is, without opening any of them.
#pragma once

#include <string>

#include "ctl/commands.h"

namespace ctl {

int RunPorts(Report& report);

// One aligned line per port; a line that says so when there is none.
std::string PortsText(const Report& report);

}  // namespace ctl
