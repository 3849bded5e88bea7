// fieldbus-ctl end to end: each command against a simulated instrument and
// against misbehaving ones, each exit code, the JSON schema, and the write
// rule of set: every named value checked before anything is sent, and only
// named fields that differ from the card's are written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "device/fieldbus_defs.h"
#include "tests/ctl/ctl_cases.h"
#include "tests/ctl/ctl_process.h"
#include "tests/support/hostile_instrument.h"
#include "tests/support/port_env.h"
#include "tests/support/simulated_instrument.h"

namespace {

using ctltest::CtlRun;
using ctltest::RunCtl;
using ctltest::RunProcess;
using json = nlohmann::ordered_json;
using testsupport::HostileInstrument;
using Registers = std::vector<std::uint16_t>;

// The two cards most tests start from. The state's address is the slave number the search reports,
// while node is the fieldbus address that read and set call "address". table counts from 0 but the
// printed list counts from 1, so the 2 here shows up as <3>.
const sim::InstrumentState kProfibus{.address = 255, .kind = FIELDBUS_PROFIBUS, .firmware = "PB 1.20", .node = 12,
                                     .baud = 0, .table = 2};
const sim::InstrumentState kDeviceNet{.address = 95, .kind = FIELDBUS_DEVICENET, .firmware = "DN 2.10", .node = 5,
                                      .baud = 1, .table = 0};

json Parsed(const CtlRun& run) { return ctlcases::Parsed({run.exit_code, run.out, run.err}); }

class CtlTest : public ::testing::Test {
protected:
    // The child would inherit a FIELDBUS_TRACE left in the shell that runs the tests, and some
    // tests require its standard error to be empty.
    void SetUp() override { unsetenv("FIELDBUS_TRACE"); }

    // Runs with --json, checks the schema and that the exit code is the one reported.
    json RunJson(std::vector<std::string> args) {
        args.insert(args.begin(), "--json");
        last_ = RunCtl(args);
        json report = Parsed(last_);
        EXPECT_EQ(report["exit_code"], last_.exit_code);
        return report;
    }

    // The raw run behind the latest RunJson, kept for its exit code and standard error. A direct
    // RunCtl does not touch it.
    CtlRun last_;
};

// The cases both systems share (tests/ctl/ctl_cases.h), against the same
// instruments as fieldbus-sim programs behind FIELDBUS_COMn; COM1, COM2,
// COM5, COM6 and COM9 lead nowhere, so nothing of the machine's is met.
class CtlOnBothSystems : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        unsetenv("FIELDBUS_TRACE");
        for (int port : kNowhere) setenv(Variable(port).c_str(), ("/dev/fieldbus-missing-" + std::to_string(port)).c_str(), 1);
        socket_path_ = ::testing::TempDir() + "ctl-socket-" + std::to_string(getpid());
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path_.c_str());
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        for (const ctlcases::Instrument& i : ctlcases::Instruments()) {
            instruments_.push_back(std::make_unique<ctltest::SimProgram>(i.sim_args));
            setenv(Variable(i.port).c_str(), instruments_.back()->device().c_str(), 1);
        }
    }
    static void TearDownTestSuite() {
        for (int port : kNowhere) unsetenv(Variable(port).c_str());
        for (const ctlcases::Instrument& i : ctlcases::Instruments()) unsetenv(Variable(i.port).c_str());
        instruments_.clear();
        close(listener_);
        std::remove(socket_path_.c_str());
    }
    void SetUp() override {
        for (const auto& instrument : instruments_) ASSERT_FALSE(instrument->device().empty()) << "fieldbus-sim did not start";
    }

    static ctlcases::Run Run(const std::vector<std::string>& args, ctlcases::Output output) {
        const ctltest::Stdout to = output == ctlcases::Output::Full     ? ctltest::Stdout::Full
                                   : output == ctlcases::Output::Closed ? ctltest::Stdout::Closed
                                                                        : ctltest::Stdout::Pipe;
        std::vector<std::string> with_socket = args;
        std::replace(with_socket.begin(), with_socket.end(), std::string("@socket"), socket_path_);
        CtlRun run = RunCtl(with_socket, to);
        return {run.exit_code, run.out, run.err};
    }

