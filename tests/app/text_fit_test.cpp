// Every text of every window fits the control that shows it: labels, button
// and radio captions, group box titles, every entry of every list (as the
// closed list shows it), the module texts and the version list. The
// templates were laid out for the 8-point faces' metrics; a face with wider
// glyphs or other base units cuts texts short.
#include <string>
#include <utility>
#include <vector>

#include "app/app_ids.h"
#include "pages/page_resources.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using display::Driver;
using display::Script;

// Room the classic look leaves around a caption.
constexpr int kPushButtonFrame = 4;  // edge, focus rectangle and a pixel, each side
constexpr int kMarkRoom = 13 + 4;    // the radio mark or check box and its gap
constexpr int kGroupInset = 8;       // the title's distance from either end of the frame
constexpr int kEditMargin = 1;       // between an edit's border and its text, each side

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

std::string TextOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

SIZE ClientSize(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// The box DrawText gives the text in that font and format, wrapping within width.
SIZE Measure(HFONT font, const std::string& text, UINT format, int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT rc{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &rc, format | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

HFONT FontOf(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)); }

struct Check {
    std::vector<std::string> cut;

    void Fits(HWND hwnd, const std::string& what, SIZE need, SIZE room) {
        if (need.cx <= room.cx && need.cy <= room.cy) return;
        cut.push_back("control " + std::to_string(GetDlgCtrlID(hwnd)) + " " + what + ": needs " +
                      std::to_string(need.cx) + " x " + std::to_string(need.cy) + ", has " + std::to_string(room.cx) +
                      " x " + std::to_string(room.cy));
    }

    void Button(HWND hwnd) {
        std::string text = TextOf(hwnd);
        if (text.empty()) return;
        HFONT font = FontOf(hwnd);
        SIZE room = ClientSize(hwnd);
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            room.cx -= 2 * kGroupInset;
            Fits(hwnd, "title \"" + text + "\"", Measure(font, text, DT_SINGLELINE, room.cx), room);
            return;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: {
            room.cx -= kMarkRoom;
            UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
            Fits(hwnd, "caption \"" + text + "\"", Measure(font, text, format, room.cx), room);
            return;
        }
        default:
            // Push buttons, and the image buttons, whose caption is one line below the picture.
            room.cx -= 2 * kPushButtonFrame;
            Fits(hwnd, "caption \"" + text + "\"", Measure(font, text, DT_SINGLELINE, room.cx), room);
        }
    }

    void Static(HWND hwnd, HFONT font) {
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        DWORD type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return;
        std::string text = TextOf(hwnd);
        // A line break at the end starts no line that shows anything.
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty()) return;
        SIZE room = ClientSize(hwnd);
        UINT format = (type == SS_LEFTNOWORDWRAP ? 0 : DT_WORDBREAK) | DT_EXPANDTABS;
        Fits(hwnd, "label \"" + text + "\"", Measure(font, text, format, room.cx), room);
    }

    // Every entry as the closed list shows it when chosen.
    void Combo(HWND hwnd) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(SendMessageA(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
        SIZE room{info.rcItem.right - info.rcItem.left, info.rcItem.bottom - info.rcItem.top};
        auto count = static_cast<int>(SendMessageA(hwnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[256] = {};
            SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            Fits(hwnd, std::string("entry \"") + entry + "\"", Measure(FontOf(hwnd), entry, DT_SINGLELINE, room.cx),
                 room);
        }
    }

    // Multi-line edits show each line as it stands, without wrapping.
    void Edit(HWND hwnd) {
        std::string text = TextOf(hwnd);
        if (text.empty()) return;
        SIZE room = ClientSize(hwnd);
        room.cx -= 2 * kEditMargin;
        Fits(hwnd, "text \"" + text + "\"", Measure(FontOf(hwnd), text, 0, room.cx), room);
    }

    void Window(HWND root, HWND versionList, HFONT versionFont) {
        std::vector<HWND> children;
        EnumChildWindows(
            root,
            [](HWND child, LPARAM all) {
                reinterpret_cast<std::vector<HWND>*>(all)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) {
            std::string kind = ClassOf(child);
            if (kind == WC_BUTTONA) Button(child);
            if (kind == WC_STATICA) Static(child, child == versionList ? versionFont : FontOf(child));
            if (kind == WC_COMBOBOXA) Combo(child);
            if (kind == WC_EDITA && ClassOf(GetParent(child)) != WC_COMBOBOXA) Edit(child);
        }
    }
};

// The version list's font, as the main dialog sets it: Tahoma 10 points, bold.
HFONT VersionListFont() {
    return CreateFontA(-MulDiv(10, 96, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
}

std::vector<std::string> CutTexts(Driver& d, HWND root) {
    HFONT versionFont = VersionListFont();
    Check check;
    check.Window(root, d.Control(IDC_INFO_TEXT), versionFont);
    DeleteObject(versionFont);
    return check.cut;
}

// A tab in the version list must show as a gap a reader sees: at least a space.
void ExpectTabsShowAsGaps(const std::string& versions) {
    HFONT font = VersionListFont();
    SIZE space = Measure(font, " ", DT_SINGLELINE, 1000);
    std::size_t start = 0;
    while (start < versions.size()) {
        std::size_t end = versions.find('\n', start);
        std::string line = versions.substr(start, end - start);
        if (std::size_t tab = line.find('\t'); tab != std::string::npos) {
            std::string before = line.substr(0, tab);
            int gap = Measure(font, before + "\t", DT_SINGLELINE | DT_EXPANDTABS, 1000).cx -
                      Measure(font, before, DT_SINGLELINE, 1000).cx;
            EXPECT_GE(gap, space.cx) << "after \"" << before << "\"";
        }
        start = end == std::string::npos ? versions.size() : end + 1;
    }
    DeleteObject(font);
}

std::pair<int, int> ClientOf(Driver& d) {
    SIZE size = ClientSize(d.Active());
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

// Template units through base units of 6 x 13 ("MS Sans Serif" and "Tahoma"
// at 8 points), rounded as MulDiv rounds: 391 x 258 units are 587 x 419.
TEST_F(ConfiguratorTest, DialogsTakeTheirSizeFromTheFacesBaseUnits) {
    Instrument(1);
    std::pair<int, int> generation, main, about;
    Script script;
    script.Do([&](Driver& d) { generation = ClientOf(d); })
        .Click(IDOK)
        .WaitFor("the main dialog", [](Driver& d) { return d.Control(IDC_SEARCH_DEVICE) != nullptr; })
        .Do([&](Driver& d) { main = ClientOf(d); })
        .Key(VK_SPACE, display::kAlt)
        .ChooseMenuItem("About FieldBus...")
        .WaitForWindow("About FieldBus")
        .Do([&](Driver& d) { about = ClientOf(d); })
        .Click(IDOK)
        .Click(IDCANCEL);
    display::Outcome run = RunProgram(script);
    ASSERT_TRUE(run.ok) << run.failure;
    EXPECT_EQ(generation, std::make_pair(534, 185));
    EXPECT_EQ(main, std::make_pair(587, 419));
    EXPECT_EQ(about, std::make_pair(353, 89));
}

TEST_F(ConfiguratorTest, GenerationDialogShowsEveryTextWhole) {
    Instrument(1);
    Script script;
    script.Do([](Driver& d) { EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}); }).Key(VK_ESCAPE);
    display::Outcome run = RunProgram(script);
    ASSERT_TRUE(run.ok) << run.failure;
}

TEST_F(ConfiguratorTest, MainDialogAndAboutBoxShowEveryTextWhole) {
    Instrument(1);
    for (int generation : {GEN_LEGACY, GEN_CURRENT}) {
        SCOPED_TRACE(generation);
        Script script;
        script
            .Do([](Driver& d) {
                EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{});
                ExpectTabsShowAsGaps(d.Text(d.Control(IDC_INFO_TEXT)));
            })
            .Key(VK_SPACE, display::kAlt)
            .ChooseMenuItem("About FieldBus...")
            .WaitForWindow("About FieldBus")
            .Do([](Driver& d) { EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}); })
            .Click(IDOK)
            .Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script, generation);
        ASSERT_TRUE(run.ok) << run.failure;
    }
}

