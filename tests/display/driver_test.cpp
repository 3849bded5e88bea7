// The test driver end to end on a small dialog, and the ways a run fails
// without hanging.
#include <gtest/gtest.h>

#include "platform/display/driver.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/display/test_dialog.h"

namespace {

using display::Driver;
using display::Script;
using display_test::DialogRecord;
using display_test::RunSmallDialog;

class DriverTest : public ::testing::Test {
protected:
    Driver driver;
    DialogRecord record;

    // The dialog runs as the body of Driver::Run, so the steps are carried out while its modal
    // loop is turning, and the value it ends with becomes Outcome::result.
    display::Outcome RunDialog(const Script& script) {
        return driver.Run(script, [this] { return RunSmallDialog(record); });
    }
};

TEST_F(DriverTest, ClickingButtonsByIdEndsTheDialogWithTheirId) {
    for (int id : {IDOK, IDCANCEL}) {
        display::Outcome run = RunDialog(Script().Click(id));
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, id);
    }
}

TEST_F(DriverTest, TypedTextReachesTheFocusedEdit) {
    Script script;
    // The click comes first because typed characters go to whichever control has the focus.
    script.Click(display_test::kEdit)
        .Type("COM 7")
        .Do([](Driver& d) { EXPECT_EQ(d.Text(display_test::kEdit), "COM 7"); })
        .Key(VK_RETURN);
    display::Outcome run = RunDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDOK);  // Enter pressed the default button
    EXPECT_EQ(record.editTextAtOk, "COM 7");
}

TEST_F(DriverTest, AnswersTheMessageBoxAButtonOpens) {
    Script script;
    // The click opens a box with a modal loop of its own inside the dialog's, and the following
    // step has to run there. It compares text and style, then answers IDNO, which lets the dialog
    // go on to the last click.
    script.Click(display_test::kAsk)
        .ExpectMessageBox(display_test::kAskText, MB_YESNO | MB_ICONQUESTION, IDNO)
        .Click(IDCANCEL);
    display::Outcome run = RunDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(record.answer, IDNO);
    // Read after the run: a closed box stays in the driver's log together with the answer it got.
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].caption, "Small");
    EXPECT_EQ(driver.MessageBoxes()[0].result, IDNO);
}

TEST_F(DriverTest, ReadsPixelsAndSavesPngOfTheDialog) {
    std::string path = ::testing::TempDir() + "small_dialog.png";
    // A file left by an earlier run would let the checks below pass without SavePng having written
    // anything.
    std::remove(path.c_str());
    Script script;
    script.Do([&](Driver& d) {
              HWND dialog = d.Active();
              // A failed ASSERT returns from this lambda only, not from the test.
              ASSERT_NE(dialog, nullptr);
              EXPECT_EQ(d.Text(dialog), "Small");
              // The dialog's face, between the controls.
              EXPECT_EQ(d.Pixel(dialog, POINT{2, 2}), GetSysColor(COLOR_BTNFACE));
              // One pixel left of the client area there is no colour to read, and the answer is
              // CLR_INVALID, as with GDI's GetPixel.
              EXPECT_EQ(d.Pixel(dialog, POINT{-1, 2}), CLR_INVALID);
          })
        .SavePng(path)
        .Click(IDOK);
    display::Outcome run = RunDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    FILE* png = std::fopen(path.c_str(), "rb");
    ASSERT_NE(png, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, png), 8u);
    std::fclose(png);
    // A PNG file starts with a non-text byte followed by the letters PNG, so the P is at index 1.
    EXPECT_EQ(signature[1], 'P');
}

// Each broken script must come back with a failure naming its step, with
// the dialog's loop unwound, instead of hanging the test.
struct BrokenScript {
    const char* name;
    Script script;
    // Looked up as a substring, so the failure may say more around it.
    const char* failureContains;
};

class BrokenScriptTest : public DriverTest, public ::testing::WithParamInterface<int> {};

// In the wrong box case 0x24 is MB_YESNO (0x4) with MB_ICONQUESTION (0x20), and MB_OK is 0. In
// "body ends first" the first click on IDOK closes the dialog, so the second never gets its turn;
// control 1 in the message is IDOK.
std::vector<BrokenScript> BrokenScripts() {
    return {
        {"missing control", Script().Click(4242), "no control with id 4242"},
        {"wait in vain", Script().WaitForMessageBox(300), "step 1 of 1 (wait for a message box): nothing after 300 ms"},
        {"script ends early", Script().Type("x"), "all 1 steps have run but active window 'Small' (#32770) is still open"},
        {"wrong message box",
         Script().Click(display_test::kAsk).ExpectMessageBox("Something else", MB_OK),
         "shows 'Proceed with the change?' with style 0x24, expected 'Something else' with style 0x0"},
        {"body ends first", Script().Click(IDOK).Click(IDOK), "before step 2 (click control 1) ran"},
        {"menu item missing", Script().Key(VK_SPACE, display::kAlt).ChooseMenuItem("Fly"),
         "the menu has no item 'Fly'; it has 'Restore', 'Move', 'Size', 'Minimize', 'Maximize', 'Close'"},
    };
}

TEST_P(BrokenScriptTest, FailsWithTheStepAndUnwinds) {
    BrokenScript broken = BrokenScripts()[static_cast<std::size_t>(GetParam())];
    display::Outcome run = RunDialog(broken.script);
    EXPECT_FALSE(run.ok) << broken.name;
    EXPECT_NE(run.failure.find(broken.failureContains), std::string::npos) << broken.name << ": " << run.failure;
    // Nothing of the failed run is left behind for the next one.
    EXPECT_TRUE(user::OpenMessageBoxes().empty());
    // The same driver has to be usable again at once, so an ordinary run follows each broken one.
    display::Outcome next = RunDialog(Script().Click(IDCANCEL));
    EXPECT_TRUE(next.ok) << broken.name << ": " << next.failure;
}

// These are indexes into BrokenScripts(), which has six entries. The upper bound is exclusive and
// has to grow with the list, or a new entry is not run.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenScriptTest, ::testing::Range(0, 6));

// Global because the timer callback is a plain function pointer, and a lambda converts to one only
// without captures.
int g_ticks = 0;

TEST_F(DriverTest, PauseLetsTimersFire) {
    // Set back so that a repeated run in the same process counts from zero.
    g_ticks = 0;
    Script script;
    script.Do([](Driver& d) { SetTimer(d.Active(), 7, 100, [](HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }); })
        .Pause(1000)
        .Do([](Driver& d) { KillTimer(d.Active(), 7); })
        .Click(IDCANCEL);
    display::Outcome run = RunDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    // A 100 ms timer over 1000 ms gives 10 ticks, with one more or less allowed for timing at
    // either end of the pause.
    EXPECT_GE(g_ticks, 9);
    EXPECT_LE(g_ticks, 11);
}

TEST_F(DriverTest, RunsScriptsOnModelessWindows) {
    user::DialogTemplate tmpl = display_test::SmallDialog();
    // DialogBox shows its dialog by itself, but a modeless dialog stays hidden unless its template
    // has WS_VISIBLE.
    tmpl.style |= WS_VISIBLE;
    HWND dialog = CreateDialogIndirectParamA(nullptr, &tmpl, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    Script script;
    script.Click(display_test::kEdit).Type("42").Do([](Driver& d) { EXPECT_EQ(d.Text(display_test::kEdit), "42"); });
    // No body is passed, as the window already exists. Here the script may end with the dialog
    // still open, which in a run with a modal body is a failure.
    display::Outcome run = driver.Run(script);
    EXPECT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.stepsRun, 3);
    DestroyWindow(dialog);
}

}  // namespace
