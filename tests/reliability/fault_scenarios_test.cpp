// The program end to end through faults of the line: each scenario ends
// with the tool still usable (a search that finds the card and reads it).
#include <chrono>
#include <thread>

#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/app/app_fixture.h"
#include "tests/support/hostile_instrument.h"
#include "tests/support/port_holder.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

const sim::InstrumentState kCard{.address = 255, .kind = FIELDBUS_PROFIBUS, .node = 12};

// A search that finds the PROFIBUS card at node 12 and reads it.
Script& SearchFindsTheCard(Script& script) {
    return script.Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("Upload Complete", MB_OK)
        .Do([](Driver& d) { EXPECT_EQ(d.Text(IDC_PROFIBUS_ADDRESS), "12"); });
}

// Leaving the port and coming back opens it again.
Script& ReopenCom1(Script& script) {
    PickPortWithKeys(script, 1).ExpectMessageBox("Invalid Serial Port", MB_ICONERROR).Key(VK_UP);
    return script;
}

TEST_F(ConfiguratorTest, LineClosedInTheMiddleOfAReadFailsTheSearchAndTheReopenedPortWorks) {
    testsupport::SimulatedInstrument& line = Instrument(1, kCard);
    std::thread vanish;
    Script script;
    script.Do([&](Driver&) {
        line.instrument().SetFault({sim::Fault::Silent});
        vanish = std::thread([&line] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            line.server().Vanish();
        });
    });
    script.Click(IDC_SEARCH_DEVICE).ExpectMessageBox("No device found", MB_OK).Do([&](Driver& d) {
        vanish.join();
        line.server().Reappear();
        line.instrument().SetFault({});
        EXPECT_FALSE(d.Enabled(IDC_READ));
    });
    ReopenCom1(script);
    SearchFindsTheCard(script).Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

TEST_F(ConfiguratorTest, PortHeldByAnotherProgramIsInvalidUntilItIsFreed) {
    Instrument(1, kCard);
    testsupport::ForkedPortHolder holder(1);
    ASSERT_TRUE(holder.holding());
    // The box says no more than that; the line on stderr says who holds it.
    const std::string because = "cannot open COM1 (" + std::string(std::getenv("FIELDBUS_COM1")) +
                                "): in use by process " + std::to_string(holder.pid()) + "\n";
    Script script;
    script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR)
        .Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("No device found", MB_OK)
        .Do([&holder](Driver&) { holder.Release(); });
    ReopenCom1(script);
    SearchFindsTheCard(script).Click(IDCANCEL);
    ::testing::internal::CaptureStderr();
    display::Outcome run = RunMainDialog(script);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_NE(err.find(because), std::string::npos) << err;
}

// Stray bytes after every reply, a slave that takes 90 ms, one reply past
// the time-out: each still gives a complete upload with the card's values,
// and a download that reaches the card.
TEST_F(ConfiguratorTest, NoisySlowAndOnceLateInstrumentsStillUploadAndDownload) {
    struct Case {
        const char* name;
        sim::FaultPlan fault;
        int turnaroundMs;
    };
    const Case cases[] = {{"noisy", {sim::Fault::Noise, -1, -1}, 2},
                          {"90 ms", {}, 90},
                          {"late once", {sim::Fault::Late, 1, -1}, 2},
                          {"late node address", {sim::Fault::Late, 1, REG_NODE_ADDRESS}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ServerOptions options;
        options.state = kCard;
        options.state.table = 1;
        options.line.turnaround_ms = c.turnaroundMs;
        testsupport::SimulatedInstrument line(1, options);
        line.instrument().SetFault(c.fault);
        Script script;
        SearchFindsTheCard(script)
            .Do([](Driver& d) { EXPECT_EQ(d.Send(IDC_PROFIBUS_EXCHANGE_TABLE, CB_GETCURSEL), 1); })
            .Click(IDC_PROFIBUS_ADDRESS)
            .Key(VK_END)
            .Type("\b\b\b34")
            .Click(IDOK)
            .ExpectMessageBox("Download Complete", MB_OK)
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 34);
        EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 1);
    }
}

TEST_F(ConfiguratorTest, LineFloodedWithGarbageFailsEveryOperationAndRecovers) {
    testsupport::HostileInstrument line(1);
    ASSERT_TRUE(line.ok());
    line.instrument().SetState(kCard);
    line.Flood(true);
    Script script;
    script.Do([](Driver&) {})
        .Click(IDC_SEARCH_DEVICE)
        .ExpectMessageBox("No device found", MB_OK)
        .Do([&line](Driver&) { line.Flood(false); });
    SearchFindsTheCard(script).Do([&line](Driver&) { line.Flood(true); });
    script.Click(IDC_READ)
        .ExpectMessageBox("Upload Fail", MB_ICONERROR)
        .Click(IDOK)
        .ExpectMessageBox("Download Fail", MB_ICONERROR)
        .Do([&line](Driver&) { line.Flood(false); });
    SearchFindsTheCard(script).Click(IDCANCEL);
    display::Outcome run = RunMainDialog(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 12) << "nothing written through the flood";
}

}  // namespace
}  // namespace apptest
