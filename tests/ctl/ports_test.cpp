// fieldbus-ctl ports: which ports it lists and what it says of each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/ctl/ctl_process.h"
#include "tests/support/port_env.h"
#include "tests/support/simulated_instrument.h"

namespace {

using json = nlohmann::ordered_json;

// Behind COM7 a pseudo-terminal; COM1 to COM6 and COM8 lead nowhere, so
// only COM7 is present. Nothing is opened: the instrument sees no request.
TEST(CtlPorts, ListsThePortsPresentAndWhatTheyAre) {
    std::vector<std::unique_ptr<testsupport::ScopedPortPath>> missing;
    for (int port : {1, 2, 3, 4, 5, 6, 8})
        missing.push_back(std::make_unique<testsupport::ScopedPortPath>(port, "/dev/fieldbus-missing-" + std::to_string(port)));
    testsupport::SimulatedInstrument com7(7);
    const std::string device = std::getenv("FIELDBUS_COM7");

    ctltest::CtlRun run = ctltest::RunCtl({"--json", "ports"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const json report = json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    const json expected = json::parse(R"({"command": "ports", "exit_code": 0, "error": null,
        "ports": [{"name": "COM7", "device": ")" + device + R"(", "friendly_name": null, "by_id": null, "driver": "pty"}]})");
    EXPECT_EQ(report, expected);

    ctltest::CtlRun plain = ctltest::RunCtl({"ports"});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(plain.out, "COM7  " + device + "  (pty)\n");
    EXPECT_EQ(com7.instrument().RequestsSeen(), 0);

    com7.server().Vanish();
    ctltest::CtlRun none = ctltest::RunCtl({"ports"});
    EXPECT_EQ(none.exit_code, 0);
    EXPECT_EQ(none.out, "no serial ports found\n") << "a device gone is a port gone";
}

TEST(CtlPorts, TakesNoPort) {
    ctltest::CtlRun run = ctltest::RunCtl({"--port", "COM2", "ports"});
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_NE(run.err.find("--port does not apply"), std::string::npos) << run.err;
}

}  // namespace
