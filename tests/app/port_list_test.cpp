// The port list names the port in use: every port the machine has, the
// remembered one, and a port name typed into the box.
#include "app/app_ids.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

const std::vector<std::string> kAlwaysListed = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"};

std::vector<std::string> Entries(Driver& d) {
    std::vector<std::string> entries;
    for (int i = 0; i < d.Send(IDC_PORT, CB_GETCOUNT); ++i) {
        char name[16] = {};
        d.Send(IDC_PORT, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        entries.emplace_back(name);
    }
    return entries;
}

std::vector<std::string> ListedWith(std::vector<std::string> more) {
    std::vector<std::string> entries = kAlwaysListed;
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

std::string Selected(Driver& d) {
    const auto index = static_cast<int>(d.Send(IDC_PORT, CB_GETCURSEL));
    if (index < 0) return "(none)";
    char name[16] = {};
    d.Send(IDC_PORT, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
    return name;
}

// Replaces what the box holds with text, as a person does with the keyboard.
Script& TypeIntoPortBox(Script& script, const std::string& text) {
    script.Click(IDC_PORT).Key(VK_END);
    for (int i = 0; i < 8; ++i) script.Key(VK_BACK);
    return script.Type(text);
}

TEST_F(ConfiguratorTest, PortListShowsThePortsPresentAndThePortInUse) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        std::vector<int> present;
        std::vector<std::string> entries;
        const char* selected;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"a port beyond COM6 the machine has", std::nullopt, {1, 12}, ListedWith({"COM12"}), "COM1", {}},
        {"remembered COM7, present", 7, {7}, ListedWith({"COM7"}), "COM7", {}},
        {"remembered COM8, gone", 8, {12}, ListedWith({"COM8", "COM12"}), "COM8", {"Invalid Serial Port"}},
        {"remembered 0: no port open", 0, {}, kAlwaysListed, "(none)", {}},
        {"remembered a number no port has", 70000, {}, kAlwaysListed, "(none)", {"Invalid Serial Port"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) WriteSettings(PortBytes(*c.stored));
        for (int port : c.present) Instrument(port);
        Script script;
        for (const std::string& box : c.boxes) script.ExpectMessageBox(box, MB_ICONERROR);
        script
            .Do([&c](Driver& d) {
                EXPECT_EQ(Entries(d), c.entries);
                EXPECT_EQ(Selected(d), c.selected);
                EXPECT_EQ(d.Text(IDC_PORT), std::string(c.selected) == "(none)" ? "" : c.selected);
            })
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(BoxTexts(driver_), c.boxes);
        instruments_.clear();
        std::remove((dir_ + "/" + kSettingsFileName).c_str());
    }
}

// A PROFIBUS card behind COM1, a DeviceNet card behind COM7: the page that
// Search brings tells which port it went to.
TEST_F(ConfiguratorTest, TypedPortNameIsUsedOnEnterOrLeavingTheBoxAndAnythingElseGivesWay) {
    struct Case {
        const char* name;
        const char* typed;
        bool enter;  // else the click on Search Device leaves the box
        const char* shown;
        const char* page;
        int saved;
    };
    const Case cases[] = {
        {"a port name and Enter", "COM7", true, "COM7", "DEVICENET", 7},
        {"in lower case, leaving for Search", "com7", false, "COM7", "DEVICENET", 7},
        {"not a port name and Enter", "COM7x", true, "COM1", "PROFIBUS", 1},
        {"not a port name, leaving for Search", "port 7", false, "COM1", "PROFIBUS", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument(1);
        Instrument(7, {.address = 63, .kind = FIELDBUS_DEVICENET});
        Script script;
        TypeIntoPortBox(script, c.typed);
        if (c.enter) {
            script.Key(VK_RETURN).Do([&c](Driver& d) {
                EXPECT_EQ(d.Text(IDC_PORT), c.shown);
                EXPECT_EQ(Selected(d), c.shown);
            });
        }
        script.Click(IDC_SEARCH_DEVICE)
            .ExpectMessageBox("Upload Complete", MB_OK)
            .Do([&c](Driver& d) {
                EXPECT_EQ(d.Text(IDC_PORT), c.shown);
                EXPECT_EQ(Entries(d), ListedWith({"COM7"})) << "one entry for COM7, in its place";
                char tab[32] = {};
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = tab;
                item.cchTextMax = sizeof tab;
                d.Send(IDC_PAGE_TABS, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
                EXPECT_STREQ(tab, c.page);
            })
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        EXPECT_EQ(ReadSettings(), PortBytes(c.saved));
        instruments_.clear();
        std::remove((dir_ + "/" + kSettingsFileName).c_str());
    }
}

}  // namespace
}  // namespace apptest
