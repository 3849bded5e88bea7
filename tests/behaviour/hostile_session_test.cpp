// Whole sessions of the program (generation choice, Search Device, the
// automatic Read, Apply, Exit) against instruments whose replies the master
// cannot always tell from the right ones, or whose settings no page accepts.
// Untouched, the session writes nothing and the card keeps every setting;
// with one table picked by the user, only the table may change, and to the
// entry picked. Every message box is answered as it comes.
#include <algorithm>

#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/behaviour/behaviour_fixture.h"
#include "tests/support/instrument_line.h"

namespace behaviour {
namespace {

using testui::Driver;
using testui::Script;
using testsupport::Hostility;

struct HostileCase {
    const char* name;
    testsupport::HostileMode mode;
    sim::InstrumentState state;
    // Whether the picked table reaches the card and Apply says so (a baud
    // rate the page could not read blocks nothing); unset where the moment
    // of the replies decides (a storm of late duplicates can spoil all three
    // attempts of a write that did arrive).
    std::optional<bool> pickWritten;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

const sim::InstrumentState kProfibus{.address = 255, .kind = FIELDBUS_PROFIBUS, .node = 12, .baud = 3, .table = 1};
const sim::InstrumentState kDeviceNet{.address = 255, .kind = FIELDBUS_DEVICENET, .node = 12, .baud = 3, .table = 1};

sim::InstrumentState With(sim::InstrumentState state, std::uint16_t node, std::uint16_t baud, std::uint16_t table) {
    state.node = node;
    state.baud = baud;
    state.table = table;
    return state;
}

// Answers boxes until the main dialog is alone and active again.
Script& Settle(Script& script) {
    return script.WaitFor("the main dialog alone", [](Driver& d) {
        if (d.CurrentMessageBox()) {
            d.Key(VK_RETURN);
            return false;
        }
        return d.Control(IDC_SEARCH_DEVICE) != nullptr && d.Active() == GetParent(d.Control(IDC_SEARCH_DEVICE));
    });
}

class HostileSession : public BehaviourTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // One session; with pick, the first table entry (value 0, which no
    // register of these instruments holds) is chosen before Apply.
    void RunSession(testsupport::HostileInstrument& line, bool pick) {
        const bool profibus = line.instrument().State().kind == FIELDBUS_PROFIBUS;
        const int tables = profibus ? IDC_PROFIBUS_EXCHANGE_TABLE : IDC_DEVICENET_EXCHANGE_TABLE;
        Script script;
        script.Click(IDOK).WaitFor("the main dialog", [](Driver& d) { return d.Control(IDC_SEARCH_DEVICE) != nullptr; });
        script.Click(IDC_SEARCH_DEVICE);
        Settle(script);
        if (pick) script.Do([tables](Driver& d) { SetFocus(d.Control(tables)); }).Key(VK_HOME);
        script.Click(IDOK);
        Settle(script).Click(IDCANCEL);
        testui::Outcome run = RunProgram(script);
        ASSERT_TRUE(run.ok) << run.failure;
    }

