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
    bool NoTemporaryLeft() const { return !fs::exists(SettingsPath() + ".tmp"); }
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

// The link is read through; the save renames a new file over the link, so
// the file it pointed at keeps what it held.
TEST_F(SettingsFileTest, ASymbolicLinkIsReadThroughAndReplacedNotWrittenThrough) {
    const std::string target = dir_ + "/elsewhere.dat";
    std::ofstream(target, std::ios::binary).write("\x05\x00\x00\x00", 4);
    fs::create_symlink(target, SettingsPath());
    display::Outcome run = StartPickAndExit("COM5", true);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_FALSE(fs::is_symlink(SettingsPath()));
    EXPECT_EQ(ReadSettings(), PortBytes(6));
    std::ifstream in(target, std::ios::binary);
    std::string held((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(held, std::string("\x05\x00\x00\x00", 4));
}

TEST_F(SettingsFileTest, ADanglingSymbolicLinkCountsAsNoFile) {
    fs::create_symlink(dir_ + "/gone.dat", SettingsPath());
    display::Outcome run = StartPickAndExit("COM1", false);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), PortBytes(1));
}

// Permissions bind only an unprivileged user: a run as root takes on the
// identity of "nobody" while the dialog runs.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (geteuid() == 0) dropped_ = seteuid(65534) == 0;
    }
    ~AsUnprivilegedUser() {
        if (dropped_ && seteuid(0) != 0) std::abort();
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool dropped_ = false;
};

TEST_F(SettingsFileTest, AnUnreadableFileCountsAsAbsentAndIsLeftAsItWas) {
    WriteSettings(PortBytes(4));
    chmod(SettingsPath().c_str(), 0000);
    chmod(dir_.c_str(), 0777);
    display::Outcome run;
    {
        AsUnprivilegedUser user;
        run = StartPickAndExit("COM1", true);
    }
    ASSERT_TRUE(run.ok) << run.failure;
    chmod(SettingsPath().c_str(), 0600);
    EXPECT_EQ(ReadSettings(), PortBytes(4));
    EXPECT_TRUE(NoTemporaryLeft());
}

TEST_F(SettingsFileTest, InAnUnwritableDirectoryTheFileIsReadAndKeptWhenTheSaveFails) {
    WriteSettings(PortBytes(2));
    chmod(SettingsPath().c_str(), 0644);
    chmod(dir_.c_str(), 0555);
    display::Outcome run;
    {
        AsUnprivilegedUser user;
        run = StartPickAndExit("COM2", true);
    }
    chmod(dir_.c_str(), 0700);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), PortBytes(2));
    EXPECT_TRUE(NoTemporaryLeft());
}

}  // namespace
}  // namespace apptest