private:
    static constexpr int kNowhere[] = {1, 2, 5, 6, ctlcases::kMissingPort};
    static std::string Variable(int port) { return "FIELDBUS_COM" + std::to_string(port); }
    static std::vector<std::unique_ptr<ctltest::SimProgram>> instruments_;
    static inline std::string socket_path_;
    static inline int listener_ = -1;
};

std::vector<std::unique_ptr<ctltest::SimProgram>> CtlOnBothSystems::instruments_;

TEST_F(CtlOnBothSystems, UsageErrorsExitWith64AndSayWhyInTextAndInJson) {
    ctlcases::CheckUsageCases(Run, ctlcases::System::Linux);
}

TEST_F(CtlOnBothSystems, EachCommandAgainstEachInstrument) { ctlcases::CheckCardCases(Run, ctlcases::System::Linux); }

TEST_F(CtlOnBothSystems, ScanSearchesCom1ToCom6AndEveryOtherPortPresent) {
    ctlcases::CheckScan(Run, ctlcases::System::Linux);
}

TEST_F(CtlTest, OptionsTakeTheirValueAfterAnEqualsSignToo) {
    HostileInstrument line(3, kProfibus);
    const std::string path = std::getenv("FIELDBUS_COM3");
    json report = RunJson({"--port=" + path, "--generation=legacy", "read"});
    EXPECT_EQ(last_.exit_code, 0) << last_.err;
    EXPECT_EQ(report["port"]["device"], path);
    EXPECT_EQ(report["generation"], "legacy");
}

// With standard output closed, a trace opened later must not take its place:
// the report is lost (and said so), never written into the trace.
TEST_F(CtlTest, AClosedStandardOutputIsNotTakenByTheTrace) {
    const std::string trace = ::testing::TempDir() + "ctl-closed-stdout-" + std::to_string(getpid()) + ".txt";
    HostileInstrument line(1, kProfibus);
    CtlRun run = RunCtl({"--json", "--trace", trace, "set", "address=23"}, ctltest::Stdout::Closed);
    EXPECT_EQ(run.exit_code, 4) << run.err;
    EXPECT_NE(run.err.find("could not be written to standard output"), std::string::npos) << run.err;
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 23);
    std::ifstream traced(trace);
    const std::string trace_text{std::istreambuf_iterator<char>(traced), {}};
    EXPECT_NE(trace_text.find(" close  COM1 "), std::string::npos) << trace_text;
    EXPECT_EQ(trace_text.find("\"command\""), std::string::npos) << "the report went into the trace";
    std::remove(trace.c_str());
}

TEST_F(CtlTest, ReadAndSetAgainstTheFieldbusSimProgram) {
    // This simulator is a separate process and sets no COM variable, so each command has to be
    // given its device path with --port. The object must live until the last run, since its
    // destructor ends the simulator.
    ctltest::SimProgram sim({"--kind", "2", "--firmware", "DN 2.10", "--node", "5", "--baud", "3", "--table", "4"});
    ASSERT_FALSE(sim.device().empty());
    json report = RunJson({"--port", sim.device(), "read"});
    EXPECT_EQ(last_.exit_code, 0) << last_.err;
    EXPECT_EQ(report["port"]["device"], sim.device());
    EXPECT_EQ(report["instrument"]["fieldbus"], "DeviceNet");
    EXPECT_EQ(report["settings"]["baud"]["text"], "Auto");
    EXPECT_EQ(report["settings"]["table"]["text"], "<5> Upload/download Parameters (255 bytes)");

    // Each run is a new fieldbus-ctl process. A later read can only see 33 if the simulator stored
    // it, and the baud value 3 shows that setting the address left the other registers alone.
    report = RunJson({"--port", sim.device(), "set", "address=33"});
    EXPECT_EQ(last_.exit_code, 0) << last_.err;
    report = RunJson({"--port", sim.device(), "read"});
    EXPECT_EQ(report["settings"]["address"]["value"], 33) << "the program keeps what was written";
    EXPECT_EQ(report["settings"]["baud"]["value"], 3);
}

