// fieldbus-ctl.exe as a console program under Wine, run as a script runs
// it: the cases it shares with the Linux program (tests/ctl/ctl_cases.h),
// and what only Windows has. FIELDBUS_CTL_EXE names the program.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ctl/ctl_cases.h"
#include "tests/wine/child_process.h"

namespace {

using json = nlohmann::json;
using winetest::ChildRun;

ChildRun RunCtl(const std::vector<std::string>& args, bool bStdout = true) {
    return winetest::RunChild(winetest::ProgramFromEnvironment("FIELDBUS_CTL_EXE"), args, 0, bStdout);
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

// The cases both systems share, against the instruments scripts/wine-test
// serves from the same table; a Windows text-mode stream ends its lines
// with "\r\n", the system's convention, which the table writes as "\n".
std::string Unix(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

ctlcases::Run RunExe(const std::vector<std::string>& args, ctlcases::Output output) {
    EXPECT_NE(output, ctlcases::Output::Full) << "the table lists a full device as not on Windows";
    const ChildRun run = RunCtl(args, output != ctlcases::Output::Closed);
    return {static_cast<int>(run.exit_code), Unix(run.out), Unix(run.err)};
}

TEST(CtlUnderWine, UsageErrorsExitWith64AndSayWhyInTextAndInJson) {
    ASSERT_FALSE(winetest::ProgramFromEnvironment("FIELDBUS_CTL_EXE").empty()) << "FIELDBUS_CTL_EXE names the program";
    ctlcases::CheckUsageCases(RunExe, ctlcases::System::Windows);
}

TEST(CtlUnderWine, EachCommandAgainstEachInstrument) { ctlcases::CheckCardCases(RunExe, ctlcases::System::Windows); }

TEST(CtlUnderWine, ScanSearchesCom1ToCom6AndEveryOtherPortPresent) {
    ctlcases::CheckScan(RunExe, ctlcases::System::Windows);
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
