// The main dialog's commands: Search Device and the page it brings, Read,
// Apply, the port list, and the messages each shows.
#include <cstdlib>

#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/behaviour/behaviour_fixture.h"
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/user/display_port.h"
#endif

namespace behaviour {
namespace {

using testui::Driver;
using testui::Script;

std::vector<std::string> TabTexts(Driver& d) {
    std::vector<std::string> texts;
    const auto count = static_cast<int>(d.Send(IDC_PAGE_TABS, TCM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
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

void ExpectReadAndApply(Driver& d, bool enabled) {
    EXPECT_EQ(d.Enabled(IDOK), enabled);
    EXPECT_EQ(d.Enabled(IDC_READ), enabled);
    EXPECT_TRUE(d.Enabled(IDC_SEARCH_DEVICE));
    EXPECT_TRUE(d.Enabled(IDCANCEL));
}

// Whether the program shows the wait cursor now.
bool WaitCursorShown() {
#ifdef _WIN32
    return GetCursor() == LoadCursorA(nullptr, IDC_WAIT);
#else
    return user::WaitCursorOverride();
#endif
}

// Focuses the port list and moves its selection down by steps with the
// arrow key, as a user picks a port (each step is a CBN_SELCHANGE).
Script& PickPortWithKeys(Script& script, int steps) {
    script.Click(IDC_PORT);
    for (int i = 0; i < steps; ++i) script.Key(VK_DOWN);
    return script;
}


TEST_F(BehaviourTest, StartsWithTheInfoPageAndOnlySearchAndExitEnabled) {
    Instrument(1);
    Script script;
    script.Do([](Driver& d) {
              EXPECT_EQ(d.Text(d.Active()), "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)");
              EXPECT_EQ(TabTexts(d), std::vector<std::string>{"INFO"});
              EXPECT_TRUE(d.Visible(IDC_INFO_TITLE));
              ExpectReadAndApply(d, false);
              std::vector<std::string> ports;
              for (int i = 0; i < d.Send(IDC_PORT, CB_GETCOUNT); ++i) {
                  char name[16] = {};
                  d.Send(IDC_PORT, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
                  ports.emplace_back(name);
              }
              // COM1 to COM6 always; after them any other port the system has.
              ASSERT_GE(ports.size(), 6u);
              EXPECT_EQ(std::vector<std::string>(ports.begin(), ports.begin() + 6),
                        (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}));
              for (std::size_t i = 6; i < ports.size(); ++i)
                  EXPECT_TRUE(ports[i].rfind("COM", 0) == 0 && std::atoi(ports[i].c_str() + 3) > 6) << ports[i];
          })
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(BoxTexts(driver_).empty()) << ::testing::PrintToString(BoxTexts(driver_));
}


TEST_F(BehaviourTest, SearchFindingACardShowsItsPageAndReadsIt) {
    struct Case {
        const char* name;
        sim::InstrumentState state;
        const char* tab;
        int pageControl;
    };
    const Case cases[] = {
        {"PROFIBUS at 255", {.address = 255, .kind = FIELDBUS_PROFIBUS, .node = 12}, "PROFIBUS",
         IDC_PROFIBUS_ADDRESS},
        {"DeviceNet at 127", {.address = 127, .kind = FIELDBUS_DEVICENET, .node = 12}, "DEVICENET",
         IDC_DEVICENET_ADDRESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument(1, c.state);
        bool waitCursorDuringBox = false;
        Script script;
        script.Click(IDC_SEARCH_DEVICE)
            .WaitForMessageBox()
            .Do([&](Driver&) { waitCursorDuringBox = WaitCursorShown(); })
            .ExpectMessageBox("Upload Complete", MB_OK)
            .Do([&](Driver& d) {
                EXPECT_FALSE(WaitCursorShown());
                EXPECT_EQ(TabTexts(d), std::vector<std::string>{c.tab});
                EXPECT_TRUE(d.Visible(c.pageControl));
                EXPECT_FALSE(d.Visible(IDC_INFO_TITLE));
                EXPECT_EQ(d.Text(c.pageControl), "12");
                ExpectReadAndApply(d, true);
            })
            .Click(IDCANCEL);
        testui::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_TRUE(waitCursorDuringBox);
        EXPECT_EQ(BoxTexts(driver_), std::vector<std::string>{"Upload Complete"});
        EXPECT_EQ(dlg_->m_wFieldbusKind, c.state.kind);
        instruments_.clear();
    }
}


TEST_F(BehaviourTest, InstrumentWithoutASupportedCardGetsTheInfoPageAndFailsReadAndApply) {
    for (WORD kind : {WORD{0}, WORD{3}}) {
        SCOPED_TRACE(kind);
        Instrument(1, {.kind = kind});
        Script script;
        script.Click(IDC_SEARCH_DEVICE)
            .ExpectMessageBox("Device does not support FieldBus feature.", MB_OK)
            .ExpectMessageBox("Upload Fail", MB_ICONERROR)
            .Do([](Driver& d) {
                EXPECT_EQ(TabTexts(d), std::vector<std::string>{"INFO"});
                EXPECT_TRUE(d.Visible(IDC_INFO_TITLE));
                ExpectReadAndApply(d, true);
            })
            .Click(IDOK)
            .ExpectMessageBox("Download Fail", MB_ICONERROR)
            .Click(IDCANCEL);
        testui::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, IDCANCEL);
        instruments_.clear();
    }
}

// A failed search disables Read and Apply but keeps the page of the last
// successful one. Costs the search's real time-outs once.
TEST_F(BehaviourTest, SearchFindingNothingKeepsThePageAndDisablesReadAndApply) {
    testsupport::HostileInstrument& sim = Instrument(1);
    Script script;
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
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}


TEST_F(BehaviourTest, PickingAnotherPortDisablesReadAndApplyAndKeepsThePage) {
    Instrument(1);
    Instrument(2);
    Script script;
    script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("Upload Complete", MB_OK);
    PickPortWithKeys(script, 1)
        .Do([](Driver& d) {
            EXPECT_EQ(d.Text(IDC_PORT), "COM2");
            ExpectReadAndApply(d, false);
            EXPECT_EQ(TabTexts(d), std::vector<std::string>{"PROFIBUS"});
            EXPECT_TRUE(d.Visible(IDC_PROFIBUS_ADDRESS));
        })
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_TRUE(BoxTexts(driver_) == std::vector<std::string>{"Upload Complete"});
    EXPECT_EQ(dlg_->m_nComPort, 2);
    EXPECT_EQ(ReadSettings(), PortBytes(2));
}


TEST_F(BehaviourTest, ApplyAndReadReportAndLeaveTheDialogOpen) {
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
        .Do([](Driver& d) { EXPECT_EQ(d.Text(d.Active()), "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)"); })
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(run.result, IDCANCEL);
}

}  // namespace
}  // namespace behaviour
