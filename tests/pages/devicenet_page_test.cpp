// The DeviceNet page hosted in a tab control, against the simulated
// instrument: its lists, the checks of a read with both of its messages,
// and the registers a write sends or leaves alone.
#include <optional>

#include "pages/devicenet_page.h"
#include "pages/page_resources.h"
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

// The position in this list is the value of the baud rate register: a register holding 3 must
// select "Auto", and picking "Auto" must write 3. Reordering the entries would change what the
// read and write cases below mean.
const std::vector<std::string> BAUD_RATES = {"500 Kbds", "250 Kbds", "125 Kbds", "Auto"};
// The position is again the register's value, so the same value can mean different sizes: 3 is 255
// bytes in this older list and 96 bytes in the newer one. Value 4 has no entry here, which the
// Table4BeyondOlderList case relies on.
const std::vector<std::string> LEGACY_ENTRIES = {
    "<1> Control command (16 bytes)",
    "<2> Real time measures (32 bytes)",
    "<3> Results Fifo Access (64 bytes)",
    "<4> Upload/download Parameters (255 bytes)",
};
const std::vector<std::string> CURRENT_ENTRIES = {
    "<1> Control command (16 bytes)",
    "<2> Real time measures (32 bytes)",
    "<3> Results Fifo Access (64 bytes)",
    "<4> Upload/download Parameters (96 bytes)",
    "<5> Upload/download Parameters (255 bytes)",
};

class DeviceNetPageTest : public HostedPageTest {
protected:
    // These getters look the control up at each call through the page's window, which exists while
    // the host dialog runs. Call them inside script steps, not while the script is being built.
    HWND Address() const { return Item(page, IDC_DEVICENET_ADDRESS); }
    HWND Spin() const { return Item(page, IDC_DEVICENET_ADDRESS_SPIN); }
    HWND BaudRates() const { return Item(page, IDC_DEVICENET_BAUD_RATE); }
    HWND Tables() const { return Item(page, IDC_DEVICENET_EXCHANGE_TABLE); }
    HWND Firmware() const { return Item(page, IDC_DEVICENET_FIRMWARE); }

    void RunHosted(testui::Script script) { Run(std::move(script), &page, IDD_DEVICENET_PAGE); }

    CDeviceNetPage page;
};

TEST_F(DeviceNetPageTest, OpensWithAddressOneSixDashesAndNoBaudRate) {
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
        EXPECT_EQ(TextOf(Address()), "1");
        EXPECT_EQ(TextOf(Firmware()), "------");
        EXPECT_EQ(Entries(BaudRates()), BAUD_RATES);
        EXPECT_EQ(Selection(BaudRates()), -1);
        EXPECT_EQ(Entries(Tables()), LEGACY_ENTRIES);
        EXPECT_EQ(Selection(Tables()), 0);
    }));
}

TEST_F(DeviceNetPageTest, SetGenerationPicksTheTableListOnly) {
    struct Case {
        int generation;
        const std::vector<std::string>* entries;
    };
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        ::SendMessageA(BaudRates(), CB_SETCURSEL, 2, 0);
        for (Case c : {Case{1, &CURRENT_ENTRIES}, Case{0, &LEGACY_ENTRIES}, Case{2, &LEGACY_ENTRIES}}) {
            ::SendMessageA(Tables(), CB_SETCURSEL, 3, 0);
            page.SetGeneration(c.generation);
            EXPECT_EQ(Entries(Tables()), *c.entries) << "generation " << c.generation;
            EXPECT_EQ(Selection(Tables()), 0) << "generation " << c.generation;
            EXPECT_EQ(Entries(BaudRates()), BAUD_RATES);
            EXPECT_EQ(Selection(BaudRates()), 2) << "the baud rate list is not rebuilt";
        }
    }));
}

// One read; before it the page shows address 50 and "125 Kbds".
struct ReadCase {
    // Becomes part of the gtest name, so it must be unique within the suite and hold just letters,
    // digits or underscores.
    const char* name;
    int generation;
    std::optional<WORD> node;  // nullopt: the read fails
    std::optional<WORD> baud;
    std::optional<WORD> table;
    // 1 when both address and baud rate were read and accepted, otherwise 0. The table has no say:
    // TableReadFails still expects 1.
    int result;
    const char* address;
    // 2 is the "125 Kbds" set before the read, so it stands for a selection the read left alone.
    int baudSelection;
    // -1 when the table read fails or its value is beyond the list. SetGeneration has just
    // selected 0, so -1 means the read itself cleared the selection.
    int tableSelection;
    std::vector<std::string> messages;  // in order
};