TEST_F(CtlTest, ReadGivesEachSettingWithItsMeaningOrWhyItIsNotValid) {
    struct Case {
        const char* name;
        sim::InstrumentState state;
        const char* generation;
        const char* field;
        json expected;  // value, valid, problem, text
    };
    sim::InstrumentState profibus_zero = kProfibus;
    profibus_zero.node = 0;
    sim::InstrumentState profibus_table4 = kProfibus;
    profibus_table4.table = 4;
    sim::InstrumentState devicenet_auto = kDeviceNet;
    devicenet_auto.baud = 3;
    sim::InstrumentState devicenet_baud7 = kDeviceNet;
    devicenet_baud7.baud = 7;
    // This card has two bad values at once and serves two of the rows below; each row looks at one
    // field, and the other bad one must not get in its way.
    devicenet_baud7.node = 64;
    // Both the card and the generation decide what a number means. Table 2 on PROFIBUS has one
    // name in the current list and another in the legacy list, and 4 lies beyond the legacy range
    // of 0 to 2. Address limits differ by card: 0 is too low for PROFIBUS, which starts at 1, and
    // 64 is too high for DeviceNet, which ends at 63.
    const Case cases[] = {
        {"PROFIBUS table 2, newer list", kProfibus, "current", "table",
         {2, true, nullptr, "<3> Results fifo (32 bytes+16 words)"}},
        {"PROFIBUS table 2, older list", kProfibus, "legacy", "table",
         {2, true, nullptr, "<3> Results and Parameters standard (32 bytes+64 words)"}},
        {"PROFIBUS table 4 beyond the older list", profibus_table4, "legacy", "table",
         {4, false, "not in the legacy list (0 to 2)", nullptr}},
        {"PROFIBUS address 0", profibus_zero, "current", "address", {0, false, "out of range 1 to 128", nullptr}},
        {"DeviceNet baud 3", devicenet_auto, "current", "baud", {3, true, nullptr, "Auto"}},
        {"DeviceNet baud 7", devicenet_baud7, "current", "baud", {7, false, "not in the list (0 to 3)", nullptr}},
        {"DeviceNet address 64", devicenet_baud7, "current", "address", {64, false, "out of range 0 to 63", nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileInstrument line(1, c.state);
        json report = RunJson({"--generation", c.generation, "read"});
        EXPECT_EQ(last_.exit_code, 0) << "values out of range are reported, not an error";
        EXPECT_EQ(report["generation"], c.generation);
        const json& s = report["settings"][c.field];
        EXPECT_EQ(s["value"], c.expected[0]);
        EXPECT_EQ(s["valid"], c.expected[1]);
        EXPECT_EQ(s["problem"], c.expected[2]);
        // address has no text key, and looking up a missing key through a const json reference is
        // not allowed.
        if (s.contains("text")) {
            EXPECT_EQ(s["text"], c.expected[3]);
        }
        EXPECT_TRUE(line.WrittenRegisters().empty()) << "read never writes";
    }

    // No --generation is given, so the table name shows the default: index 2 reads "Results fifo"
    // as in the current list, not the legacy name for the same index. The module lines are
    // indented under the table they belong to.
    HostileInstrument line(1, kProfibus);
    CtlRun plain = RunCtl({"read"});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_NE(plain.out.find("node address    12\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("exchange table  2    <3> Results fifo (32 bytes+16 words)\n"
                             "                     Module 1:   32 Bytes Input  CON\n"),
              std::string::npos)
        << plain.out;
}

TEST_F(CtlTest, AReadThatTheInstrumentRefusesExitsWith1) {
    HostileInstrument line(1, kProfibus);
    line.SetMode({testsupport::Hostility::Busy, 0, REG_NODE_ADDRESS});
    json report = RunJson({"read"});
    EXPECT_EQ(last_.exit_code, 1);
    EXPECT_EQ(report["settings"]["address"]["value"], nullptr);
    EXPECT_EQ(report["settings"]["address"]["problem"], "read failed: exception 6 (server device busy)");
    EXPECT_EQ(report["settings"]["table"]["value"], 2);
}

// What the shared table cannot see: a card the program does not support is
// never written to, and a missing port's line names the device behind it.
TEST_F(CtlTest, NoSupportedCardIsNeverWrittenAndAMissingPortNamesItsDevice) {
    {
        sim::InstrumentState noCard = kProfibus;
        noCard.kind = 3;
        HostileInstrument line(1, noCard);
        json report = RunJson({"set", "address=4"});
        EXPECT_EQ(last_.exit_code, 1);
        EXPECT_EQ(report["error"], "no supported fieldbus card (kind 3)");
        EXPECT_TRUE(line.WrittenRegisters().empty());
    }
    testsupport::ScopedPortPath missing(1, "/dev/fieldbus-no-such-port");
    RunJson({"read"});
    EXPECT_EQ(last_.exit_code, 1);
    EXPECT_NE(last_.err.find("cannot open COM1 (/dev/fieldbus-no-such-port): no such device"), std::string::npos)
        << last_.err;
}

TEST_F(CtlTest, SetWritesOnlyNamedFieldsThatDifferInTheCardsOrderAndReadsThemBack) {
    HostileInstrument line(1, kDeviceNet);
    // The fields are named in the reverse of the card's order, so the register list below can only
    // match if the program sorts them itself.
    json report = RunJson({"set", "table=3", "baud=1", "address=9"});
    EXPECT_EQ(last_.exit_code, 0) << last_.err;
    EXPECT_EQ(line.WrittenRegisters(), (Registers{REG_NODE_ADDRESS, REG_EXCHANGE_TABLE}))
        << "address before table; the baud rate already holds 1";
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 9);
    EXPECT_EQ(line.instrument().Parameter(REG_BAUD_RATE), 1);
    EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 3);
    // An inner list made up of name and value pairs becomes a JSON object, and the outer list an
    // array. A field that already holds the wanted value keeps its entry, marked "unchanged", and
    // has no read-back because nothing was sent for it.
    const json expected_changes = {
        {{"field", "address"}, {"from", 5}, {"to", 9}, {"action", "written"}, {"read_back", 9}},
        {{"field", "baud"}, {"from", 1}, {"to", 1}, {"action", "unchanged"}, {"read_back", nullptr}},
        {{"field", "table"}, {"from", 0}, {"to", 3}, {"action", "written"}, {"read_back", 3}},
    };
    EXPECT_EQ(report["changes"], expected_changes);
    // When all values pass, invalid is present and empty rather than left out, so a script can
    // test its length without first asking whether it exists.
    EXPECT_EQ(report["invalid"], json::array());
}

