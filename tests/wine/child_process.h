// One run of a program as a child process through Win32's process
// calls: its exit code and what it wrote to standard output and error.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winetest {

struct ChildRun {
    DWORD exit_code = 0xFFFFFFFF;  // still this when the program did not start or never ended
    std::string out;
    std::string err;
};

// exe with args, each quoted as the C runtime splits them again; both
// outputs are read while it runs, so a full pipe never stalls it. Ended after
// a minute at most. dwCreationFlags go to CreateProcess (CREATE_NEW_CONSOLE).
// Without bStdout the program starts with no standard output at all.
ChildRun RunChild(const std::string& exe, const std::vector<std::string>& args, DWORD dwCreationFlags = 0,
                  bool bStdout = true);

// The command line CreateProcess is given for exe and args.
std::string CommandLine(const std::string& exe, const std::vector<std::string>& args);

// The program a scripts/wine-test variable names; empty when it is not set.
std::string ProgramFromEnvironment(const char* variable);

}  // namespace winetest