class DeviceNetReadTest : public DeviceNetPageTest, public ::testing::WithParamInterface<ReadCase> {};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DeviceNetReadTest, ChecksAddressBaudRateAndTable) {
    const ReadCase& c = GetParam();
    instrument.SetParameter(sim::kRegNodeAddress, c.node.value_or(5));
    instrument.SetParameter(sim::kRegBaudRate, c.baud.value_or(0));
    instrument.SetParameter(sim::kRegExchangeTable, c.table.value_or(1));
    if (!c.node) FailRegister(REG_NODE_ADDRESS);
    if (!c.baud) FailRegister(REG_BAUD_RATE);
    if (!c.table) FailRegister(REG_EXCHANGE_TABLE);
    // One fault at a time: both reads fail as the three attempts at each of
    // firmware, address and baud rate get damaged replies.
    if (!c.node && !c.baud) instrument.SetFault({sim::Fault::BadCrc, 9, -1});
    int result = -1;
    testui::Script script;
    script.Do([&](testui::Driver&) {
        page.SetGeneration(c.generation);
        SetSpin(Spin(), 50);
        ::SendMessageA(BaudRates(), CB_SETCURSEL, 2, 0);
        result = page.ReadFromDevice(&device);
    });
    for (const std::string& message : c.messages) script.ExpectMessageBox(message, MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver& d) {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(d.MessageBoxes().size(), c.messages.size());
        EXPECT_EQ(TextOf(Address()), c.address);
        EXPECT_EQ(Selection(BaudRates()), c.baudSelection);
        EXPECT_EQ(Selection(Tables()), c.tableSelection);
    });
    RunHosted(script);
}

const std::vector<std::string> NO_MESSAGE;
const std::vector<std::string> INVALID_ADDRESS = {"Invalid Address"};
const std::vector<std::string> INVALID_BAUD_RATE = {"Invalid BaudRate"};

// Addresses run from 0 to 63 and baud rates from 0 to 3, each side of the upper limits being
// tried. The two are judged separately: address 64 with baud rate 1 returns 0 and keeps "50" in
// the box, yet selects "250 Kbds". With both wrong, the address message comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNetReadTest,
    ::testing::Values(
        ReadCase{"Address0", 0, 0, 1, 0, 1, "0", 1, 0, NO_MESSAGE},
        ReadCase{"Address63", 0, 63, 0, 0, 1, "63", 0, 0, NO_MESSAGE},
        ReadCase{"Address64RefusedBaudTaken", 0, 64, 1, 0, 0, "50", 1, 0, INVALID_ADDRESS},
        ReadCase{"Baud3IsAuto", 0, 7, 3, 0, 1, "7", 3, 0, NO_MESSAGE},
        ReadCase{"Baud4Refused", 0, 7, 4, 0, 0, "7", 2, 0, INVALID_BAUD_RATE},
        ReadCase{"Baud7RefusedAddressTaken", 0, 7, 7, 0, 0, "7", 2, 0, INVALID_BAUD_RATE},
        ReadCase{"BothRefusedInOrder", 0, 64, 4, 0, 0, "50", 2, 0, {"Invalid Address", "Invalid BaudRate"}},
        ReadCase{"BothReadsFailSilently", 0, std::nullopt, std::nullopt, 2, 0, "50", 2, 2, NO_MESSAGE},
        ReadCase{"Table3OfOlderIs255Bytes", 0, 7, 0, 3, 1, "7", 0, 3, NO_MESSAGE},
        ReadCase{"Table3OfNewerIs96Bytes", 1, 7, 0, 3, 1, "7", 0, 3, NO_MESSAGE},
        ReadCase{"Table4BeyondOlderList", 0, 7, 0, 4, 1, "7", 0, -1, NO_MESSAGE},
        ReadCase{"Table4OfNewer", 1, 7, 0, 4, 1, "7", 0, 4, NO_MESSAGE},
        ReadCase{"TableReadFails", 1, 7, 0, std::nullopt, 1, "7", 0, -1, NO_MESSAGE}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceNetPageTest, FailedFirmwareReadShowsSixDashesAndTheReadGoesOn) {
    instrument.SetFirmware("DN 2.04");
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        page.ReadFromDevice(&device);
        EXPECT_EQ(TextOf(Firmware()), "DN 2.04");
        FailRegister(REG_IDENTITY);
        instrument.SetParameter(sim::kRegBaudRate, 3);
        EXPECT_EQ(page.ReadFromDevice(&device), 1);
        EXPECT_EQ(TextOf(Firmware()), "------");
        EXPECT_EQ(Selection(BaudRates()), 3);
    }));
}

