// fieldbus-sim as a program: its first line, its options, and a real exchange.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sim/crc.h"
#include "sim/pty_server.h"
#include "tests/support/pty_pair.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the test's
// own environment.
extern char** environ;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs the simulator as a child process with its standard output on a pipe and its error output
// discarded. The child is stopped and reaped at the latest by the destructor, so a test that
// leaves early through a failed assertion leaves no process behind.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args) {
        // The program's path goes in before any pointer is taken, because inserting moves the
        // strings and would leave argv pointing at old places.
        args.insert(args.begin(), FIELDBUS_SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Once the parent's copy of the write end is closed, a child that exits gives end of file,
        // and FirstLine returns at once instead of waiting for its timeout.
        close(out[1]);
        stdout_ = out[0];
    }
    ~SimProcess() {
        Stop();
        if (stdout_ >= 0) close(stdout_);
    }
    // Reads one byte at a time so that nothing after the newline is taken from the pipe. The wait
    // is up to five seconds for each byte; on timeout or end of file it returns what has come so
    // far, possibly nothing.
    std::string FirstLine() {
        std::string line;
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, 5000) > 0 && read(stdout_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // The exit status after SIGTERM (or after it ended by itself).
    int Stop() {
        // After the child has been reaped the stored status is returned, so the destructor may
        // call this again. It also keeps -1 away from kill, where it would mean every process the
        // user may signal.
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // Death by a signal is reported as in a shell: an unhandled SIGTERM, number 15, gives 143.
        // A result of 0 from Stop therefore shows that the program caught the signal and ended in
        // order.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    // Sends no signal, so it suits only a program that is expected to end by itself; one that kept
    // running would block the test here.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    int status_ = -1;
};

// Sends one request, given without its CRC, and collects up to the expected number of bytes. A
// short or empty result stands for a timeout or a failed open, so callers compare the size or the
// whole reply.
Bytes Exchange(const std::string& path, Bytes request, std::size_t expected) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios tio{};
    tcgetattr(fd, &tio);
    // Without raw mode the terminal would hold input back until a newline, echo it and translate
    // some bytes, which would spoil a binary frame.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    sim::AppendCrc(request);
    Bytes reply(expected);
    std::size_t got = 0;
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        pollfd p{fd, POLLIN, 0};
        // A reply may arrive in several pieces, so reading goes on until all bytes are there or a
        // second passes without any.
        while (got < expected && poll(&p, 1, 1000) > 0) {
            ssize_t n = read(fd, reply.data() + got, expected - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
    reply.resize(got);
    return reply;
}

TEST(SimProgram, FirstLineIsTheDeviceAndItAnswersThere) {
    SimProcess sim({"--address", "63", "--kind", "2", "--node", "17"});
    std::string path = sim.FirstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    Bytes reply = Exchange(path, {0x3F, 0x03, 0x30, 0x11, 0x00, 0x01}, 7);
    // Node 17 comes back low byte first, as 17, 0.
    Bytes expected{0x3F, 0x03, 0x02, 17, 0x00};
    sim::AppendCrc(expected);
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(sim.Stop(), 0);
}

// A pseudo-terminal moves bytes at once; paced, the 8-byte request and the
// 29-byte reply take their character times and the turnaround lies between.
// Only the lower bound is the line's: a busy machine may add to it.
TEST(SimProgram, PacedTheReplyTakesTheLinesTime) {
    SimProcess sim({"--pace"});
    const std::string path = sim.FirstLine();
    const Bytes request{0xFF, 0x03, 0x30, 0x10, 0x00, 0x0C};
    const auto start = std::chrono::steady_clock::now();
    Bytes reply = Exchange(path, request, 29);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(reply.size(), 29u);
    EXPECT_TRUE(sim::HasValidCrc(reply.data(), reply.size()));
    EXPECT_GE(took, (8 + 29) * sim::kCharacterTime + std::chrono::milliseconds(2));
    EXPECT_EQ(sim.Stop(), 0);
}

// Every byte each way, the frames answered and those that were not.
TEST(SimLine, TallyCountsWhatTheLineCarried) {
    sim::ServerOptions options;
    options.state.address = 63;
    sim::PtyServer server(options);
    ASSERT_EQ(Exchange(server.Path(), {0x3F, 0x03, 0x30, 0x11, 0x00, 0x01}, 7).size(), 7u);
    EXPECT_TRUE(Exchange(server.Path(), {0x05, 0x03, 0x30, 0x11, 0x00, 0x01}, 7).empty());
    const sim::LineTally tally = server.Tally();
    EXPECT_EQ(tally.bytes_received, 16u);
    EXPECT_EQ(tally.bytes_sent, 7u);
    EXPECT_EQ(tally.frames_answered, 1);
    ASSERT_EQ(tally.frames_unanswered.size(), 1u);
    EXPECT_EQ(tally.frames_unanswered[0][0], 0x05);
}

TEST(SimProgram, LinkFollowsThePseudoTerminalAndGoesWithTheProgram) {
    // The process id keeps test runs going on at the same time from using the same link.
    std::string link = ::testing::TempDir() + "fieldbus-sim-link-" + std::to_string(getpid());
    SimProcess sim({"--link", link, "--fault", "bad-crc", "--fault-count", "1"});
    ASSERT_EQ(sim.FirstLine(), link);
    char target[256] = {};
    // readlink writes no terminating zero; the zeroed buffer with one byte held back supplies it.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target).rfind("/dev/pts/", 0), 0u);
    // With a fault count of 1 the first reply is spoilt and the second is good, although the
    // device is opened anew for each.
    Bytes first = Exchange(link, {0xFF, 0x03, 0x30, 0x13, 0x00, 0x01}, 7);
    Bytes second = Exchange(link, {0xFF, 0x03, 0x30, 0x13, 0x00, 0x01}, 7);
    ASSERT_EQ(first.size(), 7u);
    EXPECT_FALSE(sim::HasValidCrc(first.data(), first.size()));
    EXPECT_TRUE(sim::HasValidCrc(second.data(), second.size()));
    EXPECT_EQ(sim.Stop(), 0);
    struct stat st;
    // lstat looks at the link itself; stat would also fail for a link left behind whose terminal
    // is gone.
    EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link is removed on exit";
}

TEST(SimProgram, RefusesBadOptionsWithUsage) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--address", "0"},
                                          {"--address", "256"},
                                          {"--fault", "sometimes"},
                                          {"--firmware", "ABCDEFGHIJKLMNOPQRSTU"},
                                          {"--node"},
                                          {"--pace", "--device", "/dev/null"},
                                          {"--bogus", "1"}}) {
        SimProcess sim(args);
        EXPECT_EQ(sim.Wait(), 2) << args[0];
    }
}