// Each page with both generations' lists, and with the module text of
// every PROFIBUS table chosen in turn.
TEST_F(ConfiguratorTest, FieldbusPagesShowEveryTextWhole) {
    struct Case {
        const char* name;
        WORD kind;
        int table;
    };
    const Case cases[] = {
        {"PROFIBUS", FIELDBUS_PROFIBUS, IDC_PROFIBUS_EXCHANGE_TABLE},
        {"DeviceNet", FIELDBUS_DEVICENET, IDC_DEVICENET_EXCHANGE_TABLE},
    };
    for (const Case& c : cases) {
        for (int generation : {GEN_LEGACY, GEN_CURRENT}) {
            SCOPED_TRACE(std::string(c.name) + " generation " + std::to_string(generation));
            testsupport::SimulatedInstrument& sim = Instrument(1, {.kind = c.kind, .firmware = "PB-DPV1 2.05"});
            Script script;
            script.Click(IDC_SEARCH_DEVICE)
                .ExpectMessageBox("Upload Complete", MB_OK)
                .Do([&](Driver& d) {
                    HWND table = d.Control(c.table);
                    ASSERT_NE(table, nullptr);
                    auto count = static_cast<int>(SendMessageA(table, CB_GETCOUNT, 0, 0));
                    for (int i = 0; i < count; ++i) {
                        SendMessageA(table, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                        SendMessageA(GetParent(table), WM_COMMAND, MAKEWPARAM(c.table, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(table));
                        EXPECT_EQ(CutTexts(d, d.Active()), std::vector<std::string>{}) << "table entry " << i;
                    }
                })
                .Click(IDCANCEL);
            display::Outcome run = RunMainDialog(script, generation);
            ASSERT_TRUE(run.ok) << run.failure;
            sim.server().Vanish();  // the next case's instrument takes COM1
            instruments_.clear();
        }
    }
}

}  // namespace
}  // namespace apptest
