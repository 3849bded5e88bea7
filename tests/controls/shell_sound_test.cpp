// The opener is replaced by a script that records its arguments, so the
// tests see exactly what would reach xdg-open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/user/shell.h"
#include "platform/user/sound.h"

namespace {

namespace fs = std::filesystem;

// ShellExecuteA reports through a fake HINSTANCE: values above 32 mean success, the rest are error
// codes.
INT_PTR Code(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

// Points the shell layer at a script in a fresh temporary directory for each test. The script
// overwrites its record on each start, so Recorded shows only the latest opener, and it waits for
// running openers before reading.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into its argument, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/fb-shell-XXXXXX";
        dir_ = mkdtemp(pattern);
        record_ = dir_ / "record";
        fs::path script = dir_ / "opener";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete and no longer open for writing when it is started. The brackets round each
        // argument make empty ones and outer spaces visible.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$PWD\" \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '"
                              << record_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        shell::SetOpenerForTesting(script.string());
    }
    void TearDown() override {
        // The script may still be writing its record, so it must finish before its directory is
        // removed.
        shell::WaitForOpenersForTesting();
        shell::SetOpenerForTesting("");
        fs::remove_all(dir_);
    }
    // Working directory, argument count, then each argument in brackets.
    std::vector<std::string> Recorded() {
        shell::WaitForOpenersForTesting();
        std::ifstream in(record_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    fs::path record_;
};

TEST_F(ShellTest, TargetReachesTheOpenerAsOneArgumentWhateverItHolds) {
    const char* targets[] = {"https://example.org/a b?c=1&d=2", "x; touch pwned", "$(touch pwned)",
                             "`id` \"quoted\" 'single'", "mailto:someone@example.org"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        // Without this, a case whose opener never ran could pass on the previous case's record.
        fs::remove(record_);
        EXPECT_GT(Code(ShellExecuteA(nullptr, "open", target, nullptr, nullptr, 1)), 32);
        std::vector<std::string> lines = Recorded();
        // Three lines are the working directory, the count and a single argument; a target split
        // at its spaces would give more.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "1");
        EXPECT_EQ(lines[2], std::string("[") + target + "]");
    }
    // Had a shell interpreted a target, touch would have left this file in the opener's working
    // directory, which is the test's own when no directory is passed.
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(ShellTest, NullVerbIsTheDefaultActionAndDirectoryIsTheWorkingDirectory) {
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "report.txt", nullptr, dir_.c_str(), 1)), 32);
    std::vector<std::string> lines = Recorded();
    ASSERT_EQ(lines.size(), 3u);
    // canonical resolves symbolic links in the temporary path, so that it can match the resolved
    // directory the script reports.
    EXPECT_EQ(fs::path(lines[0]), fs::canonical(dir_));
    EXPECT_EQ(lines[2], "[report.txt]");
}

TEST_F(ShellTest, RefusesWhatTheOpenerCannotDoSafely) {
    struct Case {
        LPCSTR verb;
        LPCSTR file;
        LPCSTR parameters;
        int code;
    };
    // An unsupported verb, or any parameters, gives SE_ERR_NOASSOC. A file that starts with a dash
    // would be read by the opener as an option, so it is refused as not found, as are empty and
    // null names.
    const Case cases[] = {
        {"print", "a.txt", nullptr, SE_ERR_NOASSOC},
        {"open", "a.txt", "--extra", SE_ERR_NOASSOC},
        {"open", "--help", nullptr, SE_ERR_FNF},
        {"open", "", nullptr, SE_ERR_FNF},
        {"open", nullptr, nullptr, SE_ERR_FNF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        EXPECT_EQ(Code(ShellExecuteA(nullptr, c.verb, c.file, c.parameters, nullptr, 1)), c.code);
    }
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "a.txt", nullptr, "/no/such/dir", 1)),
              SE_ERR_PNF);
    // The record file is created only when the script runs, so an empty result shows that none of
    // these calls started it.
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ShellTest, MissingOpenerIsNoAssociation) {
    shell::SetOpenerForTesting((dir_ / "no-such-opener").string());
    // The failed start must be known before ShellExecuteA returns, since its return value is the
    // only report.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "a.txt", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
}

TEST_F(ShellTest, ExtendedFormTakesAnySizeAndReportsThroughInstApp) {
    SHELLEXECUTEINFOA info{};
    // Deliberately not sizeof(info): the call has to succeed whatever size is given.
    info.cbSize = 60;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = "/tmp/some file";
    info.nShow = 3;
    EXPECT_TRUE(ShellExecuteExA(&info));
    EXPECT_GT(Code(info.hInstApp), 32);
    EXPECT_EQ(info.hProcess, nullptr);
    std::vector<std::string> lines = Recorded();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "[/tmp/some file]");

    // The same structure is used again, so hInstApp still holds the success value and the failing
    // call must overwrite it.
    info.lpVerb = "edit";
    EXPECT_FALSE(ShellExecuteExA(&info));
    EXPECT_EQ(Code(info.hInstApp), SE_ERR_NOASSOC);
}

TEST(SoundTest, PlayingFailsAndIsRecordedStoppingSucceeds) {
    // The request record is shared by the whole process, so it is cleared before counting.
    sound::ResetPlayRequestsForTesting();
    EXPECT_FALSE(PlaySoundA("C:\\ding.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCEA(7), nullptr, SND_RESOURCE));
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    // Only the two attempts to play are counted; the null sound, which means stop, is not.
    EXPECT_EQ(sound::PlayRequestCountForTesting(), 2);
    // MAKEINTRESOURCEA(7) is a number stored in a pointer and must not be read as a string, so it
    // is recorded as "#7".
    EXPECT_EQ(sound::LastPlayRequestForTesting().sound, "#7");
    EXPECT_EQ(sound::LastPlayRequestForTesting().flags, SND_RESOURCE);
}

}  // namespace