TEST_F(CtlTest, SetLeavesAnUnnamedFieldAloneEvenWhenItsValueIsNotValid) {
    // Node 0 is outside the PROFIBUS range of 1 to 128, but set checks only what the command line
    // names. table=1 therefore goes out, and the bad address neither blocks the run nor gets
    // corrected on the way.
    sim::InstrumentState card = kProfibus;
    card.node = 0;
    card.table = 7;
    HostileInstrument line(1, card);
    CtlRun run = RunCtl({"set", "table=1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(line.WrittenRegisters(), Registers{REG_EXCHANGE_TABLE});
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 0);
    EXPECT_NE(run.out.find("exchange table  7 -> 1      written, read back 1\n"), std::string::npos) << run.out;
}

// The shared case sees the refusal in the report; here the card shows that
// nothing reached it, the later field included.
TEST_F(CtlTest, AWriteTheInstrumentRefusesExits3AndLaterFieldsAreNotSent) {
    HostileInstrument line(1, kProfibus);
    line.SetMode({testsupport::Hostility::Busy, 0, REG_NODE_ADDRESS});
    json report = RunJson({"set", "address=20", "table=1"});
    EXPECT_EQ(last_.exit_code, 3);
    EXPECT_EQ(report["changes"][1]["action"], "not sent");
    EXPECT_TRUE(line.WrittenRegisters().empty());
    EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 2);
}

// On lines whose replies may belong to other requests (every reply again
// later, or each request answered with the one before's), read and set
// report the card's own values or fail; a set that says it is done is done.
TEST_F(CtlTest, ReadAndSetOverALineOfOtherRequestsRepliesReportTheCardOrFail) {
    const sim::InstrumentState card{.address = 95, .kind = FIELDBUS_DEVICENET, .node = 20, .baud = 1, .table = 3};
    const testsupport::HostileMode modes[] = {{testsupport::Hostility::Duplicate, 500},
                                              {testsupport::Hostility::Duplicate, 2000},
                                              {testsupport::Hostility::Duplicate, 20000},
                                              {testsupport::Hostility::StaleByOne}};
    for (const testsupport::HostileMode& mode : modes) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode.kind) << ", " << mode.delayUs << " us");
        HostileInstrument line(1, card);
        line.SetMode(mode);
        json report = RunJson({"read", "--generation", "current"});
        if (last_.exit_code == 0) {
            EXPECT_EQ(report["settings"]["address"]["value"], 20);
            EXPECT_EQ(report["settings"]["baud"]["value"], 1);
            EXPECT_EQ(report["settings"]["table"]["value"], 3);
        }
        report = RunJson({"set", "table=1", "--generation", "current"});
        if (last_.exit_code == 0) {
            EXPECT_EQ(line.instrument().Parameter(REG_EXCHANGE_TABLE), 1);
        }
        EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 20);
        EXPECT_EQ(line.instrument().Parameter(REG_BAUD_RATE), 1);
    }
}

