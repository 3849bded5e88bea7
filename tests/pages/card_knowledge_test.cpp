// What a page says about the card is what the card holds: a write the user
// took back, a value only writing can mend, a list the read left empty, a
// line whose replies belong to other requests, and an emptied address box.
// The pages are driven as the user drives them (keys into the box, a list's
// pick with its notification) and watched through their controls.
#include <optional>

#include "pages/devicenet_page.h"
#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

using testsupport::Hostility;

class CardKnowledgeTest : public HostedPageTest {
protected:
    HWND ProfibusAddress() const { return Item(profibus, IDC_PROFIBUS_ADDRESS); }
    HWND ProfibusTables() const { return Item(profibus, IDC_PROFIBUS_EXCHANGE_TABLE); }
    HWND DeviceNetAddress() const { return Item(devicenet, IDC_DEVICENET_ADDRESS); }
    HWND BaudRates() const { return Item(devicenet, IDC_DEVICENET_BAUD_RATE); }
    HWND DeviceNetTables() const { return Item(devicenet, IDC_DEVICENET_EXCHANGE_TABLE); }

    void RunProfibus(testui::Script script) { Run(std::move(script), &profibus, IDD_PROFIBUS_PAGE); }
    void RunDeviceNet(testui::Script script) {
        instrument.SetKind(FIELDBUS_DEVICENET);
        Run(std::move(script), &devicenet, IDD_DEVICENET_PAGE);
    }

    CProfibusPage profibus;
    CDeviceNetPage devicenet;
    HWND edit = nullptr;  // the address box of the page under test, once shown
};

// The card holds 20; 21 is typed and applied, then 20: both go out, both
// are confirmed, and the card ends as the box shows.
TEST_F(CardKnowledgeTest, TypingTheOldValueBackAfterAWriteWritesItAgain) {
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    int first = -1;
    int second = -1;
    testui::Script script;
    script.Do([&](testui::Driver&) {
        ASSERT_EQ(profibus.ReadFromDevice(&device), 1);
        edit = ProfibusAddress();
    });
    TypeInto(script, &edit, "21");
    script.Do([&](testui::Driver&) { first = profibus.WriteToDevice(&device); });
    TypeInto(script, &edit, "20");
    script.Do([&](testui::Driver&) {
        second = profibus.WriteToDevice(&device);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 20);
        EXPECT_EQ(line.WrittenRegisters(), (std::vector<std::uint16_t>{REG_NODE_ADDRESS}));
    });
    RunProfibus(script);
}

// A value the read refused stays on screen as before; choosing it is a
// change the card needs, so it is written.
TEST_F(CardKnowledgeTest, TheValueShownAfterARefusedReadCanBeWritten) {
    instrument.SetParameter(sim::kRegNodeAddress, 0);
    int result = -1;
    testui::Script script;
    script.Do([&](testui::Driver&) {
        profibus.ReadFromDevice(&device);
        edit = ProfibusAddress();
    });
    script.ExpectMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver&) { EXPECT_EQ(TextOf(edit), "1"); });
    TypeInto(script, &edit, "1");
    script.Do([&](testui::Driver&) {
        result = profibus.WriteToDevice(&device);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 1);
    });
    RunProfibus(script);
}

TEST_F(CardKnowledgeTest, TheBaudRateShownAfterARefusedSecondReadCanBeWritten) {
    instrument.SetParameter(sim::kRegBaudRate, 1);
    testui::Script script;
    script.Do([&](testui::Driver&) {
        ASSERT_EQ(devicenet.ReadFromDevice(&device), 1);
        instrument.SetParameter(sim::kRegBaudRate, 7);
        devicenet.ReadFromDevice(&device);
    });
    script.ExpectMessageBox("Invalid BaudRate", MB_ICONERROR | MB_OK);
    script.Do([&](testui::Driver&) {
        ASSERT_EQ(Selection(BaudRates()), 1) << "the list keeps what it showed";
        Pick(BaudRates(), 1);
        EXPECT_EQ(devicenet.WriteToDevice(&device), 1);
        EXPECT_EQ(instrument.Parameter(sim::kRegBaudRate), 1);
    });
    RunDeviceNet(script);
}

