// Prints the instruments of the shared cases (tests/ctl/ctl_cases.h), one a
// line: the port number, then fieldbus-sim's arguments, separated by tabs.
// scripts/wine-test serves them, so both systems meet the same ones.
#include <cstdio>

#include "tests/ctl/ctl_cases.h"

int main() {
    for (const ctlcases::Instrument& instrument : ctlcases::Instruments()) {
        std::printf("%d", instrument.port);
        for (const std::string& arg : instrument.sim_args) std::printf("\t%s", arg.c_str());
        std::printf("\n");
    }
    return 0;
}