TEST_F(CtlTest, AReadBackThatNeverComesExits3) {
    HostileInstrument line(1, kProfibus);
    // Search, kind, firmware, address and table (each read twice) and the
    // write are answered at once; the read-back's answers come after its last
    // attempt has given up.
    line.SetDelays({2, 2, 2, 2, 2, 2, 2, 2, 2000, 2000, 2000});
    json report = RunJson({"set", "address=20"});
    EXPECT_EQ(last_.exit_code, 3);
    EXPECT_EQ(report["changes"][0]["to"], 20);
    EXPECT_EQ(report["changes"][0]["read_back"], nullptr);
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 20) << "the write itself reached the card";
}

// Each failure is reported as what happened on the line, not as another.
TEST_F(CtlTest, EachMessageNamesWhatHappened) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        testsupport::HostileMode mode;
        std::deque<int> delays;  // of the replies, from the search's on
        int exit_code;
        const char* error;
    };
    const testsupport::HostileMode kind_busy{testsupport::Hostility::Busy, 0, REG_IDENTITY};
    const testsupport::HostileMode address_busy{testsupport::Hostility::Busy, 0, REG_NODE_ADDRESS};
    const testsupport::HostileMode address_kept{testsupport::Hostility::IgnoreWrites, 0, REG_NODE_ADDRESS};
    const Case cases[] = {
        {"the identity read times out", {"read"}, {}, {2, 2000, 2000, 2000}, 1,
         "slave 255 answered the search, but its identity block could not be read: no reply (time-out)"},
        {"the identity read times out in a search", {"search"}, {}, {2, 2000, 2000, 2000}, 1,
         "slave 255 answered the search, but its identity block could not be read: no reply (time-out)"},
        {"the identity read is refused as busy", {"set", "address=3"}, kind_busy, {}, 1,
         "slave 255 answered the search, but its identity block could not be read: exception 6 (server device busy)"},
        {"a busy instrument during a read", {"read"}, address_busy, {}, 1,
         "reading the node address failed: exception 6 (server device busy)"},
        {"a busy instrument refuses a write", {"set", "address=20", "table=1"}, address_busy, {}, 3,
         "writing the node address failed: exception 6 (server device busy); later fields were not sent"},
        // Search, identity twice, address and table (each read twice) and the
        // write are answered at once; the read-back's answers come after it
        // has given up.
        {"a read-back that never comes", {"set", "address=20"}, {}, {2, 2, 2, 2, 2, 2, 2, 2, 2000, 2000, 2000}, 3,
         "reading back the node address failed: no reply (time-out)"},
        {"a write acknowledged and not kept", {"set", "address=20"}, address_kept, {}, 3,
         "the node address reads back 12, not 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            HostileInstrument line(1, kProfibus);
            line.SetMode(c.mode);
            line.SetDelays(c.delays);
            json report = RunJson(c.args);
            EXPECT_EQ(last_.exit_code, c.exit_code);
            EXPECT_EQ(report["error"], c.error);
        }
        HostileInstrument line(1, kProfibus);
        line.SetMode(c.mode);
        line.SetDelays(c.delays);
        CtlRun plain = RunCtl(c.args);
        EXPECT_NE(plain.err.find(std::string("fieldbus-ctl: ") + c.error + "\n"), std::string::npos) << plain.err;
    }
}

TEST_F(CtlTest, ScanWithNothingAnywhereExitsWith1) {
    std::vector<std::unique_ptr<testsupport::ScopedPortPath>> missing;
    for (int port = 1; port <= 6; ++port)
        missing.push_back(std::make_unique<testsupport::ScopedPortPath>(port, "/dev/fieldbus-missing-" + std::to_string(port)));
    // One answer on any port is enough for exit code 0, as the test above shows; with none, the
    // error names the whole range instead of repeating the message of a single port.
    json report = RunJson({"scan"});
    EXPECT_EQ(last_.exit_code, 1);
    EXPECT_EQ(report["error"], "no instrument found on COM1 to COM6");
}

