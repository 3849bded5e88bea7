// fieldbus.dat in every awkward state a disk can leave it: the dialog
// starts without a crash, opens the port the file holds (COM1 when it holds
// none), and a save that cannot go through leaves the last good file whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/app_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using display::Driver;
using display::Script;

class SettingsFileTest : public ConfiguratorTest {
protected:
    std::string SettingsPath() const { return dir_ + "/" + kSettingsFileName; }
    // Runs the main dialog with no instrument anywhere: the port opened at
    // start is refused, the list shows which one it was; optionally one step
    // down the list, then Exit (which saves).
    display::Outcome StartPickAndExit(const std::string& expectedPort, bool pickNext) {
        Script script;
        script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR).Do([expectedPort](Driver& d) {
            EXPECT_EQ(d.Text(IDC_PORT), expectedPort);
        });
        if (pickNext) PickPortWithKeys(script, 1).ExpectMessageBox("Invalid Serial Port", MB_ICONERROR);
        script.Click(IDCANCEL);
        return RunMainDialog(script);
    }
    // Nothing but fieldbus.dat and what a test put there: no temporary file
    // of a save stays behind.
    bool NoTemporaryLeft() const {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().rfind(std::string(kSettingsFileName) + ".", 0) == 0) return false;
        }
        return true;
    }
};

TEST_F(SettingsFileTest, ADirectoryInItsPlaceCountsAsNoFileAndStays) {
    fs::create_directory(SettingsPath());
    display::Outcome run = StartPickAndExit("COM1", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(fs::is_directory(SettingsPath()));
    EXPECT_TRUE(NoTemporaryLeft());
}

TEST_F(SettingsFileTest, AnEmptyFileCountsAsAbsentAndExitWritesFourBytes) {
    WriteSettings({});
    display::Outcome run = StartPickAndExit("COM1", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), PortBytes(2));
}

// Two gigabytes, sparse: only the first four bytes are read, and the save
// replaces the whole file with four.
TEST_F(SettingsFileTest, AHugeFileGivesItsFirstFourBytesAndIsReplacedByFour) {
    WriteSettings(PortBytes(3));
    fs::resize_file(SettingsPath(), std::uintmax_t{2} << 30);
    display::Outcome run = StartPickAndExit("COM3", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), PortBytes(4));
}

// A link is followed both ways: the file it names holds the choice, and
// the link stays a link.
TEST_F(SettingsFileTest, ASymbolicLinkIsFollowedAndStays) {
    const std::string target = dir_ + "/elsewhere.dat";
    std::ofstream(target, std::ios::binary).write("\x05\x00\x00\x00", 4);
    fs::create_symlink(target, SettingsPath());
    display::Outcome run = StartPickAndExit("COM5", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(fs::is_symlink(SettingsPath()));
    std::ifstream in(target, std::ios::binary);
    std::string held((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(held, std::string("\x06\x00\x00\x00", 4));
    EXPECT_TRUE(NoTemporaryLeft());
}

TEST_F(SettingsFileTest, ADanglingSymbolicLinkCountsAsNoFileAndGetsItsTargetMade) {
    fs::create_symlink(dir_ + "/gone.dat", SettingsPath());
    display::Outcome run = StartPickAndExit("COM1", false);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(fs::is_symlink(SettingsPath()));
    EXPECT_EQ(ReadSettings(), PortBytes(1));
}

// A FIFO would hold the open until someone writes to it: the window would
// never appear, or the exit would never end.
TEST_F(SettingsFileTest, AFifoInItsPlaceCountsAsNoFileAndStays) {
    ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0666), 0);
    display::Outcome run = StartPickAndExit("COM1", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDCANCEL);
    struct stat info {};
    ASSERT_EQ(lstat(SettingsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_TRUE(NoTemporaryLeft());
}

// The folder the tool was started in is deleted while it runs: Exit still
// ends the dialog, without a message, and nothing is made anywhere.
TEST_F(SettingsFileTest, AWorkingDirectoryRemovedWhileRunningStillExitsCleanly) {
    Script script;
    script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR).Do([this](Driver&) { fs::remove_all(dir_); });
    PickPortWithKeys(script, 1).ExpectMessageBox("Invalid Serial Port", MB_ICONERROR).Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(BoxTexts(driver_), (std::vector<std::string>{"Invalid Serial Port", "Invalid Serial Port"}));
    EXPECT_FALSE(fs::exists(dir_));
}

// Permissions bind only an unprivileged user: these runs take place in a
// child process as "nobody" when the suite runs as root.
TEST_F(SettingsFileTest, AnUnreadableFileCountsAsAbsentAndIsLeftAsItWas) {
    if (const std::string missing = UnprivilegedUserMissing(); !missing.empty()) GTEST_SKIP() << missing;
    WriteSettings(PortBytes(4));
    chmod(SettingsPath().c_str(), 0000);
    chmod(dir_.c_str(), 0777);
    ASSERT_TRUE(RunUnprivileged([this] {
        display::Outcome run = StartPickAndExit("COM1", true);
        EXPECT_TRUE(run.ok) << run.failure;
    }));
    chmod(SettingsPath().c_str(), 0600);
    EXPECT_EQ(ReadSettings(), PortBytes(4));
    EXPECT_TRUE(NoTemporaryLeft());
}

// An administrator's shared folder: the user may write the file but make
// nothing beside it. The choice is written into the file itself.
TEST_F(SettingsFileTest, AWritableFileInAnUnwritableDirectoryGetsTheChoice) {
    if (const std::string missing = UnprivilegedUserMissing(); !missing.empty()) GTEST_SKIP() << missing;
    WriteSettings(PortBytes(2));
    chmod(SettingsPath().c_str(), 0666);
    chmod(dir_.c_str(), 0555);
    const bool stepped = RunUnprivileged([this] {
        display::Outcome run = StartPickAndExit("COM2", true);
        EXPECT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(BoxTexts(driver_), (std::vector<std::string>{"Invalid Serial Port", "Invalid Serial Port"}));
    });
    chmod(dir_.c_str(), 0700);
    ASSERT_TRUE(stepped);
    EXPECT_EQ(ReadSettings(), PortBytes(3));
    EXPECT_TRUE(NoTemporaryLeft());
}

}  // namespace
}  // namespace apptest