// A read of node 20, "250 Kbds" and table 2 (newer lists), what the user
// then does, and what Apply sends: only what changed, in the order address,
// baud rate, table, and nothing when a changed address is refused.
struct WriteCase {
    const char* name;
    std::optional<std::string> typed;  // into the address box
    int baud;                          // picked afterwards; -1: left as read
    int table;
    int result;
    // Registers in the order they were written; empty when the write must send nothing.
    std::vector<std::uint16_t> written;
    // The next three are what the instrument holds after the write. A value of 20, 1 or 2
    // respectively is the one set before the read.
    WORD node;
    WORD baudHeld;
    WORD tableHeld;
    bool invalidAddress;
};

class DeviceNetWriteTest : public DeviceNetPageTest, public ::testing::WithParamInterface<WriteCase> {};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DeviceNetWriteTest, SendsOnlyWhatTheUserChanged) {
    const WriteCase& c = GetParam();
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    instrument.SetParameter(sim::kRegBaudRate, 1);
    instrument.SetParameter(sim::kRegExchangeTable, 2);
    HWND address = nullptr;
    int result = -1;
    testui::Script script;
    script.Do([&](testui::Driver&) {
        page.SetGeneration(GEN_CURRENT);
        ASSERT_EQ(page.ReadFromDevice(&device), 1);
        address = Address();
    });
    if (c.typed) TypeInto(script, &address, *c.typed);
    script.Do([&](testui::Driver&) {
        if (c.baud >= 0) Pick(BaudRates(), c.baud);
        if (c.table >= 0) Pick(Tables(), c.table);
        result = page.WriteToDevice(&device);
    });
    if (c.invalidAddress) script.ExpectMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver& d) {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(d.MessageBoxes().size(), c.invalidAddress ? 1u : 0u);
        EXPECT_EQ(line.WrittenRegisters(), c.written);
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), c.node);
        EXPECT_EQ(instrument.Parameter(sim::kRegBaudRate), c.baudHeld);
        EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), c.tableHeld);
    });
    RunHosted(script);
}

const std::vector<std::uint16_t> NOTHING;
const std::vector<std::uint16_t> ADDRESS = {REG_NODE_ADDRESS};
const std::vector<std::uint16_t> BAUD_RATE = {REG_BAUD_RATE};
const std::vector<std::uint16_t> ALL_IN_ORDER = {REG_NODE_ADDRESS, REG_BAUD_RATE, REG_EXCHANGE_TABLE};

// A refused address holds back the other changes too: Typed64 also picks baud rate 0 and Emptied
// also picks table 0, yet the instrument keeps 1 and 2. AllInOrder types "0", the lowest valid
// address, which must not be taken for an empty box.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNetWriteTest,
    ::testing::Values(WriteCase{"Untouched", std::nullopt, -1, -1, 1, NOTHING, 20, 1, 2, false},
                      WriteCase{"Address63Typed", "63", -1, -1, 1, ADDRESS, 63, 1, 2, false},
                      WriteCase{"BaudRatePicked", std::nullopt, 3, -1, 1, BAUD_RATE, 20, 3, 2, false},
                      WriteCase{"AllInOrder", "0", 2, 4, 1, ALL_IN_ORDER, 0, 2, 4, false},
                      WriteCase{"Typed64", "64", 0, -1, 0, NOTHING, 20, 1, 2, true},
                      WriteCase{"Typed100", "100", -1, -1, 0, NOTHING, 20, 1, 2, true},
                      WriteCase{"Emptied", "", -1, 0, 0, NOTHING, 20, 1, 2, true}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceNetPageTest, NoDeviceIsAFailureWithoutChange) {
    RunHosted(testui::Script().Do([&](testui::Driver& d) {
        EXPECT_EQ(page.ReadFromDevice(nullptr), 0);
        EXPECT_EQ(page.WriteToDevice(nullptr), 0);
        EXPECT_EQ(TextOf(Firmware()), "------");
        EXPECT_TRUE(d.MessageBoxes().empty());
    }));
}

}  // namespace
}  // namespace pagetest
