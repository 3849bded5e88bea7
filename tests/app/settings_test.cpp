// fieldbus.dat: which port the dialog opens at start and what every way of
// closing it leaves in the file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/app_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

constexpr int kSearchSucceeds = 1;
constexpr int kSearchFails = 0;

// Search Device on the port opened at start: whether an instrument answers
// there tells which port was opened.
Script& SearchAndExpect(Script& script, int outcome) {
    script.Click(IDC_SEARCH_DEVICE);
    if (outcome == kSearchSucceeds) {
        script.ExpectMessageBox("Upload Complete", MB_OK);
    } else {
        script.ExpectMessageBox("No device found", MB_OK);
    }
    return script;
}

TEST_F(ConfiguratorTest, FirstStartOpensCom1AndExitWritesItsFourBytes) {
    Instrument(1);
    Script script;
    script.Do([](Driver& d) { EXPECT_EQ(d.Text(IDC_PORT), "COM1"); });
    SearchAndExpect(script, kSearchSucceeds).Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(ReadSettings(), PortBytes(1));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"fieldbus.dat"}) << "nothing temporary may stay";
}

// The stored port decides what is opened at start and what is written back:
// one in the list is selected, one beyond COM6 gets an entry of its own and
// is selected, and fewer than four bytes hold no port at all.
TEST_F(ConfiguratorTest, StoredPortIsOpenedAtStartAndWrittenBackOnExit) {
    struct Case {
        const char* name;
        std::vector<unsigned char> stored;
        int opened;
        const char* shown;
    };
    const Case cases[] = {
        {"in the list", PortBytes(3), 3, "COM3"},
        {"beyond COM6", PortBytes(9), 9, "COM9"},
        {"short file", {0x03, 0x00, 0x00}, 1, "COM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.stored);
        Instrument(c.opened);
        Script script;
        script.Do([&c](Driver& d) { EXPECT_EQ(d.Text(IDC_PORT), c.shown); });
        SearchAndExpect(script, kSearchSucceeds).Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(ReadSettings(), PortBytes(c.opened));
    }
}

// No port opened and nothing said at start; a search fails at once.
TEST_F(ConfiguratorTest, StoredPortOfZeroOrLessOpensNothing) {
    Instrument(1);  // would answer if COM1 were opened by mistake
    for (int stored : {0, -1}) {
        SCOPED_TRACE(stored);
        WriteSettings(PortBytes(stored));
        Script script;
        SearchAndExpect(script, kSearchFails).Key(VK_ESCAPE);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(BoxTexts(driver_), std::vector<std::string>{"No device found"});
        EXPECT_EQ(ReadSettings(), PortBytes(stored));
    }
}

TEST_F(ConfiguratorTest, BytesAfterTheFourthAreIgnoredAndNotWrittenBack) {
    std::vector<unsigned char> bytes = PortBytes(2);
    bytes.insert(bytes.end(), {0xAA, 0xBB});
    WriteSettings(bytes);
    Script script;
    script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR)
        .Do([](Driver& d) { EXPECT_EQ(d.Text(IDC_PORT), "COM2"); })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), PortBytes(2));
}

TEST_F(ConfiguratorTest, EscapeAndTheCloseBoxAlsoWriteTheFile) {
    Instrument(1);
    Instrument(2);
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Esc");
        std::filesystem::remove(dir_ + "/fieldbus.dat");
        Script script;
        // Picking COM2 makes the file's content the user's choice, not the start value.
        PickPortWithKeys(script, 1);
        if (closeBox) {
            script.Close();
        } else {
            script.Key(VK_ESCAPE);
        }
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_TRUE(BoxTexts(driver_).empty());
        EXPECT_EQ(ReadSettings(), PortBytes(2));
    }
}

// A save that cannot be made (a file the user may only read, run as an
// unprivileged user since root ignores that) leaves the old file as it
// was, and says nothing.
TEST_F(ConfiguratorTest, FailedSaveKeepsTheOldFileWhole) {
    if (const std::string missing = UnprivilegedUserMissing(); !missing.empty()) GTEST_SKIP() << missing;
    WriteSettings(PortBytes(5));
    chmod((dir_ + "/fieldbus.dat").c_str(), 0444);
    chmod(dir_.c_str(), 0777);
    ASSERT_TRUE(RunUnprivileged([this] {
        Script script;
        script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR);
        PickPortWithKeys(script, 1)  // COM6: the file would now say 6
            .ExpectMessageBox("Invalid Serial Port", MB_ICONERROR)
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        EXPECT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_EQ(BoxTexts(driver_), (std::vector<std::string>{"Invalid Serial Port", "Invalid Serial Port"}));
    }));
    EXPECT_EQ(ReadSettings(), PortBytes(5));
}

}  // namespace
}  // namespace apptest