TEST_F(CtlTest, APathForPortAndTheTraceOfASession) {
    HostileInstrument line(3, kProfibus);
    // The fixture has put its device path into this variable. Giving --port the path itself and
    // not the name COM3 makes the program call the port COM1, which is why the trace lines below
    // say COM1 although the fixture stands behind COM3.
    const char* path = std::getenv("FIELDBUS_COM3");
    ASSERT_NE(path, nullptr);
    // The process id keeps two test processes running at the same time from writing to one file.
    const std::string trace = ::testing::TempDir() + "ctl-trace-" + std::to_string(getpid()) + ".txt";
    CtlRun run = RunCtl({"--port", path, "--trace", trace, "set", "address=20"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(line.instrument().Parameter(REG_NODE_ADDRESS), 20);
    std::ifstream file(trace);
    std::vector<std::string> lines;
    for (std::string l; std::getline(file, l);) lines.push_back(l);
    // front() and back() need lines to exist, hence the ASSERT. The ten characters cut from the
    // first line are its leading number column, which is not compared.
    ASSERT_GE(lines.size(), 3u);
    // A pseudo-terminal keeps no parity and has no RTS; the line says what the port really does.
    EXPECT_TRUE(std::regex_match(lines.front().substr(10), std::regex(" open   COM1 " + std::string(path) + " 57600 8[EN]1 .+")))
        << lines.front();
    // The close line has to be the last one. Its counters depend on how the exchanges went, so
    // only their form is checked.
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex(" +[0-9]+\\.[0-9]{2} close  COM1 written [0-9]+ read [0-9]+ errors [0-9]+")))
        << lines.back();
    bool wrote_address = false;
    // Slave FF is 255, 10 is the Modbus write of several registers, 30 11 the register, 00 01 the
    // register count, 02 the byte count and 14 00 the value 20. Register and count go high byte
    // first, unlike the value. The checksum behind them is left out of the match.
    for (const std::string& l : lines) wrote_address = wrote_address || l.find(" send   FF 10 30 11 00 01 02 14 00") != std::string::npos;
    EXPECT_TRUE(wrote_address) << "the write of 20 to 0x3011, low byte first";
    std::remove(trace.c_str());

    CtlRun unwritable = RunCtl({"--port", path, "--trace", "/nonexistent-dir/trace.txt", "search"});
    EXPECT_EQ(unwritable.exit_code, 0) << "the command still runs";
    EXPECT_NE(unwritable.err.find("cannot write the line trace to /nonexistent-dir/trace.txt: "), std::string::npos)
        << unwritable.err;

    // A dash in place of a file name sends the trace to standard error.
    CtlRun to_stderr = RunCtl({"--port", path, "--trace", "-", "search"});
    EXPECT_NE(to_stderr.err.find(" open   COM1 "), std::string::npos) << to_stderr.err;
    EXPECT_EQ(to_stderr.out.find(" send "), std::string::npos) << "the trace stays off standard output";
}

// The script of docs/cli.md, as the reader copies it.
std::string CommissioningScript() {
    // Collects each fenced sh block in turn and returns the first that contains the marker
    // comment. A fence counts only if it is the whole line. A file that cannot be opened, or has
    // no such block, gives an empty string, which the caller turns into a failure.
    std::ifstream doc(FIELDBUS_SOURCE_DIR "/docs/cli.md");
    std::string script, line;
    bool inside = false;
    while (std::getline(doc, line)) {
        if (!inside && line == "```sh") {
            // Drops the text of an earlier sh block that ended without the marker.
            script.clear();
            inside = true;
        } else if (inside && line == "```") {
            if (script.find("# commission.sh PLAN") != std::string::npos) return script;
            inside = false;
        } else if (inside) {
            script += line + "\n";
        }
    }
    return {};
}

