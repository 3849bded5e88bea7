// Every setting reachable from the keyboard: the hosted page is part of the
// main dialog's navigation, so Tab runs through its controls and out again,
// and Enter (Apply) and Esc (Exit) work inside it as everywhere else.
#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/behaviour/behaviour_fixture.h"

namespace behaviour {
namespace {

using testui::Driver;
using testui::Script;

using testui::FocusedControl;

TEST_F(BehaviourTest, TabRunsThroughThePageAndEnterAndEscWorkInsideIt) {
    struct Case {
        const char* name;
        sim::InstrumentState state;
        std::vector<int> pageControls;  // in tab order, the address first
        int table;
    };
    const Case cases[] = {
        {"PROFIBUS", {.kind = FIELDBUS_PROFIBUS, .node = 12},
         {IDC_PROFIBUS_ADDRESS, IDC_PROFIBUS_EXCHANGE_TABLE, IDC_PROFIBUS_MODULES},
         IDC_PROFIBUS_EXCHANGE_TABLE},
        {"DeviceNet", {.kind = FIELDBUS_DEVICENET, .node = 12},
         {IDC_DEVICENET_ADDRESS, IDC_DEVICENET_BAUD_RATE, IDC_DEVICENET_EXCHANGE_TABLE},
         IDC_DEVICENET_EXCHANGE_TABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::HostileInstrument& sim = Instrument(1, c.state);
        std::vector<int> visited;
        Script script;
        script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("Upload Complete", MB_OK);
        std::size_t cycle = c.pageControls.size() + 5;  // port, page, Read, Apply, Exit, Search
        for (std::size_t i = 0; i < cycle; ++i) {
            script.Key(VK_TAB).Do([&](Driver&) { visited.push_back(FocusedControl()); });
        }
        // Into the page's address field, a new address, and the next table.
        script.Key(VK_TAB)
            .Key(VK_TAB)
            .Type("42");
        for (std::size_t i = 1; c.pageControls[i - 1] != c.table; ++i) script.Key(VK_TAB);
        script.Key(VK_DOWN)
            .Do([&](Driver&) { EXPECT_EQ(FocusedControl(), c.table); })
            .Key(VK_RETURN)
            .ExpectMessageBox("Download Complete", MB_OK)
            // Apply took the focus when it was pressed, as the image button does.
            .Key(VK_TAB, testui::kShift)
            .Key(VK_TAB, testui::kShift)
            .Do([&](Driver&) { EXPECT_EQ(FocusedControl(), c.pageControls.back()) << "Shift+Tab goes back in"; })
            .Key(VK_ESCAPE);
        testui::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, IDCANCEL) << "Esc inside the page is Exit";
        std::vector<int> expected{IDC_PORT};
        expected.insert(expected.end(), c.pageControls.begin(), c.pageControls.end());
        expected.insert(expected.end(), {IDC_READ, IDOK, IDCANCEL, IDC_SEARCH_DEVICE});
        EXPECT_EQ(visited, expected);
        EXPECT_EQ(sim.instrument().Parameter(REG_NODE_ADDRESS), 42);
        EXPECT_EQ(sim.instrument().Parameter(REG_EXCHANGE_TABLE), 1);
        EXPECT_EQ(ReadSettings(), PortBytes(1));
        instruments_.clear();
    }
}

}  // namespace
}  // namespace behaviour
