// The main dialog's commands: Search Device and the page it brings, Read,
// Apply, the port list, the about box and the window's icons.
#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "platform/user/display_port.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

// Reads the captions from the tab control itself, left to right, so a test sees the tabs a user
// would. The vector's size is the tab count, and comparing the whole vector also catches a
// leftover or extra tab.
std::vector<std::string> TabTexts(Driver& d) {
    std::vector<std::string> texts;
    const auto count = static_cast<int>(d.Send(IDC_PAGE_TABS, TCM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        // Zeroed on each pass, so a caption never shows remains of the one before. cchTextMax
        // counts the terminator, which leaves room for 63 characters.
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        d.Send(IDC_PAGE_TABS, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

// Apply (IDOK) and Read are expected to be in the same state, given by the argument. Search Device
// and Exit must be enabled either way, so every call also checks that the user can search again or
// leave.
void ExpectReadAndApply(Driver& d, bool enabled) {
    EXPECT_EQ(d.Enabled(IDOK), enabled);
    EXPECT_EQ(d.Enabled(IDC_READ), enabled);
    EXPECT_TRUE(d.Enabled(IDC_SEARCH_DEVICE));
    EXPECT_TRUE(d.Enabled(IDCANCEL));
}

TEST_F(ConfiguratorTest, StartsWithTheInfoPageAndOnlySearchAndExitEnabled) {
    // Gives COM1 something to open. Without it the start raises an "Invalid Serial Port" box, and
    // the check for no boxes at the end would fail.
    Instrument(1);
    Script script;
    script.Do([](Driver& d) {
              EXPECT_EQ(d.Text(d.Active()), "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)");
              EXPECT_EQ(TabTexts(d), std::vector<std::string>{"INFO"});
              EXPECT_TRUE(d.Visible(IDC_INFO_TITLE));
              ExpectReadAndApply(d, false);
              std::vector<std::string> ports;
              // Entries are compared in list order, so a missing, extra or misplaced port fails
              // the test.
              for (int i = 0; i < d.Send(IDC_PORT, CB_GETCOUNT); ++i) {
                  char name[16] = {};
                  d.Send(IDC_PORT, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                  ports.emplace_back(name);
              }
              EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}));
          })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(BoxTexts(driver_).empty());
}

TEST_F(ConfiguratorTest, SearchFindingACardShowsItsPageAndReadsIt) {
    struct Case {
        const char* name;
        sim::InstrumentState state;
        const char* tab;
        int pageControl;
    };
    // The address is where the search has to find the instrument, while node is the setting its
    // page displays. They differ in both cases, so showing one in place of the other would be
    // noticed.
    const Case cases[] = {
        {"PROFIBUS at 255", {.address = 255, .kind = FIELDBUS_PROFIBUS, .node = 12}, "PROFIBUS",
         IDC_PROFIBUS_ADDRESS},
        {"DeviceNet at 127", {.address = 127, .kind = FIELDBUS_DEVICENET, .node = 12}, "DEVICENET",
         IDC_DEVICENET_ADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SimulatedInstrument& sim = Instrument(1, c.state);
        // Starts false, so the check after the run fails if the step that reads the cursor state
        // never ran. The script only queues its steps; they run inside RunMainDialog, and the
        // variables they capture by reference must live until then.
        bool waitCursorDuringBox = false;
        Script script;
        script.Click(IDC_SEARCH_DEVICE)
            .WaitForMessageBox()
            .Do([&](Driver&) { waitCursorDuringBox = user::WaitCursorOverride(); })
            .ExpectMessageBox("Upload Complete", MB_OK)
            .Do([&](Driver& d) {
                // The wait cursor has to last while the result box is open and be gone once the
                // box is closed, hence one reading in each state.
                EXPECT_FALSE(user::WaitCursorOverride());
                EXPECT_EQ(TabTexts(d), std::vector<std::string>{c.tab});
                EXPECT_TRUE(d.Visible(c.pageControl));
                EXPECT_FALSE(d.Visible(IDC_INFO_TITLE));
                // Both cases have node 12, so this is the value read from the instrument, not the
                // 255 or 127 it was found at.
                EXPECT_EQ(d.Text(c.pageControl), "12");
                ExpectReadAndApply(d, true);
            })
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_TRUE(waitCursorDuringBox);
        // One box exactly: the search reads the page as part of the same command, with no second
        // message for the read.
        EXPECT_EQ(BoxTexts(driver_), std::vector<std::string>{"Upload Complete"});
        EXPECT_EQ(dlg_->m_wFieldbusKind, c.state.kind);
        sim.server().Vanish();  // the next case's instrument takes COM1
        instruments_.clear();
    }
}

TEST_F(ConfiguratorTest, InstrumentWithoutASupportedCardGetsTheInfoPageAndFailsReadAndApply) {
    for (WORD kind : {WORD{0}, WORD{3}}) {
        SCOPED_TRACE(kind);
        Instrument(1, {.kind = kind});
        Script script;
        // One click brings two boxes, and their order matters: first the reason, then the failed
        // upload.
        script.Click(IDC_SEARCH_DEVICE)
            .ExpectMessageBox("Device does not support FieldBus feature.", MB_OK)
            .ExpectMessageBox("Upload Fail", MB_ICONERROR)
            .Do([](Driver& d) {
                EXPECT_EQ(TabTexts(d), std::vector<std::string>{"INFO"});
                EXPECT_TRUE(d.Visible(IDC_INFO_TITLE));
                // An instrument did answer, so both buttons are enabled even though it has no
                // usable card. That is what lets the script press Apply next and get "Download
                // Fail".
                ExpectReadAndApply(d, true);
            })
            .Click(IDOK)
            .ExpectMessageBox("Download Fail", MB_ICONERROR)
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        // The failed Apply must not have closed the dialog with IDOK; Exit ends it.
        EXPECT_EQ(run.result, IDCANCEL);
        instruments_.clear();
    }
}

// A failed search disables Read and Apply but keeps the page of the last
// successful one. Costs the search's real time-outs once.
TEST_F(ConfiguratorTest, SearchFindingNothingKeepsThePageAndDisablesReadAndApply) {
    testsupport::SimulatedInstrument& sim = Instrument(1);
    Script script;
    // The first search has to succeed so that there is a page to keep. The instrument is silenced
    // only after that, between the two clicks, within the same run.
    script.Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Do([&](Driver&) { sim.instrument().SetFault({sim::Fault::Silent}); })
        .Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("No device found", MB_OK)
        .Do([](Driver& d) {
            EXPECT_EQ(TabTexts(d), std::vector<std::string>{"PROFIBUS"});
            EXPECT_TRUE(d.Visible(IDC_PROFIBUS_ADDRESS));
            ExpectReadAndApply(d, false);
        })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

TEST_F(ConfiguratorTest, PortThatFailsToOpenIsReportedAndTheDialogStaysUsable) {
    // No instrument is set up, so COM1 cannot be opened. The box appears at start, before any
    // click, and has to be the first step of the script.
    Script script;
    script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR)
        .Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("No device found", MB_OK)
        .Do([](Driver& d) { ExpectReadAndApply(d, false); })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    // A port that failed to open is still the selected one, and Exit stores it.
    EXPECT_EQ(ReadSettings(), PortBytes(1));
}

TEST_F(ConfiguratorTest, PickingAnotherPortDisablesReadAndApplyAndKeepsThePage) {
    Instrument(1);
    // COM2 needs an instrument too, or picking it would raise "Invalid Serial Port" and break the
    // exact box list below.
    Instrument(2);
    Script script;
    script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("Upload Complete", MB_OK);
    // The argument is the number of entries to move down: 1 from COM1 reaches COM2.
    PickPortWithKeys(script, 1)
        .Do([](Driver& d) {
            EXPECT_EQ(d.Text(IDC_PORT), "COM2");
            ExpectReadAndApply(d, false);
            EXPECT_EQ(TabTexts(d), std::vector<std::string>{"PROFIBUS"});
            EXPECT_TRUE(d.Visible(IDC_PROFIBUS_ADDRESS));
        })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(BoxTexts(driver_) == std::vector<std::string>{"Upload Complete"});
    // The member holds the port number, not the list index: COM2 is entry 1 in the list but 2 here
    // and in the settings file.
    EXPECT_EQ(dlg_->m_nComPort, 2);
    EXPECT_EQ(ReadSettings(), PortBytes(2));
}

TEST_F(ConfiguratorTest, ApplyAndReadReportAndLeaveTheDialogOpen) {
    Instrument(1);
    Script script;
    script.Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Click(IDOK)
        .ExpectMessageBox("Download Complete", MB_OK)
        .Key(VK_RETURN)  // Enter presses Apply, the default button
        .ExpectMessageBox("Download Complete", MB_OK)
        .Click(IDC_READ)
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Do([](Driver& d) { EXPECT_NE(d.Window("VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)"), nullptr); })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    // IDOK was pressed twice, by click and by Enter, and neither press ended the dialog; the
    // result comes from Exit.
    EXPECT_EQ(run.result, IDCANCEL);
}

TEST_F(ConfiguratorTest, SystemMenuOpensTheAboutBoxAndKeepsItsOwnCommands) {
    Instrument(1);
    Script script;
    script.Key(VK_SPACE, display::kAlt)
        .ChooseMenuItem("About FieldBus...")
        .WaitForWindow("About FieldBus")
        .Do([](Driver& d) {
            // IDOK is also the id of Apply in the main dialog. The caption "OK" shows that the id
            // now reaches the about box, so the click that follows closes that box and applies
            // nothing.
            EXPECT_EQ(d.Text(d.Active()), "About FieldBus");
            EXPECT_EQ(d.Text(IDOK), "OK");
        })
        .Click(IDOK)
        .Do([](Driver& d) { EXPECT_EQ(d.Window("About FieldBus"), nullptr); })
        .Key(VK_SPACE, display::kAlt)
        .ChooseMenuItem("Close");
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    // Close from the system menu ends the dialog just as Exit does, including the write of the
    // settings file.
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(ReadSettings(), PortBytes(1));
}

TEST_F(ConfiguratorTest, WindowCarriesTheApplicationIconBigSmallAndWhenDragged) {
    Instrument(1);
    Script script;
    script.Do([this](Driver& d) {
              const auto* native = d.Display().Find(d.Active());
              // Inside a step, ASSERT leaves only the lambda; the script still goes on to click
              // Exit.
              ASSERT_NE(native, nullptr);
              // Checked first because the comparisons below would also pass if every handle were
              // null.
              EXPECT_NE(dlg_->m_hIcon, nullptr);
              EXPECT_EQ(native->bigIcon, dlg_->m_hIcon);
              EXPECT_EQ(native->smallIcon, dlg_->m_hIcon);
              EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(d.Active(), WM_QUERYDRAGICON, 0, 0)), dlg_->m_hIcon);
          })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

// Each of the four buttons shows a picture above its caption, enabled or not.
TEST_F(ConfiguratorTest, EveryCommandButtonCarriesItsIconAboveTheCaption) {
    // With no search made, Read and Apply are disabled while Search Device and Exit are enabled,
    // so one run covers both looks.
    Script script;
    script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR)
        .Do([](Driver& d) {
            for (int id : {IDOK, IDCANCEL, IDC_SEARCH_DEVICE, IDC_READ}) {
                SCOPED_TRACE(id);
                HWND button = d.Control(id);
                ASSERT_NE(button, nullptr);
                RECT rc{};
                GetClientRect(button, &rc);
                // Looks at a strip 32 pixels wide around the middle of the upper half, keeping 4
                // pixels off the top edge and the half-way line. For a client area of 80 x 60, x
                // runs from 24 to 55 and y from 4 to 25, which is 704 pixels.
                const int middle = rc.right / 2;
                int picture = 0;
                for (int y = 4; y < rc.bottom / 2 - 4; ++y)
                    for (int x = middle - 16; x < middle + 16; ++x)
                        if (d.Pixel(button, POINT{x, y}) != GetSysColor(COLOR_BTNFACE)) ++picture;
                // Asks for more than a few stray pixels, without tying the test to one particular
                // picture.
                EXPECT_GT(picture, 60);
            }
        })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

// Minimised, the dialog paints nothing but the application icon, centred.
TEST_F(ConfiguratorTest, MinimisedDialogPaintsTheIconCentred) {
    Instrument(1);
    Script script;
    // The script restores the dialog before clicking Exit, because a minimised window does not
    // show its buttons.
    script.Key(VK_SPACE, display::kAlt)
        .ChooseMenuItem("Minimize")
        .Do([this](Driver& d) {
            HWND dialog = dlg_->m_hWnd;
            ASSERT_TRUE(IsIconic(dialog));
            // Marks the whole client area for painting, since a paint with an empty update region
            // would draw nothing. The message is then sent, not posted, so the handler has
            // finished before the pixels are read.
            InvalidateRect(dialog, nullptr, TRUE);
            SendMessageA(dialog, WM_PAINT, 0, 0);
            RECT client{};
            GetClientRect(dialog, &client);
            // The added 1 rounds an odd remainder up: with a 32-pixel icon, a width of 160 gives
            // 129 / 2 = 64 and a width of 161 gives 130 / 2 = 65.
            const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
            const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
            // The icon's pixels differ from the dialog face somewhere inside its square,
            // and nothing of the controls shows outside it.
            int differing = 0;
            for (int dy = 0; dy < GetSystemMetrics(SM_CYICON); ++dy)
                for (int dx = 0; dx < GetSystemMetrics(SM_CXICON); ++dx)
                    if (d.Pixel(dialog, POINT{x + dx, y + dy}) != GetSysColor(COLOR_BTNFACE)) ++differing;
            // For a 32 x 32 icon this is about a tenth of the 1024 pixels counted, so transparent
            // parts of the icon do no harm.
            EXPECT_GT(differing, 100);
            // Two pixels left of the icon's square there must be plain dialog face, which fails if
            // the icon is drawn too far left or a control shows through there.
            EXPECT_EQ(d.Pixel(dialog, POINT{x - 2, y + 16}), GetSysColor(COLOR_BTNFACE));
        })
        .Do([](Driver& d) { ShowWindow(d.Active(), SW_RESTORE); })
        .Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

}  // namespace
}  // namespace apptest
