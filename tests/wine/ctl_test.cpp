// fieldbus-ctl.exe as a console program under Wine, run as a script runs
// it, against the instruments scripts/wine-test puts behind the ports
// (tests/wine/device_test.cpp lists COM1 to COM4 and COM9) and one of its
// own: COM7, a PROFIBUS card at slave 255, node address 12, exchange table
// 0, firmware "PB 1.20". FIELDBUS_CTL_EXE names the program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/wine/child_process.h"

namespace {

using json = nlohmann::json;
using winetest::ChildRun;

ChildRun RunCtl(const std::vector<std::string>& args) {
    return winetest::RunChild(winetest::ProgramFromEnvironment("FIELDBUS_CTL_EXE"), args);
}

// One JSON object on standard output, whose exit_code is the process's.
json RunJson(std::vector<std::string> args, ChildRun* run) {
    args.insert(args.begin(), "--json");
    *run = RunCtl(args);
    json report = json::parse(run->out, nullptr, false);
    EXPECT_TRUE(report.is_object()) << run->out << run->err;
    if (report.is_object()) {
        EXPECT_EQ(report["exit_code"], run->exit_code);
    }
    return report;
}

TEST(CtlUnderWine, UsageErrorsExitWith64AndHelpNamesTheCommands) {
    ASSERT_FALSE(winetest::ProgramFromEnvironment("FIELDBUS_CTL_EXE").empty()) << "FIELDBUS_CTL_EXE names the program";
    const std::vector<std::vector<std::string>> usage_errors = {
        {},
        {"frobnicate"},
        {"set", "speed=3"},
        {"--port", "LPT1", "search"},
        {"--generation", "new", "read"},
        // Windows reaches a port by its name only.
        {"--port", "/dev/ttyUSB0", "search"},
    };
    for (const auto& args : usage_errors) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ChildRun run = RunCtl(args);
        EXPECT_EQ(run.exit_code, 64u);
        EXPECT_NE(run.err.find("usage: fieldbus-ctl"), std::string::npos) << run.err;
    }
    EXPECT_NE(RunCtl({"--port", "/dev/ttyUSB0", "search"}).err.find("give COMn"), std::string::npos);

    const ChildRun help = RunCtl({"--help"});
    EXPECT_EQ(help.exit_code, 0u);
    for (const char* word : {"search", "read", "set", "scan", "--port", "--json", "COMn"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST(CtlUnderWine, SearchFindsEachInstrumentOrSaysWhyNot) {
    struct Case {
        const char* port;
        DWORD exit_code;
        json instrument;
    };
    const Case cases[] = {
        {"COM1", 0, {{"slave", 255}, {"kind", 1}, {"fieldbus", "PROFIBUS"}, {"firmware", "SIM FW 1.00"}}},
        {"COM2", 0, {{"slave", 127}, {"kind", 2}, {"fieldbus", "DeviceNet"}, {"firmware", "DN-Card 2.04"}}},
        {"COM3", 1, nullptr},  // answers at no search address
        {"COM4", 1, nullptr},  // every reply damaged
        {"COM9", 1, nullptr},  // nothing behind the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        ChildRun run;
        const json report = RunJson({"--port", c.port, "search"}, &run);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_EQ(report.value("port", json{}).value("name", ""), c.port);
        EXPECT_EQ(report.value("instrument", json{}), c.instrument);
        EXPECT_EQ(report.value("error", json{}).is_null(), c.exit_code == 0) << report.dump();
    }
    ChildRun missing;
    RunJson({"--port", "COM9", "search"}, &missing);
    EXPECT_NE(missing.err.find("cannot open COM9"), std::string::npos) << missing.err;
}

// What the card holds, as read by a run of its own.
json Settings(const char* port) {
    ChildRun run;
    const json report = RunJson({"--port", port, "read"}, &run);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    return report.value("settings", json{});
}

TEST(CtlUnderWine, SetWritesTheNamedFieldsReadsThemBackAndRefusesAnInvalidValueWhole) {
    json settings = Settings("COM7");
    ASSERT_EQ(settings["address"]["value"], 12);
    EXPECT_EQ(settings["table"]["value"], 0);

    ChildRun run;
    json report = RunJson({"--port", "COM7", "set", "address=20", "table=1"}, &run);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    const json written = json::array({
        {{"field", "address"}, {"from", 12}, {"to", 20}, {"action", "written"}, {"read_back", 20}},
        {{"field", "table"}, {"from", 0}, {"to", 1}, {"action", "written"}, {"read_back", 1}},
    });
    EXPECT_EQ(report.value("changes", json{}), written);

    report = RunJson({"--port", "COM7", "set", "address=20"}, &run);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(report["changes"][0]["action"], "unchanged");

    report = RunJson({"--port", "COM7", "set", "table=2", "address=200"}, &run);
    EXPECT_EQ(run.exit_code, 2u);
    EXPECT_EQ(report.value("changes", json{}), json::array());

    settings = Settings("COM7");
    EXPECT_EQ(settings["address"]["value"], 20) << "the card keeps what was written, and nothing of the refused set";
    EXPECT_EQ(settings["table"]["value"], 1);

    const ChildRun plain = RunCtl({"--port", "COM7", "read"});
    EXPECT_EQ(plain.exit_code, 0u);
    EXPECT_NE(plain.out.find("node address    20"), std::string::npos) << plain.out;
}

TEST(CtlUnderWine, ScanListsWhatAnswersOnCom1ToCom6) {
    ChildRun run;
    const json report = RunJson({"scan"}, &run);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    const json ports = report.value("ports", json::array());
    ASSERT_EQ(ports.size(), 6u) << report.dump();
    EXPECT_EQ(ports[0]["instrument"]["fieldbus"], "PROFIBUS");
    EXPECT_EQ(ports[1]["instrument"]["fieldbus"], "DeviceNet");
    EXPECT_EQ(ports[2]["instrument"], nullptr);
    EXPECT_EQ(ports[5]["instrument"]["firmware"], "PB-Card 1.07");
}

// The system's serial device map: every port scripts/wine-test mapped, with
// the kernel device Wine names for it; COM9, which it keeps free, is absent.
TEST(CtlUnderWine, PortsListsThePortsTheSystemHas) {
    ChildRun run;
    const json report = RunJson({"ports"}, &run);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    std::vector<std::string> names;
    for (const json& port : report.value("ports", json::array())) {
        const std::string name = port.value("name", "");
        names.push_back(name);
        EXPECT_EQ(port.value("device", ""), "\\Device\\Serial" + std::to_string(std::stoi(name.substr(3)) - 1));
        EXPECT_EQ(port["by_id"], nullptr) << "a Linux fact";
        EXPECT_EQ(port["driver"], nullptr) << "a Linux fact";
    }
    for (const char* mapped : {"COM1", "COM2", "COM3", "COM4", "COM6", "COM7"})
        EXPECT_NE(std::find(names.begin(), names.end(), mapped), names.end()) << mapped << " in " << report.dump();
    EXPECT_EQ(std::find(names.begin(), names.end(), "COM9"), names.end()) << report.dump();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(3)) < std::stoi(b.substr(3));
    }));
}

}  // namespace
