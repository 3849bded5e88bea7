// The whole program from its start: the generation question, then the main
// dialog with the version list of the answer; Cancel ends everything.
#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

constexpr char kTitle[] = "VORN Fieldbus Configurator - Ver : 1.2.0.0 (10/08/06)";

bool MainDialogShown(Driver& d) { return d.Control(IDC_SEARCH_DEVICE) != nullptr; }

TEST_F(ConfiguratorTest, GenerationChoiceDecidesTheVersionListOfTheMainDialog) {
    struct Case {
        const char* name;
        bool chooseSecond;
        const char* firstLine;
    };
    const Case cases[] = {
        {"OK untouched: older firmware", false, " - VORN K2 \t(1.18L <= Ver <= 1.18s3)\n"},
        {"second button: newer firmware", true, " - VORN K2 \t(Ver >= 1.18s4)\n"},
    };
    Instrument(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string versions;
        Script script;
        script.Do([](Driver& d) {
            EXPECT_EQ(d.Text(d.Active()), kTitle);
            EXPECT_TRUE(d.Checked(IDC_GEN_LEGACY));
            EXPECT_FALSE(d.Checked(IDC_GEN_CURRENT));
        });
        if (c.chooseSecond) script.Click(IDC_GEN_CURRENT);
        script.Click(IDOK)
            .WaitFor("the main dialog", MainDialogShown)
            .Do([&](Driver& d) {
                EXPECT_EQ(d.Text(d.Active()), kTitle);
                versions = d.Text(IDC_INFO_TEXT);
            })
            .Click(IDCANCEL);
        display::Outcome run = RunProgram(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, FALSE);  // the program ends; no message loop follows
        EXPECT_EQ(versions.rfind(c.firstLine, 0), 0u) << versions;
        EXPECT_EQ(ReadSettings(), PortBytes(1));
    }
}

// Cancel, Esc and the close box end the program at once: no main dialog
// (the script would end while it ran) and no fieldbus.dat.
TEST_F(ConfiguratorTest, CancellingTheGenerationChoiceEndsWithoutTouchingTheSettings) {
    WriteSettings(PortBytes(3));
    for (const char* way : {"Cancel", "Esc", "close box"}) {
        SCOPED_TRACE(way);
        Script script;
        if (way == std::string("Cancel")) script.Click(IDCANCEL);
        if (way == std::string("Esc")) script.Key(VK_ESCAPE);
        if (way == std::string("close box")) script.Close();
        display::Outcome run = RunProgram(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(run.result, FALSE);
        EXPECT_TRUE(BoxTexts(driver_).empty());
        EXPECT_EQ(ReadSettings(), PortBytes(3));
    }
    WriteSettings({});
    display::Outcome run = RunProgram(Script().Click(IDCANCEL));
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(ReadSettings(), std::vector<unsigned char>{});
}

// The answer reaches the pages too: the newer firmware's five PROFIBUS
// tables, the older one's three. And the main dialog is the program's main
// window, so the about box opened from it is owned by it.
TEST_F(ConfiguratorTest, GenerationChoiceReachesThePageAndTheMainDialogOwnsTheAboutBox) {
    Instrument(1, {.kind = FIELDBUS_PROFIBUS, .node = 12, .table = 1});
    for (bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "newer firmware" : "older firmware");
        LRESULT tables = 0;
        HWND owner = nullptr;
        HWND main = nullptr;
        Script script;
        if (newer) script.Click(IDC_GEN_CURRENT);
        script.Click(IDOK)
            .WaitFor("the main dialog", MainDialogShown)
            .Click(IDC_SEARCH_DEVICE)
            .ExpectMessageBox("Upload Complete", MB_OK)
            .Do([&](Driver& d) {
                tables = d.Send(IDC_PROFIBUS_EXCHANGE_TABLE, CB_GETCOUNT);
                main = d.Active();
            })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("About FieldBus...")
            .WaitForWindow("About FieldBus")
            .Do([&](Driver& d) { owner = GetWindow(d.Active(), GW_OWNER); })
            .Click(IDOK)
            .Click(IDCANCEL);
        display::Outcome run = RunProgram(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(tables, newer ? 5 : 3);
        EXPECT_NE(main, nullptr);
        EXPECT_EQ(owner, main);
    }
}

}  // namespace
}  // namespace apptest
