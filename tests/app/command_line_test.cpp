// The command line: the table parser on its own (switches, values given
// both ways, every kind of mistake), and the real program answering
// --help and --version without a display and refusing what it does not know.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/command_line.h"
#include "app/configurator_options.h"

namespace {

struct Options {
    bool help = false;
    std::string trace;
    int count = 0;
};

std::string SetCount(Options& options, const std::string& value) {
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return "not a number: " + value;
    options.count = std::stoi(value);
    return {};
}

const CommandLineOption<Options> kOptions[] = {
    {"--help", nullptr, "show this help and exit", &Options::help},
    {"--trace", "FILE", "trace the line to FILE", &Options::trace},
    {"--count", "N", "how many\n-n is not an option here", CommandLineSetter<Options>(SetCount)},
};

TEST(CommandLine, ParsesSwitchesAndValuesGivenEitherWay) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        std::string trace;
        int count;
    } cases[] = {
        {{}, false, "", 0},
        {{"--help"}, true, "", 0},
        {{"--trace", "line.log"}, false, "line.log", 0},
        {{"--trace=line.log", "--help"}, true, "line.log", 0},
        {{"--trace", "--help"}, false, "--help", 0},  // a value may look like an option
        {{"--trace="}, false, "", 0},
        {{"--count=7", "--trace", "-"}, false, "-", 7},
        {{"--count", "0012"}, false, "", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Options options;
        EXPECT_EQ(ParseCommandLine<Options>(kOptions, c.args, options), "");
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.trace, c.trace);
        EXPECT_EQ(options.count, c.count);
    }
}

TEST(CommandLine, SaysWhatIsWrongInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--hel"}, "unknown option '--hel'"},
        {{"COM1"}, "unexpected argument 'COM1'"},
        {{"--trace"}, "option '--trace' needs FILE"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--help", "--nope"}, "unknown option '--nope'"},
        {{"--count", "x"}, "option '--count': not a number: x"},
        {{"--trace", "a", "--trace=b"}, "option '--trace' is given twice"},
        {{"--help", "--help"}, "option '--help' is given twice"},
        {{"--count=1", "--count", "1"}, "option '--count' is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Options options;
        EXPECT_EQ(ParseCommandLine<Options>(kOptions, c.args, options), c.error);
    }
}

TEST(CommandLine, OperandsAreCollectedInOrderAndDoubleDashEndsTheOptions) {
    Options options;
    std::vector<std::string> operands;
    EXPECT_EQ(ParseCommandLine<Options>(kOptions, {"set", "--help", "a=1", "-", "--", "--trace", "-x"}, options, &operands),
              "");
    EXPECT_TRUE(options.help);
    EXPECT_EQ(options.trace, "");
    EXPECT_EQ(operands, (std::vector<std::string>{"set", "a=1", "-", "--trace", "-x"}));
}

const CommandLineEntry kCodes[] = {{"0", "done"}, {"64", "usage error\n.more"}};
const CommandLineSection kSections[] = {{"Exit codes", "A paragraph.", kCodes}};
const CommandLineProgram<Options> kProgram = {"prog", "[OPTION]... COMMAND", "does things", "Does things.", kOptions,
                                              kSections};

TEST(CommandLine, UsageAndManualPageComeFromTheSameTable) {
    EXPECT_EQ(CommandLineUsage(kProgram),
              "usage: prog [OPTION]... COMMAND\nDoes things.\n\nOptions:\n"
              "  --help        show this help and exit\n"
              "  --trace FILE  trace the line to FILE\n"
              "  --count N     how many\n"
              "                -n is not an option here\n"
              "\nExit codes:\nA paragraph.\n"
              "  0   done\n"
              "  64  usage error\n"
              "      .more\n");
    // Dashes as minus signs, and no continuation line read as a request.
    EXPECT_EQ(CommandLineManPage(kProgram, "1.0"),
              ".TH PROG 1 \"\" \"prog 1.0\" \"User Commands\"\n"
              ".SH NAME\nprog \\- does things\n"
              ".SH SYNOPSIS\n.B prog\n[OPTION]... COMMAND\n"
              ".SH DESCRIPTION\n.PP\nDoes things.\n"
              ".SH OPTIONS\n"
              ".TP\n.B \\-\\-help\nshow this help and exit\n"
              ".TP\n.B \\-\\-trace FILE\ntrace the line to FILE\n"
              ".TP\n.B \\-\\-count N\nhow many\n\\-n is not an option here\n"
              ".SH EXIT CODES\n.PP\nA paragraph.\n"
              ".TP\n.B 0\ndone\n"
              ".TP\n.B 64\nusage error\n\\&.more\n");
}

struct ProgramRun {
    // Stays -1 when the program could not be started or did not exit normally, so it matches no
    // expected status.
    int status = -1;
    std::string out;
    std::string err;
};

// The program with args and no desktop to open.
ProgramRun RunProgram(const std::string& args) {
    // A file of its own: the suite runs these tests in parallel.
    std::string errFile = testing::TempDir() + "configurator-stderr-XXXXXX";
    const int fd = mkstemp(errFile.data());
    if (fd < 0) return {};
    // mkstemp has created the file and filled in its name; the shell opens it again by that name,
    // so the descriptor is not needed.
    close(fd);
    // The shell splits args into words, so one string can hold several arguments, but a path with
    // a space in it would break apart. Standard error goes to the file because popen captures
    // standard output only.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY FIELDBUS_DISPLAY=sdl " CONFIGURATOR_PROGRAM " " + args + " 2>" + errFile;
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) run.out += chunk.data();
    // pclose waits for the program to end, so the error file is complete when it is read below.
    // Its value is a wait status, from which the exit code still has to be taken.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    std::remove(errFile.c_str());
    return run;
}

TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutADisplay) {
    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, ConfiguratorUsage());
    EXPECT_EQ(help.err, "");
    // The comparison above would also hold if the usage text itself lacked an option, so two lines
    // are checked by their wording.
    EXPECT_NE(help.out.find("  --version     show the version and exit\n"), std::string::npos);
    EXPECT_NE(help.out.find("  --trace FILE  trace the serial line to FILE"), std::string::npos);

    const ProgramRun version = RunProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("fieldbus-configurator ") + kProgramVersion + "\n");
    EXPECT_EQ(version.err, "");
}

// Status 2 sets a refused command line apart from a missing display, which ends with 1.
TEST(ProgramCommandLine, AnUnknownOptionGetsTheUsageOnStandardErrorAndStatus2) {
    const ProgramRun run = RunProgram("--frobnicate");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "fieldbus-configurator: unknown option '--frobnicate'\n" + ConfiguratorUsage());
}

TEST(ProgramCommandLine, TraceStartsBeforeTheDisplayIsOpened) {
    const std::string trace = testing::TempDir() + "configurator-trace-" + std::to_string(getpid()) + ".txt";
    // A leftover file is removed first, so finding one afterwards proves that this run made it.
    std::remove(trace.c_str());
    const ProgramRun run = RunProgram("--trace " + trace);
    EXPECT_EQ(run.status, 1) << "accepted, then no display";
    EXPECT_TRUE(std::ifstream(trace).good()) << "the trace file is made as the program starts";
    std::remove(trace.c_str());
}

// With no arguments the program gets past the parser and fails on opening the display, so the
// message has no usage text after it.
TEST(ProgramCommandLine, WithoutOptionsAndWithoutADisplayItNamesWhatItTried) {
    const ProgramRun run = RunProgram("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "no display: DISPLAY is not set; set DISPLAY, or run under xvfb-run\n");
}

// A FIFO nobody reads would hang the program before its window; the
// environment's file is not touched when --trace names another.
TEST(ProgramCommandLine, ATraceTargetThatWouldBlockIsRefusedAndTheEnvironmentsFileKept) {
    const std::string base = testing::TempDir() + "configurator-targets-" + std::to_string(getpid());
    const std::string fifo = base + ".fifo";
    const std::string notes = base + ".txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(notes) << "keep me\n";
    setenv("FIELDBUS_TRACE", notes.c_str(), 1);
    const ProgramRun run = RunProgram("--trace " + fifo);
    unsetenv("FIELDBUS_TRACE");
    EXPECT_EQ(run.status, 1) << "accepted, then no display";
    EXPECT_EQ(run.err.rfind("cannot write the line trace to " + fifo + ": nothing reads it\n", 0), 0u) << run.err;
    std::ifstream kept(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me\n");
    std::remove(fifo.c_str());
    std::remove(notes.c_str());
}

}  // namespace
