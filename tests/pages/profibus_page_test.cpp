// The PROFIBUS page hosted in a tab control, against the simulated
// instrument: its lists per generation, the module text, the checks of a
// read and the registers a write sends.
#include <optional>

#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

// Runs the page in a host dialog by means of scripts: a test sets up the simulated instrument,
// queues steps, and RunHosted carries them out while the window exists. Reads go from the
// instrument's registers through ReadFromDevice to the controls; writes go from the controls
// through WriteToDevice back to the registers, and the line records which were sent. Two tables of
// cases cover reads and writes, while single tests cover the lists, the firmware text, failures
// and a null device. A write is judged against the last read, so the tests read before they write.
const std::vector<std::string> LEGACY_ENTRIES = {
    "<1> Control command (16 bytes)",
    "<2> Real time measures (32 bytes)",
    "<3> Results and Parameters standard (32 bytes+64 words)",
};
// The position in the list is the register value, one less than the number in the text. Value 2
// therefore means the fifo entry here but the standard entry in the older list, so a value has a
// meaning only together with the generation.
const std::vector<std::string> CURRENT_ENTRIES = {
    "<1> Control command (16 bytes)",
    "<2> Real time measures (32 bytes)",
    "<3> Results fifo (32 bytes+16 words)",
    "<4> Results and Parameters lite(32 bytes+32 words)",
    "<5> Results and Parameters standard (32 bytes+64 words)",
};
// The module texts are compared whole, so the spacing and the \r\n between lines count as part of
// the expectation.
const char MODULES_16_BYTES[] = "Module 1:   16 Bytes Input  CON\r\nModule 2:   16 Bytes Output CON";
const char MODULES_32_BYTES[] = "Module 1:   32 Bytes Input  CON\r\nModule 2:   32 Bytes Output CON";
const char MODULES_16_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\nModule 2:   16 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\nModule 4:   16 Words Output CON";
const char MODULES_32_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\nModule 2:   32 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\nModule 4:   32 Words Output CON";
const char MODULES_64_WORDS[] =
    "Module 1:   32 Bytes Input  CON\r\nModule 2:   64 Words Input  CON\r\n"
    "Module 3:   32 Bytes Output CON\r\nModule 4:   64 Words Output CON";

class ProfibusPageTest : public HostedPageTest {
protected:
    HWND Address() const { return Item(page, IDC_PROFIBUS_ADDRESS); }
    HWND Spin() const { return Item(page, IDC_PROFIBUS_ADDRESS_SPIN); }
    HWND Tables() const { return Item(page, IDC_PROFIBUS_EXCHANGE_TABLE); }
    HWND Modules() const { return Item(page, IDC_PROFIBUS_MODULES); }
    HWND Firmware() const { return Item(page, IDC_PROFIBUS_FIRMWARE); }

    void RunHosted(testui::Script script) { Run(std::move(script), &page, IDD_PROFIBUS_PAGE); }

    CProfibusPage page;
};

TEST_F(ProfibusPageTest, OpensWithAddressOneSevenDashesAndTheFirstEntry) {
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        EXPECT_TRUE(::IsWindowVisible(page.m_hWnd));
        EXPECT_EQ(TextOf(Address()), "1");
        EXPECT_EQ(TextOf(Firmware()), "-------");
        EXPECT_EQ(Entries(Tables()), LEGACY_ENTRIES);
        EXPECT_EQ(Selection(Tables()), 0);
        EXPECT_EQ(TextOf(Modules()), MODULES_16_BYTES);
    }));
}

TEST_F(ProfibusPageTest, SetGenerationPicksTheListAndSelectsItsFirstEntry) {
    struct Case {
        int generation;
        const std::vector<std::string>* entries;
    };
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        for (Case c : {Case{1, &CURRENT_ENTRIES}, Case{0, &LEGACY_ENTRIES}, Case{1, &CURRENT_ENTRIES},
                       Case{7, &LEGACY_ENTRIES}, Case{-1, &LEGACY_ENTRIES}}) {
            ::SendMessageA(Tables(), CB_SETCURSEL, 2, 0);
            page.SetGeneration(c.generation);
            EXPECT_EQ(Entries(Tables()), *c.entries) << "generation " << c.generation;
            EXPECT_EQ(Selection(Tables()), 0) << "generation " << c.generation;
            EXPECT_EQ(TextOf(Modules()), MODULES_16_BYTES) << "generation " << c.generation;
        }
    }));
}

TEST_F(ProfibusPageTest, ModuleTextFollowsTheUsersPick) {
    RunHosted(testui::Script()
                  .Do([&](testui::Driver&) {
                      page.SetGeneration(GEN_CURRENT);
                      ::SetFocus(Tables());
                  })
                  .Key(VK_DOWN)
                  .Do([&](testui::Driver&) {
                      EXPECT_EQ(Selection(Tables()), 1);
                      EXPECT_EQ(TextOf(Modules()), MODULES_32_BYTES);
                  })
                  .Key(VK_END)
                  .Do([&](testui::Driver&) {
                      EXPECT_EQ(Selection(Tables()), 4);
                      EXPECT_EQ(TextOf(Modules()), MODULES_64_WORDS);
                  }));
}