// A table beyond the list leaves the list empty; an address the user
// changes still goes out, and the Apply that wrote it is complete.
TEST_F(CardKnowledgeTest, AnUntouchedEmptyListBlocksNothing) {
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    instrument.SetParameter(sim::kRegExchangeTable, 7);
    for (bool isProfibus : {true, false}) {
        SCOPED_TRACE(isProfibus ? "PROFIBUS" : "DeviceNet");
        testui::Script script;
        script.Do([&](testui::Driver&) {
            CFieldbusPage& page = isProfibus ? static_cast<CFieldbusPage&>(profibus) : devicenet;
            page.ReadFromDevice(&device);
            ASSERT_EQ(Selection(isProfibus ? ProfibusTables() : DeviceNetTables()), -1);
            edit = isProfibus ? ProfibusAddress() : DeviceNetAddress();
        });
        TypeInto(script, &edit, "21");
        script.Do([&](testui::Driver& d) {
            CFieldbusPage& page = isProfibus ? static_cast<CFieldbusPage&>(profibus) : devicenet;
            EXPECT_EQ(page.WriteToDevice(&device), 1);
            EXPECT_TRUE(d.MessageBoxes().empty());
            EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 21);
            EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), 7) << "the empty list is not written";
            instrument.SetParameter(sim::kRegNodeAddress, 20);
        });
        if (isProfibus) {
            RunProfibus(script);
        } else {
            RunDeviceNet(script);
        }
    }
}

// Lines whose replies may belong to other requests: what a Read shows is
// the card's own, or the Read fails; a table picked then reaches the card.
TEST_F(CardKnowledgeTest, AReadOverALineOfOtherRequestsRepliesShowsTheCardsValuesOrFails) {
    const testsupport::HostileMode modes[] = {
        {Hostility::Duplicate, 500}, {Hostility::Duplicate, 2000}, {Hostility::Duplicate, 20000},
        {Hostility::StaleByOne}};
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    instrument.SetParameter(sim::kRegBaudRate, 1);
    instrument.SetParameter(sim::kRegExchangeTable, 3);
    RunDeviceNet(testui::Script().Do([&](testui::Driver&) {
        devicenet.SetGeneration(GEN_CURRENT);
        for (const testsupport::HostileMode& mode : modes) {
            SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode.kind) << ", " << mode.delayUs << " us");
            line.SetMode(mode);
            if (devicenet.ReadFromDevice(&device) == 1) {
                EXPECT_EQ(TextOf(DeviceNetAddress()), "20");
                EXPECT_EQ(Selection(BaudRates()), 1);
                EXPECT_TRUE(Selection(DeviceNetTables()) == 3 || Selection(DeviceNetTables()) == -1);
            }
            Pick(DeviceNetTables(), 1);
            if (devicenet.WriteToDevice(&device) == 1) {
                EXPECT_EQ(instrument.Parameter(sim::kRegExchangeTable), 1);
            }
            instrument.SetParameter(sim::kRegExchangeTable, 3);
        }
        line.SetMode({});
        EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 20);
        EXPECT_EQ(instrument.Parameter(sim::kRegBaudRate), 1);
    }));
}

// What the box shows decides, the same on every system: an up-down may
// report an empty or odd box as a position without complaint.
TEST_F(CardKnowledgeTest, AnAddressBoxThatShowsNoNumberInRangeIsRefusedAndNothingSent) {
    instrument.SetParameter(sim::kRegNodeAddress, 20);
    for (const char* text : {"", "abc", "64", "123456"}) {
        SCOPED_TRACE(std::string("box \"") + text + "\"");
        int result = -1;
        testui::Script script;
        script.Do([&](testui::Driver&) {
            ASSERT_EQ(devicenet.ReadFromDevice(&device), 1);
            ::SetWindowTextA(DeviceNetAddress(), text);
            result = devicenet.WriteToDevice(&device);
        });
        script.ExpectMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
        script.Do([&](testui::Driver&) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(line.WrittenRegisters().empty());
            EXPECT_EQ(instrument.Parameter(sim::kRegNodeAddress), 20);
        });
        RunDeviceNet(script);
    }
}

}  // namespace
}  // namespace pagetest
