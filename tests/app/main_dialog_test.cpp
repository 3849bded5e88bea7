// The main dialog on the stand-in alone: a port that fails to open, the
// about box, the window's icons and its minimised look. Its commands and
// messages are in the behaviour suite (tests/behaviour), which runs on both
// systems.
#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "platform/user/display_port.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

// Apply (IDOK) and Read are expected to be in the same state, given by the argument. Search Device
// and Exit must be enabled either way, so every call also checks that the user can search again or
// leave.
void ExpectReadAndApply(Driver& d, bool enabled) {
    EXPECT_EQ(d.Enabled(IDOK), enabled);
    EXPECT_EQ(d.Enabled(IDC_READ), enabled);
    EXPECT_TRUE(d.Enabled(IDC_SEARCH_DEVICE));
    EXPECT_TRUE(d.Enabled(IDCANCEL));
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