// One read: what the instrument holds (nullopt: the read fails), and what the
// page then shows and answers.
struct ReadCase {
    const char* name;
    int generation;
    // A value outside 1 to 128 is refused with a message box; a failed read is refused without
    // one.
    std::optional<WORD> node;
    std::optional<WORD> table;
    // Follows the address alone: 1 when it was accepted, 0 when it was refused or not read. A
    // table that fails or lies beyond the list leaves the result as it is.
    int result;
    const char* address;  // shown afterwards; the page showed 50 before
    bool invalidAddress;
    // The register value when the list has such an entry, otherwise -1 for no selection.
    int selection;
    const char* modules;
};

class ProfibusReadTest : public ProfibusPageTest, public ::testing::WithParamInterface<ReadCase> {};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

TEST_P(ProfibusReadTest, ChecksAddressAndTable) {
    const ReadCase& c = GetParam();
    instrument.SetParameter(sim::kRegNodeAddress, c.node.value_or(5));
    instrument.SetParameter(sim::kRegExchangeTable, c.table.value_or(1));
    if (!c.node) FailRegister(REG_NODE_ADDRESS);
    if (!c.table) FailRegister(REG_EXCHANGE_TABLE);
    int result = -1;
    testui::Script script;
    script.Do([&](testui::Driver&) {
        page.SetGeneration(c.generation);
        SetSpin(Spin(), 50);
        result = page.ReadFromDevice(&device);
    });
    if (c.invalidAddress) script.ExpectMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver& d) {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(d.MessageBoxes().size(), c.invalidAddress ? 1u : 0u);
        EXPECT_EQ(TextOf(Address()), c.address);
        EXPECT_EQ(Selection(Tables()), c.selection);
        EXPECT_EQ(TextOf(Modules()), c.modules);
        EXPECT_EQ(TextOf(Firmware()), "SIM FW 1.00");
    });
    RunHosted(script);
}

// The addresses sit on both sides of each limit: 0 and 129 are refused, 1 and 128 accepted. The
// table values do the same for the lists: the older one has indexes 0 to 2, so value 3 selects
// nothing, while in the newer one 3 is the lite entry and 5 is the first value beyond the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfibusReadTest,
    ::testing::Values(
        ReadCase{"Address1", 0, 1, 0, 1, "1", false, 0, MODULES_16_BYTES},
        ReadCase{"Address128", 0, 128, 1, 1, "128", false, 1, MODULES_32_BYTES},
        ReadCase{"Address0Refused", 0, 0, 1, 0, "50", true, 1, MODULES_32_BYTES},
        ReadCase{"Address129Refused", 0, 129, 1, 0, "50", true, 1, MODULES_32_BYTES},
        ReadCase{"AddressReadFailsSilently", 0, std::nullopt, 1, 0, "50", false, 1, MODULES_32_BYTES},
        ReadCase{"Table2OfOlderIsStandard", 0, 9, 2, 1, "9", false, 2, MODULES_64_WORDS},
        ReadCase{"Table2OfNewerIsFifo", 1, 9, 2, 1, "9", false, 2, MODULES_16_WORDS},
        ReadCase{"Table3OfNewerIsLite", 1, 9, 3, 1, "9", false, 3, MODULES_32_WORDS},
        ReadCase{"Table3BeyondOlderList", 0, 9, 3, 1, "9", false, -1, ""},
        ReadCase{"Table5BeyondNewerList", 1, 9, 5, 1, "9", false, -1, ""},
        ReadCase{"TableReadFails", 1, 9, std::nullopt, 1, "9", false, -1, ""},
        ReadCase{"NothingAccepted", 1, 200, std::nullopt, 0, "50", true, -1, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(ProfibusPageTest, FailedFirmwareReadShowsSixDashesAndTheReadGoesOn) {
    instrument.SetParameter(sim::kRegNodeAddress, 42);
    FailRegister(REG_IDENTITY);
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        EXPECT_EQ(page.ReadFromDevice(&device), 1);
        EXPECT_EQ(TextOf(Firmware()), "------");
        EXPECT_EQ(TextOf(Address()), "42");
    }));
}

TEST_F(ProfibusPageTest, FirmwareTextIsCutAtNineteenCharacters) {
    instrument.SetFirmware("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        page.ReadFromDevice(&device);
        EXPECT_EQ(TextOf(Firmware()), "ABCDEFGHIJKLMNOPQRS");
    }));
}