TEST(SimProgram, ServesAnExistingDevice) {
    // The test keeps the master end and plays the other side of the line, while the program opens
    // the slave end by its path.
    testsupport::PtyPair line;
    ASSERT_TRUE(line.ok());
    SimProcess sim({"--device", line.slave_path(), "--address", "200", "--table", "6"});
    // Waiting for this line also makes sure the program has started before the request is written.
    ASSERT_EQ(sim.FirstLine(), line.slave_path());
    Bytes request{200, 0x03, 0x30, 0x13, 0x00, 0x01};
    sim::AppendCrc(request);
    // Six bytes of request and two of CRC.
    ASSERT_EQ(write(line.master(), request.data(), request.size()), 8);
    Bytes reply(7);
    std::size_t got = 0;
    pollfd p{line.master(), POLLIN, 0};
    while (got < reply.size() && poll(&p, 1, 2000) > 0) {
        ssize_t n = read(line.master(), reply.data() + got, reply.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    Bytes expected{200, 0x03, 0x02, 6, 0};
    sim::AppendCrc(expected);
    EXPECT_EQ(reply, expected);
    EXPECT_EQ(sim.Stop(), 0);
}

TEST(SimProgram, MissingDeviceIsAClearFailure) {
    SimProcess sim({"--device", "/dev/does-not-exist"});
    EXPECT_EQ(sim.Wait(), 1);
}

}  // namespace
