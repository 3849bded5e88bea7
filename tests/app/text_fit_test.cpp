// Every text of every window fits the control that shows it: labels, button
// and radio captions, group box titles, every entry of every list (as the
// closed list shows it), the module texts and the version list. The
// templates were laid out for the 8-point faces' metrics; a face with wider
// glyphs or other base units cuts texts short.
#include <string>
#include <utility>
#include <vector>

#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/app/app_fixture.h"
#include "tests/app/text_fit.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

using textfit::ClientSize;

std::vector<std::string> CutTexts(Driver& d, HWND root) { return textfit::CutTexts(root, d.Control(IDC_INFO_TEXT)); }

std::pair<int, int> ClientOf(Driver& d) {
    SIZE size = ClientSize(d.Active());
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

// Template units through base units of 6 x 13 ("MS Sans Serif" and "Tahoma"
// at 8 points), rounded as MulDiv rounds: 391 x 258 units are 587 x 419.
TEST_F(ConfiguratorTest, DialogsTakeTheirSizeFromTheFacesBaseUnits) {
    Instrument(1);
    std::pair<int, int> generation, main, about;
    Script script;
    script.Do([&](Driver& d) { generation = ClientOf(d); })
        .Click(IDOK)
        .WaitFor("the main dialog", [](Driver& d) { return d.Control(IDC_SEARCH_DEVICE) != nullptr; })
        .Do([&](Driver& d) { main = ClientOf(d); })
        .Key(VK_SPACE, display::kAlt)
        .ChooseMenuItem("About FieldBus...")
        .WaitForWindow("About FieldBus")
        .Do([&](Driver& d) { about = ClientOf(d); })
        .Click(IDOK)
        .Click(IDCANCEL);
    display::Outcome run = RunProgram(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(generation, std::make_pair(534, 185));
    EXPECT_EQ(main, std::make_pair(587, 419));
    EXPECT_EQ(about, std::make_pair(353, 89));
}

TEST_F(ConfiguratorTest, GenerationDialogShowsEveryTextWhole) {
    Instrument(1);
    Script script;
    script.Do([](Driver& d) { EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}); }).Key(VK_ESCAPE);
    display::Outcome run = RunProgram(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

TEST_F(ConfiguratorTest, MainDialogAndAboutBoxShowEveryTextWhole) {
    Instrument(1);
    for (int generation : {GEN_LEGACY, GEN_CURRENT}) {
        SCOPED_TRACE(generation);
        Script script;
        script
            .Do([](Driver& d) {
                EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{});
                textfit::ExpectTabsShowAsGaps(d.Text(d.Control(IDC_INFO_TEXT)));
            })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("About FieldBus...")
            .WaitForWindow("About FieldBus")
            .Do([](Driver& d) { EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}); })
            .Click(IDOK)
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script, generation);
        ASSERT_TRUE(run.ok) << run.failure;
    }
}

// Each page with both generations' lists, and with the module text of
// every PROFIBUS table chosen in turn.
TEST_F(ConfiguratorTest, FieldbusPagesShowEveryTextWhole) {
    struct Case {
        const char* name;
        WORD kind;
        int table;
    };
    const Case cases[] = {
        {"PROFIBUS", FIELDBUS_PROFIBUS, IDC_PROFIBUS_EXCHANGE_TABLE},
        {"DeviceNet", FIELDBUS_DEVICENET, IDC_DEVICENET_EXCHANGE_TABLE},
    };
    for (const Case& c : cases) {
        for (int generation : {GEN_LEGACY, GEN_CURRENT}) {
            SCOPED_TRACE(std::string(c.name) + " generation " + std::to_string(generation));
            testsupport::SimulatedInstrument& sim = Instrument(1, {.kind = c.kind, .firmware = "PB-DPV1 2.05"});
            Script script;
            script.Click(IDC_SEARCH_DEVICE)
                .ExpectMessageBox("Upload Complete", MB_OK)
                .Do([&](Driver& d) {
                    HWND table = d.Control(c.table);
                    ASSERT_NE(table, nullptr);
                    auto count = static_cast<int>(SendMessageA(table, CB_GETCOUNT, 0, 0));
                    for (int i = 0; i < count; ++i) {
                        SendMessageA(table, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                        SendMessageA(GetParent(table), WM_COMMAND, MAKEWPARAM(c.table, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(table));
                        EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}) << "table entry " << i;
                    }
                })
                .Click(IDCANCEL);
            display::Outcome run = RunMainDialog(script, generation);
            ASSERT_TRUE(run.ok) << run.failure;
            sim.server().Vanish();  // the next case's instrument takes COM1
            instruments_.clear();
        }
    }
}

}  // namespace
}  // namespace apptest