#ifndef _WIN32
// Bytes that are not printable are kept as received and drawn over: the
// characters after them still reach the screen.
TEST_F(ProfibusPageTest, UnprintableFirmwareBytesDoNotStopTheDrawing) {
    int plain = 0;
    RunHosted(testui::Script()
                  .Do([&](testui::Driver&) {
                      instrument.SetFirmware("FW");
                      page.ReadFromDevice(&device);
                  })
                  .Do([&](testui::Driver& d) {
                      plain = CountYellowPixels(d, Firmware());
                      instrument.SetFirmware("FW\x01\x1b\x7f\xff\x80 2.0");
                      page.ReadFromDevice(&device);
                  })
                  .Do([&](testui::Driver& d) {
                      EXPECT_EQ(TextOf(Firmware()), "FW\x01\x1b\x7f\xff\x80 2.0");
                      EXPECT_GT(plain, 20);
                      EXPECT_GT(CountYellowPixels(d, Firmware()), plain + 20) << "\" 2.0\" drawn as well";
                  }));
}
#endif

// A read of node 20 and table 1 (newer lists), what the user then does, and
// what Apply sends: only what changed, address before table, and nothing
// at all when a changed setting or the page is not fit to be sent.
struct WriteCase {
    const char* name;
    // With nullopt the box is not touched at all, so it keeps the 20 from the read.
    std::optional<std::string> typed;  // into the address box
    int table;                         // picked afterwards; -1: left as read
    int result;
    // Register addresses in the order of sending.
    std::vector<std::uint16_t> written;
    // What the instrument holds afterwards; after a refused write this is still the value it had
    // before.
    WORD node;
    WORD tableHeld;
    bool invalidAddress;
};

class ProfibusWriteTest : public ProfibusPageTest, public ::testing::WithParamInterface<WriteCase> {};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

TEST_P(ProfibusWriteTest, SendsOnlyWhatTheUserChanged) {
    const WriteCase& c = GetParam();
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    instrument.SetParameter(sim::kRegExchangeTable, 1);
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
        if (c.table >= 0) Pick(Tables(), c.table);
        result = page.WriteToDevice(&device);
    });
    if (c.invalidAddress) script.ExpectMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver& d) {
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(d.MessageBoxes().size(), c.invalidAddress ? 1u : 0u);
        EXPECT_EQ(line.WrittenRegisters(), c.written);
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), c.node);
        EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), c.tableHeld);
    });
    RunHosted(script);
}

const std::vector<std::uint16_t> NOTHING;
const std::vector<std::uint16_t> ADDRESS = {REG_NODE_ADDRESS};
const std::vector<std::uint16_t> TABLE = {REG_EXCHANGE_TABLE};
const std::vector<std::uint16_t> ADDRESS_THEN_TABLE = {REG_NODE_ADDRESS, REG_EXCHANGE_TABLE};

// ChangedBack ends on the values that were read, 20 and 1, so nothing is sent and the write still
// succeeds. Typed0BelowTheRange also picks table 4, yet register and record stay as they were: a
// bad address holds back a good table too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfibusWriteTest,
    ::testing::Values(WriteCase{"Untouched", std::nullopt, -1, 1, NOTHING, 20, 1, false},
                      WriteCase{"AddressTyped", "77", -1, 1, ADDRESS, 77, 1, false},
                      WriteCase{"TablePicked", std::nullopt, 4, 1, TABLE, 20, 4, false},
                      WriteCase{"AddressThenTable", "128", 0, 1, ADDRESS_THEN_TABLE, 128, 0, false},
                      WriteCase{"ChangedBack", "20", 1, 1, NOTHING, 20, 1, false},
                      WriteCase{"Typed0BelowTheRange", "0", 4, 0, NOTHING, 20, 1, true},
                      WriteCase{"Typed129", "129", -1, 0, NOTHING, 20, 1, true},
                      WriteCase{"Typed999", "999", -1, 0, NOTHING, 20, 1, true},
                      WriteCase{"Emptied", "", 4, 0, NOTHING, 20, 1, true}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(ProfibusPageTest, AFailedWriteFailsTheApplyAndTheNextOneStillGoes) {
    RunHosted(testui::Script().Do([&](testui::Driver&) {
        ASSERT_EQ(page.ReadFromDevice(&device), 1);
        SetSpin(Spin(), 12);
        Pick(Tables(), 2);
        FailRegister(REG_NODE_ADDRESS);
        EXPECT_EQ(page.WriteToDevice(&device), 0);
        EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), 2) << "the table went after the failed address";
        instrument.SetFault({});
        EXPECT_EQ(page.WriteToDevice(&device), 1) << "still changed since the read: sent again";
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 12);
    }));
}

TEST_F(ProfibusPageTest, NoDeviceIsAFailureWithoutChange) {
    RunHosted(testui::Script().Do([&](testui::Driver& d) {
        EXPECT_EQ(page.ReadFromDevice(nullptr), 0);
        EXPECT_EQ(page.WriteToDevice(nullptr), 0);
        EXPECT_EQ(TextOf(Firmware()), "-------");
        EXPECT_TRUE(d.MessageBoxes().empty());
    }));
}

}  // namespace
}  // namespace pagetest