    // The box that answered Apply, and whether the Read before it was complete.
    std::string ApplyAnswer() const {
        const std::vector<std::string> boxes = BoxTexts(driver_);
        auto last = std::find_if(boxes.rbegin(), boxes.rend(), [](const std::string& t) { return t.rfind("Download", 0) == 0; });
        return last == boxes.rend() ? "" : *last;
    }
    bool UploadComplete() const {
        const std::vector<std::string> boxes = BoxTexts(driver_);
        return std::find(boxes.begin(), boxes.end(), "Upload Complete") != boxes.end();
    }
};

TEST_P(HostileSession, UntouchedWritesNothingAndOnePickChangesOnlyThatRegister) {
    const HostileCase& c = GetParam();
    const sim::InstrumentState before = c.state;
    {
        SCOPED_TRACE("untouched");
        testsupport::HostileInstrument line(1, c.state);
        ASSERT_TRUE(line.ok());
        line.SetMode(c.mode);
        RunSession(line, false);
        EXPECT_TRUE(line.WrittenRegisters().empty());
        const sim::InstrumentState after = line.instrument().State();
        EXPECT_EQ(after.node, before.node);
        EXPECT_EQ(after.baud, before.baud);
        EXPECT_EQ(after.table, before.table);
        EXPECT_EQ(ApplyAnswer(), UploadComplete() ? "Download Complete" : "Download Fail");
    }
    {
        SCOPED_TRACE("table picked");
        testsupport::HostileInstrument line(1, c.state);
        ASSERT_TRUE(line.ok());
        line.SetMode(c.mode);
        RunSession(line, true);
        const sim::InstrumentState after = line.instrument().State();
        EXPECT_EQ(after.node, before.node);
        EXPECT_EQ(after.baud, before.baud);
        const std::vector<std::uint16_t> written = line.WrittenRegisters();
        EXPECT_TRUE(written.empty() || written == std::vector<std::uint16_t>{REG_EXCHANGE_TABLE});
        if (ApplyAnswer() == "Download Complete" || !written.empty()) {
            EXPECT_EQ(after.table, 0) << "only the entry picked";
        }
        if (c.pickWritten) {
            EXPECT_EQ(after.table, *c.pickWritten ? 0 : before.table);
            EXPECT_EQ(ApplyAnswer(), *c.pickWritten ? "Download Complete" : "Download Fail")
                << ::testing::PrintToString(BoxTexts(driver_)) << " written "
                << ::testing::PrintToString(written);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HostileSession,
    ::testing::Values(
        HostileCase{"Duplicate500us", {Hostility::Duplicate, 500}, kProfibus, std::nullopt},
        HostileCase{"Duplicate2ms", {Hostility::Duplicate, 2000}, kProfibus, std::nullopt},
        HostileCase{"Duplicate5ms", {Hostility::Duplicate, 5000}, kProfibus, std::nullopt},
        HostileCase{"Duplicate20ms", {Hostility::Duplicate, 20000}, kProfibus, std::nullopt},
        HostileCase{"Duplicate5msDeviceNet", {Hostility::Duplicate, 5000}, kDeviceNet, std::nullopt},
        HostileCase{"Duplicate20msDeviceNet", {Hostility::Duplicate, 20000}, kDeviceNet, std::nullopt},
        HostileCase{"StaleByOne", {Hostility::StaleByOne}, kProfibus, true},
        HostileCase{"StaleByOneDeviceNet", {Hostility::StaleByOne}, kDeviceNet, std::nullopt},
        HostileCase{"BusyNodeAddress", {Hostility::Busy, 0, REG_NODE_ADDRESS}, kProfibus, true},
        HostileCase{"BusyNodeAddressDeviceNet", {Hostility::Busy, 0, REG_NODE_ADDRESS}, kDeviceNet, true},
        HostileCase{"BusyBaudRateDeviceNet", {Hostility::Busy, 0, REG_BAUD_RATE}, kDeviceNet, true},
        HostileCase{"ProfibusNode0", {}, With(kProfibus, 0, 3, 1), true},
        HostileCase{"ProfibusNode129", {}, With(kProfibus, 129, 3, 1), true},
        HostileCase{"ProfibusNode0x8001", {}, With(kProfibus, 0x8001, 3, 1), true},
        HostileCase{"ProfibusTable9", {}, With(kProfibus, 12, 3, 9), true},
        HostileCase{"DeviceNetNode64", {}, With(kDeviceNet, 64, 3, 1), true},
        HostileCase{"DeviceNetNode0xFFFF", {}, With(kDeviceNet, 0xFFFF, 3, 1), true},
        HostileCase{"DeviceNetBaud4", {}, With(kDeviceNet, 12, 4, 1), true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace behaviour
