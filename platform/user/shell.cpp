/*
 * Starts an external program on a given file and reports the outcome as a ShellExecute code.
 * ShellExecuteA turns down what it does not support, then Spawn launches the program and hands its
 * process id to a detached thread running Reap. The program name and the number of openers still
 * running are shared by these threads and guarded by one mutex. The last opener to end wakes
 * anyone waiting for the count to reach zero.
 */
#include "platform/user/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace {

struct OpenerState {
    std::mutex mutex;
    std::condition_variable ended;
    std::string program;
    int running = 0;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

HINSTANCE Code(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code));
}

bool IsOpenVerb(LPCSTR verb) {
    return verb == nullptr || *verb == '\0' || std::strcmp(verb, "open") == 0;
}

// Each opener is waited for on a thread of its own, so none is left behind
// as a zombie and the user-interface thread never blocks on it.
void Reap(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait without the child having ended, so only that error is
    // retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    --state.running;
    state.ended.notify_all();
}

int Spawn(const char* file, LPCSTR directory) {
    OpenerState& state = State();
    std::string program;
    {
        std::lock_guard lock(state.mutex);
        // Copied under the lock, so the name can be changed while the spawn itself runs unlocked.
        program = state.program.empty() ? "xdg-open" : state.program;
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return SE_ERR_OOM;
    if (directory != nullptr && *directory != '\0') {
        posix_spawn_file_actions_addchdir_np(&actions, directory);
    }
    char* argv[] = {program.data(), const_cast<char*>(file), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT) return SE_ERR_NOASSOC;
    if (error == EACCES) return SE_ERR_ACCESSDENIED;
    if (error != 0) return SE_ERR_OOM;
    {
        std::lock_guard lock(state.mutex);
        // Counted before the thread starts; otherwise Reap could lower the count first and a
        // waiter would see a wrong number.
        ++state.running;
    }
    std::thread(Reap, pid).detach();
    // Any value above 32 reads as success, which is the test ShellExecuteExA makes.
    return 42;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT) {
    if (file == nullptr || *file == '\0') return Code(SE_ERR_FNF);
    if (!IsOpenVerb(verb)) return Code(SE_ERR_NOASSOC);
    if (parameters != nullptr && *parameters != '\0') return Code(SE_ERR_NOASSOC);
    // xdg-open reads a leading dash as one of its own options.
    if (*file == '-') return Code(SE_ERR_FNF);
    struct stat info {};
    // Checked up front so that a bad directory gets its own code and is not mixed up with a
    // missing opener.
    if (directory != nullptr && *directory != '\0' &&
        (stat(directory, &info) != 0 || !S_ISDIR(info.st_mode))) {
        return Code(SE_ERR_PNF);
    }
    return Code(Spawn(file, directory));
}

BOOL ShellExecuteExA(LPSHELLEXECUTEINFOA info) {
    if (info == nullptr) return FALSE;
    info->hProcess = nullptr;
    info->hInstApp = ShellExecuteA(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters,
                                   info->lpDirectory, info->nShow);
    return reinterpret_cast<INT_PTR>(info->hInstApp) > 32 ? TRUE : FALSE;
}

namespace shell {

void SetOpenerForTesting(const std::string& program) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.program = program;
}

void WaitForOpenersForTesting() {
    OpenerState& state = State();
    std::unique_lock lock(state.mutex);
    state.ended.wait(lock, [&] { return state.running == 0; });
}

}  // namespace shell
