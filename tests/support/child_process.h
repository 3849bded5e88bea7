// Forked children for tests that need a second process or another user. A
// child is reaped on every path: Wait() collects it, and one still running
// when its object goes (a failed assertion, a blocked child) is killed and
// reaped then.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace testsupport {

class ChildProcess {
public:
    // body runs in the child; what it returns is the child's exit status.
    explicit ChildProcess(const std::function<int()>& body) : pid_(fork()) {
        if (pid_ == 0) _exit(body());
    }
    ~ChildProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit status; -1 when the child was killed by a signal or never ran.
    int Wait() {
        if (pid_ > 0) Reap(0);
        return exitStatus_;
    }
    // Whether it is still running; a child that ended is reaped here.
    bool Running() { return pid_ > 0 && !Reap(WNOHANG); }

private:
    bool Reap(int options) {
        int status = 0;
        const pid_t reaped = waitpid(pid_, &status, options);
        if (reaped == 0) return false;
        exitStatus_ = reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return true;
    }

    pid_t pid_;
    int exitStatus_ = -1;
};

// The user a permission-dependent step runs as: "nobody" under root, which
// ignores permissions, otherwise the user running the tests. nullopt, with
// the reason, when root finds no "nobody".
struct StepUser {
    uid_t uid;
    gid_t gid;
};
inline std::optional<StepUser> UnprivilegedUser(std::string& reason) {
    if (geteuid() != 0) return StepUser{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        reason = "running as root and there is no user \"nobody\" to drop to";
        return std::nullopt;
    }
    return StepUser{nobody->pw_uid, nobody->pw_gid};
}

// In a child: becomes that user for good (real, effective and saved ids,
// no supplementary groups). False when the switch failed.
inline bool BecomeUser(const StepUser& user) {
    if (geteuid() == user.uid) return true;
    return setgroups(0, nullptr) == 0 && setresgid(user.gid, user.gid, user.gid) == 0 &&
           setresuid(user.uid, user.uid, user.uid) == 0;
}

}  // namespace testsupport
