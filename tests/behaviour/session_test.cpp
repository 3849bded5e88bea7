// A technician's whole session: find the instrument, change its settings on
// the page, Apply, and the instrument holds the new values.
#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/behaviour/behaviour_fixture.h"

namespace behaviour {
namespace {

using testui::Driver;
using testui::Script;

// Replaces the text of an edit as a user does: click into it, select all, type.
Script& TypeInto(Script& script, int edit, const std::string& text) {
    return script.Click(edit)
        .Do([edit](Driver& d) { d.Send(edit, EM_SETSEL, 0, -1); })
        .Type(text);
}

// Opens a drop-down list with a click and moves down to the entry.
Script& ChooseEntry(Script& script, int combo, int steps) {
    script.Click(combo);
    for (int i = 0; i < steps; ++i) script.Key(VK_DOWN);
    return script.Key(VK_RETURN);
}

TEST_F(BehaviourTest, ProfibusSessionWritesTheNewAddressAndExchangeTable) {
    testsupport::HostileInstrument& sim = Instrument(1, {.kind = FIELDBUS_PROFIBUS, .node = 3, .table = 0});
    Script script;
    script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("Upload Complete", MB_OK).Do([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_PROFIBUS_ADDRESS), "3");
        EXPECT_EQ(d.Send(IDC_PROFIBUS_EXCHANGE_TABLE, CB_GETCURSEL), 0);
    });
    TypeInto(script, IDC_PROFIBUS_ADDRESS, "42");
    ChooseEntry(script, IDC_PROFIBUS_EXCHANGE_TABLE, 2)
        .Do([](Driver& d) { EXPECT_EQ(d.Send(IDC_PROFIBUS_EXCHANGE_TABLE, CB_GETCURSEL), 2); })
        .Click(IDOK)
        .ExpectMessageBox("Download Complete", MB_OK)
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(sim.instrument().Parameter(sim::kRegNodeAddress), 42);
    EXPECT_EQ(sim.instrument().Parameter(sim::kRegExchangeTable), 2);
}

TEST_F(BehaviourTest, DeviceNetSessionWritesTheNewAddressBaudRateAndExchangeTable) {
    testsupport::HostileInstrument& sim =
        Instrument(1, {.address = 63, .kind = FIELDBUS_DEVICENET, .node = 5, .baud = 0, .table = 0});
    Script script;
    script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("Upload Complete", MB_OK).Do([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_DEVICENET_ADDRESS), "5");
    });
    TypeInto(script, IDC_DEVICENET_ADDRESS, "17");
    ChooseEntry(script, IDC_DEVICENET_BAUD_RATE, 2);
    ChooseEntry(script, IDC_DEVICENET_EXCHANGE_TABLE, 1)
        .Click(IDOK)
        .ExpectMessageBox("Download Complete", MB_OK)
        .Click(IDC_READ)  // what the instrument now holds comes back to the page
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Do([](Driver& d) {
            EXPECT_EQ(d.Text(IDC_DEVICENET_ADDRESS), "17");
            EXPECT_EQ(d.Send(IDC_DEVICENET_BAUD_RATE, CB_GETCURSEL), 2);
            EXPECT_EQ(d.Send(IDC_DEVICENET_EXCHANGE_TABLE, CB_GETCURSEL), 1);
        })
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script, GEN_CURRENT);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(sim.instrument().Parameter(sim::kRegNodeAddress), 17);
    EXPECT_EQ(sim.instrument().Parameter(sim::kRegBaudRate), 2);
    EXPECT_EQ(sim.instrument().Parameter(sim::kRegExchangeTable), 1);
}

// Every successful search makes the page anew: a baud rate the second
// read cannot get is not the one the first read left, but none, as on a
// page just made.
TEST_F(BehaviourTest, EverySuccessfulSearchMakesThePageAgain) {
    testsupport::HostileInstrument& sim = Instrument(1, {.kind = FIELDBUS_DEVICENET, .node = 5, .baud = 2});
    Script script;
    script.Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Do([&sim](Driver& d) {
            EXPECT_EQ(d.Send(IDC_DEVICENET_BAUD_RATE, CB_GETCURSEL), 2);
            sim.instrument().SetFault({sim::Fault::BadCrc, -1, REG_BAUD_RATE});
        })
        .Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("Upload Fail", MB_ICONERROR)
        .Do([](Driver& d) { EXPECT_EQ(d.Send(IDC_DEVICENET_BAUD_RATE, CB_GETCURSEL), CB_ERR); })
        .Click(IDCANCEL);
    testui::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

}  // namespace
}  // namespace behaviour
