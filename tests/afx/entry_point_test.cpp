// The entry point, run as a program: InitInstance, the loop when it
// succeeded, ExitInstance's code as the exit status; and one clear line
// with status 1 when no display can be opened.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>


namespace {

struct Result {
    int status = -1;
    std::string output;
};

Result RunProgram(const std::string& environment) {
    const std::string command = environment + " " AFX_ENTRY_PROGRAM " one two 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) result.output += chunk.data();
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(EntryPoint, RunsTheLoopAfterASuccessfulInitInstance) {
    const Result r = RunProgram("env FIELDBUS_DISPLAY=headless");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.output, "init\nhandled\nexit\n");
}

TEST(EntryPoint, AFailedInitInstanceSkipsTheLoop) {
    const Result r = RunProgram("env FIELDBUS_DISPLAY=headless AFX_ENTRY_MODE=fail");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "init\nexit\n");
}

TEST(EntryPoint, WithoutADisplayItSaysSoAndStops) {
    const Result r = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER FIELDBUS_DISPLAY=sdl");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "no display: DISPLAY is not set; set DISPLAY, or run under xvfb-run\n");
}

// InitApplication comes before the display: a program can answer from its
// command line (--help) where there is no desktop, with its own exit code.
TEST(EntryPoint, InitApplicationRunsFirstAndCanEndTheProgramWithoutADisplay) {
    const Result r = RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER FIELDBUS_DISPLAY=sdl "
                                "AFX_ENTRY_MODE=early");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "application one two\nexit\n");
}

}  // namespace
