// One run of fieldbus-ctl (or a script around it) as a child process: its exit code and everything
// it printed. The child inherits this process's environment, so the
// FIELDBUS_COMn a fixture set leads it to the fixture's line.
#pragma once

#include <string>
#include <vector>

namespace ctltest {

struct CtlRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Where the child's standard output goes: a pipe read into CtlRun::out, a
// device that is always full, or nowhere (the descriptor closed).
enum class Stdout { Pipe, Full, Closed };

// Any program, argv[0] a path; RunCtl runs fieldbus-ctl with these arguments.
CtlRun RunProcess(std::vector<std::string> argv, Stdout stdout_to = Stdout::Pipe);
CtlRun RunCtl(const std::vector<std::string>& args, Stdout stdout_to = Stdout::Pipe);

// fieldbus-sim as a program of its own, serving until the object goes (it is
// ended and reaped then, on every path out of a test).
class SimProgram {
public:
    explicit SimProgram(std::vector<std::string> args);
    ~SimProgram();
    SimProgram(const SimProgram&) = delete;
    SimProgram& operator=(const SimProgram&) = delete;

    // The device it serves, its first line; empty when it did not start.
    const std::string& device() const { return device_; }

private:
    int pid_ = -1;
    std::string device_;
};

}  // namespace ctltest
