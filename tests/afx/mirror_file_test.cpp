// A four-byte settings file loaded through CFile and saved through
// CMirrorFile, over the shapes of files only Linux can set up: links, FIFOs,
// stale temporary names, modes, files and directories an ordinary user may
// not write, and a working directory that is gone (the shapes both systems
// share are in file_contract_test.cpp). Each step runs in a child process, as "nobody" where permissions
// decide, so that a step that blocks fails instead of hanging the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/afx/settings_file.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ChildProcess;
using testsupport::StepUser;
using settingsfile::Bytes;
using settingsfile::ReadAll;

// Puts a file, link, FIFO or directory under one name, lets a child process load and then save
// there, and inspects what is left. Each entry of kCases supplies the setup, the expected load
// result and the check; the fixture runs the step and compares the directory tree before and
// after. The child reports its loaded value through a pipe, so the parent can wait with a time
// limit. The name is relative, so the child must change into the test directory first. The
// concurrency test uses the same save function from several processes.
constexpr char kName[] = "fieldbus.dat";
// Differs from the values the setups write (2 to 5), so finding it in a file proves that the save
// took place.
constexpr int kSaved = 6;
// Exit statuses of a step that could not begin.
constexpr int kStepCannotDrop = 3;
// A step that ends with this status or the one above returns before it writes to the pipe, so the
// parent reports it as a step without an answer.
constexpr int kStepNoDirectory = 4;
// Far beyond any step's needs; only a step that blocks meets it.
constexpr int kBlockedStepMs = 30000;

std::optional<int> LoadPort() { return settingsfile::LoadPort(kName); }
void SavePort(int port) { settingsfile::SavePort(kName, port); }

void WriteFile(const fs::path& path, const std::string& bytes, mode_t mode = 0644) {
    settingsfile::WriteAll(path, bytes);
    chmod(path.c_str(), mode);
}

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    // lstat describes a link itself and not its target. On failure the structure stays zeroed, so
    // a missing file does not pass as a regular one.
    lstat(path.c_str(), &info);
    return info;
}

// Every name under root, relative to it.
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> names;
    // Links to directories are listed but not entered, which is the iterator's default.
    for (const auto& entry : fs::recursive_directory_iterator(root)) names.insert(entry.path().lexically_relative(root));
    return names;
}

// Declared ahead because the callbacks in Case take the fixture by reference, while the fixture
// needs Case as its parameter type.
class MirrorFileTest;

// An aggregate filled in by position. Entries may stop after check, and the last three members
// then take their defaults.
struct Case {
    const char* name;
    // Builds the working directory; runs as the test's own user.
    std::function<void(MirrorFileTest&)> setup;
    // Whether the step runs as an unprivileged user.
    bool unprivileged;
    // What the load must return; no value means that the program treats the file as absent.
    std::optional<int> loaded;
    // What the save must have left, beyond the common checks.
    std::function<void(MirrorFileTest&)> check;
    // The one name the step may add to the tree.
    const char* created = nullptr;
    // Needs root to set up (another user's file); skipped otherwise.
    bool needsRoot = false;
    // The step's working directory is removed before it loads.
    bool workDirRemoved = false;
};

// Test names and failure messages show the case by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MirrorFileTest : public ::testing::TestWithParam<Case> {
public:
    fs::path Dir() const { return dir_; }
    fs::path Path(const char* name = kName) const { return dir_ / name; }
    // The file belongs to the user the step runs as.
    void GiveToStepUser(const fs::path& path) const {
        // Does nothing when there is no other user to switch to. lchown changes a link itself
        // rather than the file behind it.
        if (user_ && lchown(path.c_str(), user_->uid, user_->gid) != 0) ADD_FAILURE() << "chown " << path;
    }
    // The state of the named file after setup and before the step. The checks compare inode, mode
    // and owner with it.
    struct stat before_ {};

