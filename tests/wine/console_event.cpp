// console_event EVENT TEXT PROGRAM [ARG...]: runs PROGRAM in this process's
// console, passes its standard error on, and once TEXT has appeared there
// sends it EVENT as the console would; then waits for it and ends with its
// exit code (0xFFFFFFFF when it could not be started or never ended).
//
// EVENT is ctrl-c, ctrl-break or close. Start this program with a console
// of its own (CREATE_NEW_CONSOLE): Ctrl+C goes to every process of the
// console through GenerateConsoleCtrlEvent. Wine 8 refuses Ctrl+Break there
// (ERROR_INVALID_HANDLE, for a process group and for the whole console
// alike), and its console's close button ends the processes without running
// their handlers, so those two go in as Windows delivers every console
// event: a thread the system starts in the process at kernel32's
// CtrlRoutine, with the event as its parameter.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/child_process.h"

namespace {

constexpr DWORD kNoExitCode = 0xFFFFFFFF;
constexpr DWORD kWaitMs = 30000;

bool Deliver(const std::string& event, HANDLE hProcess) {
    if (event == "ctrl-c") return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD dwEvent = event == "ctrl-break" ? CTRL_BREAK_EVENT : event == "close" ? CTRL_CLOSE_EVENT : 0xFFFF;
    if (dwEvent == 0xFFFF) return false;
    // Through void*: a FARPROC is not cast to another function type directly.
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CtrlRoutine")));
    if (routine == nullptr) return false;
    HANDLE hThread = CreateRemoteThread(hProcess, nullptr, 0, routine, reinterpret_cast<LPVOID>(ULONG_PTR{dwEvent}), 0,
                                        nullptr);
    if (hThread == nullptr) return false;
    CloseHandle(hThread);
    return true;
}

// This process stays: the Ctrl+C it sends reaches it too.
BOOL WINAPI KeepRunning(DWORD) { return TRUE; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: console_event ctrl-c|ctrl-break|close TEXT PROGRAM [ARG...]\n");
        return 64;
    }
    const std::string event = argv[1];
    const std::string text = argv[2];
    const std::string program = argv[3];
    std::string command = winetest::CommandLine(program, std::vector<std::string>(argv + 4, argv + argc));

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) return static_cast<int>(kNoExitCode);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    // Should this process be ended, the program goes with it.
    HANDLE hJob = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(hJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(errWrite);
    if (!started) {
        std::fprintf(stderr, "console_event: cannot start %s (error %lu)\n", program.c_str(), GetLastError());
        return static_cast<int>(kNoExitCode);
    }
    AssignProcessToJobObject(hJob, process.hProcess);
    SetConsoleCtrlHandler(KeepRunning, TRUE);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    // Everything the program writes is passed on; the event goes once TEXT
    // has come, which may be split across reads.
    std::string seen;
    bool sent = false;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(errRead, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        std::fwrite(buffer, 1, got, stderr);
        if (sent) continue;
        seen.append(buffer, got);
        if (seen.find(text) == std::string::npos) continue;
        sent = true;
        if (!Deliver(event, process.hProcess))
            std::fprintf(stderr, "console_event: %s not delivered (error %lu)\n", event.c_str(), GetLastError());
    }
    if (!sent) std::fprintf(stderr, "console_event: \"%s\" never came, nothing sent\n", text.c_str());
    CloseHandle(errRead);
    DWORD code = kNoExitCode;
    if (WaitForSingleObject(process.hProcess, kWaitMs) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, kNoExitCode);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(hJob);
    return static_cast<int>(code);
}
