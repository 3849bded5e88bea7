// fieldbus-ctl.exe gives the port back as it found it, whether the command
// ends by itself or the console ends it (Ctrl+C, Ctrl+Break, the console
// closed). COM10's instrument never answers (scripts/wine-test), so a
// search is still under way long after the port opened; the event goes once
// the trace has said so (console_event.exe, beside this program).
//
// Under Wine each open of a port starts from the same time-outs, so another
// process cannot see what became of them: port_restore_test.cpp looks in the
// process that holds the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/child_process.h"
#include "tests/wine/port_state.h"

namespace {

constexpr char kPort[] = "COM10";
constexpr char kSystemName[] = "\\\\.\\COM10";
constexpr DWORD kEndedByConsole = 0xC000013A;  // STATUS_CONTROL_C_EXIT

std::string OpenLine(const std::string& trace) {
    const std::size_t start = trace.find("open   COM10");
    if (start == std::string::npos) return {};
    return trace.substr(start, trace.find('\n', start) - start);
}

std::string BesideThisProgram(const char* name) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, n);
    return self.substr(0, self.find_last_of('\\') + 1) + name;
}

TEST(CtlUnderWine, ThePortIsGivenBackAsFoundHoweverTheCommandEnds) {
    const std::string ctl = winetest::ProgramFromEnvironment("FIELDBUS_CTL_EXE");
    ASSERT_FALSE(ctl.empty()) << "FIELDBUS_CTL_EXE names the program";
    const std::vector<std::string> search = {ctl, "--port", kPort, "--trace", "-", "search"};
    struct Case {
        const char* how;  // console_event's EVENT; null: the search runs to its end
        DWORD exit_code;
    };
    const Case cases[] = {
        {nullptr, 1},  // nothing answers
        {"ctrl-c", kEndedByConsole},
        {"ctrl-break", kEndedByConsole},
        {"close", kEndedByConsole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how ? c.how : "to its end");
        ASSERT_TRUE(winetest::LeaveForeignState(kSystemName)) << "error " << GetLastError();
        const std::string found = winetest::PortStateText(kSystemName);
        winetest::ChildRun run;
        if (c.how == nullptr) {
            run = winetest::RunChild(ctl, std::vector<std::string>(search.begin() + 1, search.end()));
        } else {
            std::vector<std::string> args = {c.how, "open   COM10"};
            args.insert(args.end(), search.begin(), search.end());
            run = winetest::RunChild(BesideThisProgram("console_event.exe"), args, CREATE_NEW_CONSOLE);
        }
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        EXPECT_NE(OpenLine(run.err).find(" 57600 "), std::string::npos)
            << "the port ran at the instrument's speed meanwhile:\n"
            << run.err;
        EXPECT_EQ(winetest::PortStateText(kSystemName), found);
    }
}

}  // namespace