// Every exit code the script tells apart, each on a line of the plan, with
// fieldbus-sim programs as the instruments.
TEST_F(CtlTest, TheCommissioningScriptOfTheDocsSetsALineAndStopsAtNothing) {
    const std::string script = CommissioningScript();
    ASSERT_FALSE(script.empty()) << "docs/cli.md has lost its commissioning script";
    ctltest::SimProgram profibus({"--kind", "1", "--node", "12", "--table", "2"});
    ctltest::SimProgram devicenet({"--kind", "2", "--node", "5", "--baud", "1"});
    ctltest::SimProgram busy({"--kind", "1", "--fault", "exception", "--fault-register", "0x3011"});
    ASSERT_FALSE(profibus.device().empty() || devicenet.device().empty() || busy.device().empty());
    const std::string missing = "/dev/fieldbus-no-such-adapter";
    const std::string dir = ::testing::TempDir() + "commissioning-" + std::to_string(getpid());
    ASSERT_EQ(RunProcess({"/bin/mkdir", "-p", dir}).exit_code, 0);
    std::ofstream(dir + "/commission.sh") << script;
    std::ofstream(dir + "/plan.txt") << "# port, then the fields to set\n"
                                     << profibus.device() << "  address=11 table=0004\n"
                                     << devicenet.device() << "  address=64 table=1\n"
                                     << missing << "  address=3\n"
                                     << busy.device() << "  address=9\n"
                                     << profibus.device() << "  address=1 address=2\n";
    const std::string ctl_dir = std::string(FIELDBUS_CTL_PROGRAM).substr(0, std::string(FIELDBUS_CTL_PROGRAM).rfind('/'));
    CtlRun run = RunProcess({"/bin/bash", "-c", "cd '" + dir + "' && PATH='" + ctl_dir + "':$PATH bash commission.sh plan.txt"});

    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    const std::string expected[] = {
        "done     " + profibus.device() + " address=11 written, table=4 written\n",
        "REFUSED  " + devicenet.device() + " address=64: out of range 0 to 63\n",
        "MISSING  " + missing + " cannot open COM1: no such device\n",
        "FAILED   " + busy.device() + " writing the node address failed: exception 4 (server device failure); "
            "later fields were not sent (see the trace)\n",
        "BADLINE  " + profibus.device() + " address=1 address=2: address is named twice\n",
    };
    std::string all;
    for (const std::string& line : expected) all += line;
    EXPECT_EQ(run.out, all);
    json report = Parsed(RunCtl({"--json", "--port", profibus.device(), "read"}));
    EXPECT_EQ(report["settings"]["address"]["value"], 11);
    EXPECT_EQ(report["settings"]["table"]["value"], 4);
    report = Parsed(RunCtl({"--json", "--port", devicenet.device(), "read"}));
    EXPECT_EQ(report["settings"]["address"]["value"], 5) << "a refused line writes nothing";
    const std::string trace = dir + "/trace-" + busy.device().substr(busy.device().rfind('/') + 1) + ".txt";
    EXPECT_TRUE(std::ifstream(trace).good()) << trace;
    RunProcess({"/bin/rm", "-rf", dir});
}

// The trace's target as a script gives it: --trace wins without the
// environment's file ever being opened, a FIFO nobody reads does not hang
// the command, and a full device is said once while the command goes on.
TEST_F(CtlTest, TraceTargetsNeverHangNorEmptyAFileNobodyNamed) {
    HostileInstrument line(1, kProfibus);
    ASSERT_TRUE(line.ok());
    const std::string dir = ::testing::TempDir() + "ctl-trace-targets-" + std::to_string(getpid());
    ASSERT_EQ(RunProcess({"/bin/mkdir", "-p", dir}).exit_code, 0);
    const std::string notes = dir + "/notes.txt";
    std::ofstream(notes) << "keep me\n";
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(RunProcess({"/usr/bin/mkfifo", fifo}).exit_code, 0);
    setenv("FIELDBUS_TRACE", notes.c_str(), 1);

    CtlRun to_fifo = RunCtl({"--trace", fifo, "search"});
    EXPECT_EQ(to_fifo.exit_code, 0) << to_fifo.err;
    EXPECT_EQ(to_fifo.err, "cannot write the line trace to " + fifo + ": nothing reads it\n");
    CtlRun to_full = RunCtl({"--trace", "/dev/full", "search"});
    EXPECT_EQ(to_full.exit_code, 0) << to_full.err;
    EXPECT_EQ(to_full.err, "the line trace to /dev/full stopped: No space left on device\n");
    std::ifstream kept(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me\n");

    CtlRun from_env = RunCtl({"search"});
    EXPECT_EQ(from_env.exit_code, 0) << from_env.err;
    std::ifstream traced(notes);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(traced), {}).find(" open   COM1 "), std::string::npos);
    unsetenv("FIELDBUS_TRACE");
    RunProcess({"/bin/rm", "-rf", dir});
}

}  // namespace
