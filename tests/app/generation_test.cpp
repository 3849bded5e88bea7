// The whole program from its start: the generation question, then the main
// dialog with the version list of the answer; Cancel ends everything.
#include "app/app_ids.h"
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
        {"OK untouched: older firmware", false, " - VORN K2\t(1.18L <= Ver <= 1.18s3)\n"},
        {"second button: newer firmware", true, " - VORN K2\t(Ver >= 1.18s4)\n"},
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

}  // namespace
}  // namespace apptest
