// The window program's command line under Wine: --help, --version and a
// usage error reach the person who started it, whichever way that was: a
// redirected output, the console of a command prompt, or, started from
// Explorer with neither, a message box. FIELDBUS_CONFIGURATOR_EXE names the
// program.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/child_process.h"

namespace {

using namespace std::chrono_literals;

std::string Program() { return winetest::ProgramFromEnvironment("FIELDBUS_CONFIGURATOR_EXE"); }

struct Case {
    const char* arg;
    DWORD exit_code;
    bool error;            // said on standard error, in a message box with the error icon
    std::string expected;  // in what is shown
};

const Case kCases[] = {
    {"--help", 0, false, "COMn is Windows' serial port"},
    {"--version", 0, false, "fieldbus-configurator " FIELDBUS_VERSION},
    {"--bogus", 2, true, "unknown option '--bogus'"},
};

TEST(CommandLineUnderWine, RedirectedOutputGetsTheTextAndTheHelpNamesWindowsPorts) {
    ASSERT_FALSE(Program().empty()) << "FIELDBUS_CONFIGURATOR_EXE names the program";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arg);
        const winetest::ChildRun run = winetest::RunChild(Program(), {c.arg});
        EXPECT_EQ(run.exit_code, c.exit_code);
        const std::string& said = c.error ? run.err : run.out;
        EXPECT_NE(said.find(c.expected), std::string::npos) << said;
        EXPECT_EQ((c.error ? run.out : run.err), "");
    }
    const winetest::ChildRun help = winetest::RunChild(Program(), {"--help"});
    EXPECT_EQ(help.out.find("/dev/tty"), std::string::npos) << help.out;
    EXPECT_NE(winetest::RunChild(Program(), {"--bogus"}).err.find("usage: fieldbus-configurator"), std::string::npos);
}

// Started with no standard handles, as Explorer and a command prompt start a
// window program.
PROCESS_INFORMATION StartBare(const std::string& arg) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process{};
    std::string command = winetest::CommandLine(Program(), {arg});
    if (!CreateProcessA(Program().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        process.hProcess = nullptr;
    return process;
}

DWORD WaitForExit(PROCESS_INFORMATION& process) {
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 0xFFFFFFFF);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMessageBox(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (pid != search->pid || std::string(name) != "#32770" || !IsWindowVisible(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

// The message box the program shows; null when none came within a minute.
HWND WaitForMessageBox(DWORD pid) {
    for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
        Search search{pid, nullptr};
        EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        std::this_thread::sleep_for(50ms);
    }
    return nullptr;
}

std::string TextOf(HWND hwnd) {
    char text[2048] = {};
    SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

TEST(CommandLineUnderWine, WithoutAConsoleAMessageBoxShowsTheText) {
    ASSERT_TRUE(FreeConsole()) << "the test leaves its console, so the program has none to attach to";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arg);
        PROCESS_INFORMATION process = StartBare(c.arg);
        ASSERT_TRUE(process.hProcess) << "CreateProcess failed: " << GetLastError();
        const HWND box = WaitForMessageBox(process.dwProcessId);
        EXPECT_TRUE(box) << "no message box";
        if (box) {
            // The message box's text is its static control 0xFFFF, as on Windows.
            EXPECT_NE(TextOf(GetDlgItem(box, 0xFFFF)).find(c.expected), std::string::npos);
            EXPECT_NE(TextOf(box).find("ieldbus"), std::string::npos) << "caption " << TextOf(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        EXPECT_EQ(WaitForExit(process), c.exit_code);
    }
}

// The console's text, row by row.
std::string ConsoleText() {
    const HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    std::string text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::string line(static_cast<std::size_t>(info.dwSize.X), ' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterA(console, line.data(), info.dwSize.X, COORD{0, row}, &got);
        text += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    CloseHandle(console);
    return text;
}

TEST(CommandLineUnderWine, StartedFromAConsoleTheTextGoesThere) {
    FreeConsole();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arg);
        // A console of the test's own, fresh for each case, as a command prompt has.
        ASSERT_TRUE(AllocConsole()) << GetLastError();
        PROCESS_INFORMATION process = StartBare(c.arg);
        ASSERT_TRUE(process.hProcess) << "CreateProcess failed: " << GetLastError();
        EXPECT_EQ(WaitForExit(process), c.exit_code) << "a message box instead?";
        const std::string shown = ConsoleText();
        EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
        FreeConsole();
    }
}

}  // namespace