protected:
    void SetUp() override {
        char pattern[] = "/tmp/afx_mirror_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // mkdtemp makes the directory for its owner alone; the step may run as another user and
        // has to create files in it.
        chmod(dir_.c_str(), 0777);
        user_ = testsupport::UnprivilegedUser(noUserReason_);
    }
    void TearDown() override {
        // A case may have taken write permission from the directory, and a failed step ends the
        // test before it is given back; without it the entries could not be removed.
        chmod(dir_.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Runs the case's step in a child: load, then save kSaved. What it
    // loaded, or a failure.
    testing::AssertionResult RunStep(const Case& c, std::optional<int>& loaded) {
        int channel[2];
        if (pipe(channel) != 0) return testing::AssertionFailure() << "no pipe";
        const fs::path work = c.workDirRemoved ? dir_ / "gone" : dir_;
        ChildProcess child([&]() {
            // Each side closes the end it does not use.
            close(channel[0]);
            // Privileges go first, so that entering the directory, loading and saving all happen
            // with the rights of the step's user.
            if (c.unprivileged && !testsupport::BecomeUser(*user_)) return kStepCannotDrop;
            if (chdir(work.c_str()) != 0) return kStepNoDirectory;
            // Removes the directory the process stands in, so relative names no longer lead
            // anywhere.
            if (c.workDirRemoved && rmdir(work.c_str()) != 0) return kStepNoDirectory;
            const std::optional<int> port = LoadPort();
            SavePort(kSaved);
            // An optional cannot be sent through a pipe, so a flag goes first and the value
            // second; the value is 0 when the flag is 0.
            const int message[2] = {port.has_value(), port.value_or(0)};
            return write(channel[1], message, sizeof message) == sizeof message ? 0 : 1;
        });
        // With the parent's copy of the write end closed, a child that dies without answering ends
        // the pipe, and poll returns at once instead of using up the whole time limit.
        close(channel[1]);
        pollfd ready{channel[0], POLLIN, 0};
        int message[2] = {};
        // poll also reports 1 when the pipe was merely closed; read then returns 0, which is not
        // the size of a message and counts as no answer.
        const bool answered = poll(&ready, 1, kBlockedStepMs) == 1 && read(channel[0], message, sizeof message) == sizeof message;
        close(channel[0]);
        // Without an answer, a child that is still running is stuck; one that has ended is
        // described by its exit status instead.
        if (!answered && child.Running()) return testing::AssertionFailure() << "the step blocked";
        if (!answered) return testing::AssertionFailure() << "the step ended with " << child.Wait() << " and no answer";
        const int status = child.Wait();
        if (status != 0) return testing::AssertionFailure() << "the step exited with " << status;
        loaded = message[0] ? std::optional<int>(message[1]) : std::nullopt;
        return testing::AssertionSuccess();
    }

    fs::path dir_;
    std::optional<StepUser> user_;
    std::string noUserReason_;
};

TEST_P(MirrorFileTest, LoadsWhatIsThereAndSavesWithoutLosingAnything) {
    const Case& c = GetParam();
    if (c.unprivileged && !user_) GTEST_SKIP() << noUserReason_;
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "only root can make a file that another user owns";
    if (c.workDirRemoved) fs::create_directory(dir_ / "gone");
    c.setup(*this);
    // Taken after the setup, which makes the file, and before the step, which may replace it.
    before_ = StatOf(Path());
    const std::set<std::string> treeBefore = Tree(dir_);

    std::optional<int> loaded;
    ASSERT_TRUE(RunStep(c, loaded));
    EXPECT_EQ(loaded, c.loaded);

    chmod(dir_.c_str(), 0777);
    std::set<std::string> added;
    const std::set<std::string> treeAfter = Tree(dir_);
    // Keeps the names found only in the later tree. Both inputs must be sorted, which std::set
    // guarantees.
    std::set_difference(treeAfter.begin(), treeAfter.end(), treeBefore.begin(), treeBefore.end(),
                        std::inserter(added, added.end()));
    EXPECT_EQ(added, c.created ? std::set<std::string>{c.created} : std::set<std::string>{})
        << "only the file itself may be new; nothing temporary may stay";
    c.check(*this);
}

void NoSetup(MirrorFileTest&) {}

// The save went to the file named, which is a regular file of four bytes.
void SavedInto(MirrorFileTest& t, const char* name) {
    // StatOf does not follow links, so cases with a link have to pass the name of the target.
    EXPECT_TRUE(S_ISREG(StatOf(t.Path(name)).st_mode));
    EXPECT_EQ(ReadAll(t.Path(name)), Bytes(kSaved));
}

// Saved in place: the same file (inode), four bytes.
void SavedInPlace(MirrorFileTest& t) {
    SavedInto(t, kName);
    // Writing a new file and renaming it over the old one would give another inode, so an equal
    // number means the existing file was rewritten.
    EXPECT_EQ(StatOf(t.Path()).st_ino, t.before_.st_ino);
}

// The same file with the same mode and the bytes it had.
void Untouched(MirrorFileTest& t, const std::string& bytes) {
    const struct stat now = StatOf(t.Path());
    EXPECT_EQ(now.st_ino, t.before_.st_ino);
    EXPECT_EQ(now.st_mode, t.before_.st_mode);
    // Comes after the mode was compared, since it changes the mode; a file of mode 0000 could not
    // be read by an ordinary user without it.
    chmod(t.Path().c_str(), 0600);
    EXPECT_EQ(ReadAll(t.Path()), bytes);
}

const Case kCases[] = {
    {"FileOfMode0600KeepsItsMode", [](MirrorFileTest& t) { WriteFile(t.Path(), Bytes(3), 0600); }, false, 3,
     [](MirrorFileTest& t) {
         SavedInto(t, kName);
         EXPECT_EQ(StatOf(t.Path()).st_mode & 07777, 0600u);
     }},
    {"SymbolicLinkIsFollowedAndStays",
     [](MirrorFileTest& t) {
         fs::create_directory(t.Path("store"));
         WriteFile(t.Path("store/real.dat"), Bytes(5));
         fs::create_symlink("store/real.dat", t.Path());
     },
     false, 5,
     [](MirrorFileTest& t) {
         EXPECT_EQ(fs::read_symlink(t.Path()), "store/real.dat");
         SavedInto(t, "store/real.dat");
     }},
    {"ChainOfLinksEndsAtTheFileTheyName",
     [](MirrorFileTest& t) {
         fs::create_directory(t.Path("store"));
         WriteFile(t.Path("store/real.dat"), Bytes(5));
         fs::create_symlink("real.dat", t.Path("store/middle.dat"));
         fs::create_symlink(t.Path("store/middle.dat"), t.Path());
     },
     false, 5,
     [](MirrorFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(t.Path()));
         EXPECT_TRUE(fs::is_symlink(t.Path("store/middle.dat")));
         SavedInto(t, "store/real.dat");
     }},
    {"DanglingLinkGetsItsTargetMade",
     [](MirrorFileTest& t) {
         fs::create_directory(t.Path("store"));
         fs::create_symlink("store/new.dat", t.Path());
     },
     false, std::nullopt,
     [](MirrorFileTest& t) {
         EXPECT_TRUE(fs::is_symlink(t.Path()));
         SavedInto(t, "store/new.dat");
     },
     "store/new.dat"},
    {"FifoCountsAsAbsentAndStays", [](MirrorFileTest& t) { mkfifo(t.Path().c_str(), 0666); }, false, std::nullopt,
     [](MirrorFileTest& t) { EXPECT_TRUE(S_ISFIFO(StatOf(t.Path()).st_mode)); }},
    {"LinkToFifoCountsAsAbsentAndStays",
     [](MirrorFileTest& t) {
         mkfifo(t.Path("pipe").c_str(), 0666);
         fs::create_symlink("pipe", t.Path());
     },
     false, std::nullopt, [](MirrorFileTest& t) { EXPECT_TRUE(S_ISFIFO(StatOf(t.Path("pipe")).st_mode)); }},
    {"StaleTemporaryLinkIsNeitherFollowedNorRemoved",
     [](MirrorFileTest& t) {
         WriteFile(t.Path(), Bytes(2));
         WriteFile(t.Path("victim.txt"), "keep me");
         fs::create_symlink("victim.txt", t.Path("fieldbus.dat.tmp"));
         mkfifo(t.Path("fieldbus.dat.tmp2").c_str(), 0666);
     },
     false, 2,
     [](MirrorFileTest& t) {
         SavedInto(t, kName);
         EXPECT_EQ(ReadAll(t.Path("victim.txt")), "keep me");
         EXPECT_TRUE(fs::is_symlink(t.Path("fieldbus.dat.tmp")));
         EXPECT_TRUE(S_ISFIFO(StatOf(t.Path("fieldbus.dat.tmp2")).st_mode));
     }},
    {"WritableFileInAnUnwritableDirectoryIsWrittenInPlace",
     [](MirrorFileTest& t) {
         WriteFile(t.Path(), Bytes(2) + "\xAA", 0644);
         t.GiveToStepUser(t.Path());
         chmod(t.Dir().c_str(), 0555);
     },
     true, 2, SavedInPlace},
    {"ReadOnlyFileIsLeftAsItIs", [](MirrorFileTest& t) { WriteFile(t.Path(), Bytes(2), 0444); }, true, 2,
     [](MirrorFileTest& t) { Untouched(t, Bytes(2)); }},
    {"UnreadableFileCountsAsAbsentAndIsLeftAsItIs", [](MirrorFileTest& t) { WriteFile(t.Path(), Bytes(4), 0000); },
     true, std::nullopt, [](MirrorFileTest& t) { Untouched(t, Bytes(4)); }},
    {"AnotherUsersWritableFileKeepsItsOwner", [](MirrorFileTest& t) { WriteFile(t.Path(), Bytes(2), 0666); }, true,
     2,
     [](MirrorFileTest& t) {
         SavedInPlace(t);
         EXPECT_EQ(StatOf(t.Path()).st_uid, t.before_.st_uid);
     },
     nullptr, true},
    {"NoFileInAnUnwritableDirectoryMakesNothing", [](MirrorFileTest& t) { chmod(t.Dir().c_str(), 0555); }, true,
     std::nullopt, [](MirrorFileTest& t) { EXPECT_FALSE(fs::exists(t.Path())); }},
    {"RemovedWorkingDirectoryLoadsNothingAndSavesNothing", NoSetup, false, std::nullopt,
     [](MirrorFileTest& t) { EXPECT_FALSE(fs::exists(t.Dir() / "gone")); }, nullptr, false, true},
};

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, MirrorFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Several processes save distinct values many times while this one reads
// the file as fast as it can: every read meets a whole four-byte file
// holding a value that was written, the last save of some writer is what
// stays, and no temporary file outlives the writers.
TEST(MirrorFileConcurrencyTest, AReaderOnlyEverSeesAWholeWrittenValue) {
    constexpr int kWriters = 4;
    const char* rounds = std::getenv("FIELDBUS_CONCURRENT_SAVES");
    const int saves = rounds ? std::atoi(rounds) : 300;
    // Gives each writer its own range: writer 0 in round 5 saves 100005 and writer 3 in round 299
    // saves 400299. The ranges stay apart while there are at most 100000 rounds.
    auto value = [](int writer, int round) { return (writer + 1) * 100000 + round; };

    char pattern[] = "/tmp/afx_mirror_race_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    WriteFile(dir / kName, Bytes(0));
    // The starting value belongs to the set because the reader may look before the first save is
    // done.
    std::set<std::string> written{Bytes(0)};
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int round = 0; round < saves; ++round) written.insert(Bytes(value(writer, round)));
    }

    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        // writer is captured by value, so each process keeps its own number; the rest is captured
        // by reference.
        writers.push_back(std::make_unique<ChildProcess>([&, writer]() {
            if (chdir(dir.c_str()) != 0) return 1;
            for (int round = 0; round < saves; ++round) SavePort(value(writer, round));
            return 0;
        }));
    }
    long reads = 0;
    long wrong = 0;
    std::string firstWrong;
    auto anyRunning = [&writers]() {
        return std::any_of(writers.begin(), writers.end(), [](auto& w) { return w->Running(); });
    };
    while (anyRunning()) {
        // Opens the name anew each time, so a file that has been renamed into place is seen by the
        // next read.
        const int fd = open((dir / kName).c_str(), O_RDONLY);
        // Larger than the four bytes expected, so a file that is too long is noticed as well.
        char bytes[16];
        const ssize_t got = fd < 0 ? -1 : read(fd, bytes, sizeof bytes);
        if (fd >= 0) close(fd);
        ++reads;
        // The text for a missing file is not in the written set, so a moment without the file
        // counts as wrong, just as an empty or partial one does.
        const std::string seen = got < 0 ? "<no file>" : std::string(bytes, static_cast<std::size_t>(got));
        if (!written.count(seen)) {
            // Only the first wrong content is kept, for the failure message; the others are
            // counted.
            if (wrong++ == 0) firstWrong = seen;
        }
    }
    for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads; the first saw " << firstWrong.size() << " bytes";

    std::set<std::string> lastSaves;
    // Whichever save came last overall was also the last of its own writer, so the file must hold
    // one of these four values; with 300 rounds they run from 100299 to 400299.
    for (int writer = 0; writer < kWriters; ++writer) lastSaves.insert(Bytes(value(writer, saves - 1)));
    EXPECT_TRUE(lastSaves.count(ReadAll(dir / kName)));
    EXPECT_EQ(Tree(dir), std::set<std::string>{kName});
    std::printf("%d writers x %d saves, %ld reads while they ran, %ld wrong\n", kWriters, saves, reads, wrong);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
