// The up-down control with its buddy, as the address fields use it: range
// packing, the position and its error flag, the buddy's text, keys, clicks
// and auto-repeat.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kBuddy = 1007;
constexpr WORD kSpin = 1008;
constexpr WORD kLone = 1009;

// The low word holds the position and the high word is nonzero on error, so comparing the whole
// result with a small number, as in Pos(spin) == 1, also asserts that no error was flagged.
LRESULT Pos(HWND spin) { return SendMessageA(spin, UDM_GETPOS, 0, 0); }

class UpDownTest : public DialogTest {
protected:
    void SetUp() override {
        // Order matters: UDS_AUTOBUDDY takes the control just before it, so the edit field must
        // precede kSpin. kLone has style 0 and therefore neither buddy, arrow keys nor alignment.
        items = {
            Item("Edit", "", kBuddy, 108, 55, 42, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL),
            Item("msctls_updown32", "Spin1", kSpin, 146, 55, 11, 12,
                 UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT),
            Item("msctls_updown32", "", kLone, 180, 55, 11, 20, 0),
        };
    }
    // The page's set-up: range 1 to 128 in one word, then position 1.
    static void Address(display::Driver& d) {
        // The high word 0x0001 is the minimum and the low word 0x0080, 128, the maximum. The range
        // goes first because UDM_SETPOS clamps against the range in force.
        SendMessageA(d.Control(kSpin), UDM_SETRANGE, 0, 0x00010080);
        SendMessageA(d.Control(kSpin), UDM_SETPOS, 0, MAKELPARAM(1, 0));
    }
};

TEST_F(UpDownTest, RangeWordAndPositionInTheBuddy) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND spin = d.Control(kSpin);
        EXPECT_EQ(SendMessageA(spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(d.Control(kBuddy)))
            << "the previous control became the buddy";
        Address(d);
        EXPECT_EQ(SendMessageA(spin, UDM_GETRANGE, 0, 0), 0x00010080);
        int lower = 0;
        int upper = 0;
        SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
        EXPECT_EQ(lower, 1) << "minimum in the high half";
        EXPECT_EQ(upper, 128) << "maximum in the low half";
        EXPECT_EQ(d.Text(kBuddy), "1");
        EXPECT_EQ(Pos(spin), 1);
        EXPECT_EQ(SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(500, 0)), 1) << "answers the previous position";
        EXPECT_EQ(Pos(spin), 128) << "clamped to the range";
        EXPECT_EQ(d.Text(kBuddy), "128");
        // 63 is 0x0000003F: minimum 0 in the high word, maximum 63 in the low word. Position 0 is
        // now inside the range, where 1 to 128 would have clamped it to 1.
        SendMessageA(spin, UDM_SETRANGE, 0, 63);
        SendMessageA(spin, UDM_SETPOS, 0, 0);
        EXPECT_EQ(Pos(spin), 0);
        EXPECT_EQ(d.Text(kBuddy), "0");
    }));
}

TEST_F(UpDownTest, LargePositionsAreGroupedInThousandsAndReadBack) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND spin = d.Control(kSpin);
        int lower = -20000;
        int upper = 20000;
        // Unlike UDM_SETRANGE, this message takes the minimum in WPARAM and the maximum in LPARAM,
        // each as a full int, so negative and larger limits need no packing.
        SendMessageA(spin, UDM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
        for (auto [value, text] : {std::pair{1234, "1,234"}, {-12345, "-12,345"}, {999, "999"}, {-100, "-100"}}) {
            SendMessageA(spin, UDM_SETPOS32, 0, value);
            EXPECT_EQ(d.Text(kBuddy), text);
            // UDM_GETPOS reads the buddy's text, so the separator has to be parsed back too.
            // LOWORD is unsigned: -100 arrives as 0xFF9C, 65436, and the cast to SHORT makes it
            // -100 again. The range of 20000 either way fits those 16 bits.
            EXPECT_EQ(static_cast<SHORT>(LOWORD(Pos(spin))), value) << "the grouped text reads back as " << text;
        }
    }));
}

TEST_F(UpDownTest, TypedTextAndTheErrorFlag) {
    struct Case {
        const char* typed;
        // The expected low word: the typed number when it is accepted, otherwise the last good
        // position, 42.
        int low;
        bool error;
    };
    // The rejected texts cover one above the maximum, one below the minimum, no text at all, and
    // digits followed by a letter.
    const Case cases[] = {{"42", 42, false}, {"128", 128, false}, {"129", 42, true},
                          {"0", 42, true},   {"", 42, true},      {"12a", 42, true}};
    Run(display::Script().Do([&](display::Driver& d) {
        Address(d);
        HWND spin = d.Control(kSpin);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // Puts the last good position back to 42 for every case but "128", which starts from
            // the 42 the first case left. Without it "129" would fall back to the 128 accepted
            // just before. The tests stop at the first mismatch, so the empty string is not read
            // past its terminator.
            if (c.typed[0] != '1' || c.typed[1] != '2' || c.typed[2] != '8') SendMessageA(spin, UDM_SETPOS, 0, 42);
            SetWindowTextA(d.Control(kBuddy), c.typed);
            LRESULT pos = Pos(spin);
            EXPECT_EQ(LOWORD(pos), c.low);
            EXPECT_EQ(HIWORD(pos) != 0, c.error);
            EXPECT_EQ(d.Text(kBuddy), c.typed) << "reading leaves the text alone";
        }
    }));
}

TEST_F(UpDownTest, TypingThenReadingAsAPerson) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                Address(d);
                SetFocus(d.Control(kBuddy));
                // Selects the whole text so that the typed 77 replaces the "1"; added to it, the
                // digits would make a number above 128, which reads as an error.
                SendMessageA(d.Control(kBuddy), EM_SETSEL, 0, -1);
            })
            .Type("77")
            .Do([](display::Driver& d) { EXPECT_EQ(Pos(d.Control(kSpin)), 77); })
            .Key(VK_UP)
            .Do([](display::Driver& d) {
                EXPECT_EQ(d.Text(kBuddy), "78") << "Up in the buddy steps from what was typed";
                EXPECT_EQ(Pos(d.Control(kSpin)), 78);
            })
            .Key(VK_DOWN)
            .Key(VK_DOWN)
            .Do([](display::Driver& d) { EXPECT_EQ(d.Text(kBuddy), "76"); }));
}

TEST_F(UpDownTest, AlignedAgainstTheNarrowedBuddy) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND dialog = d.Active();
        RECT spin = WindowRectIn(d.Control(kSpin), dialog);
        RECT buddy = WindowRectIn(d.Control(kBuddy), dialog);
        // The edit field's template rectangle in dialog units, right edge 150 and bottom 67;
        // MapDialogRect turns it into pixels for comparison. UDS_ALIGNRIGHT puts the arrows inside
        // this rectangle and narrows the buddy, so the spin's own template position does not
        // count.
        RECT template_{108, 55, 108 + 42, 55 + 12};
        MapDialogRect(dialog, &template_);
        EXPECT_EQ(buddy.left, template_.left);
        EXPECT_EQ(spin.right, template_.right) << "the pair keeps the buddy's outer edge";
        EXPECT_EQ(buddy.right, spin.left);
        EXPECT_EQ(spin.top, buddy.top);
        EXPECT_EQ(spin.bottom, buddy.bottom);
    }));
}

TEST_F(UpDownTest, ArrowClicksStepAndStopAtTheEnds) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                Address(d);
                // Starts one below the maximum: the first click reaches 128 and the second has
                // nowhere to go.
                SendMessageA(d.Control(kSpin), UDM_SETPOS, 0, 127);
            })
            .Do([](display::Driver& d) { d.Click(d.Control(kSpin), POINT{4, 2}); })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(d.Text(kBuddy), "128");
                // Drops the notifications from the first click, so the EN_CHANGE count below
                // covers the second click alone.
                host.events.clear();
                d.Click(d.Control(kSpin), POINT{4, 2});
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(d.Text(kBuddy), "128");
                EXPECT_EQ(Pos(d.Control(kSpin)), 128);
                EXPECT_EQ(host.Count(kBuddy, EN_CHANGE), 0) << "at the end nothing is rewritten";
                // This text is no number, so the next step has to start from the stored 128 and
                // arrive at 127.
                SetWindowTextA(d.Control(kBuddy), "abc");
                RECT rc;
                GetClientRect(d.Control(kSpin), &rc);
                // Two pixels above the bottom edge lies in the down arrow, as y = 2 lies in the up
                // arrow.
                d.Click(d.Control(kSpin), POINT{4, rc.bottom - 2});
            })
            .Do([](display::Driver& d) {
                EXPECT_EQ(d.Text(kBuddy), "127") << "steps from the last good position, replacing the text";
            }));
}

TEST_F(UpDownTest, HoldingAnArrowRepeats) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                Address(d);
                // Only the press is sent, so the arrow stays held. The press itself accounts for
                // one step, from 1 to 2; reaching 6 in the wait below takes further steps from the
                // repeat timer.
                Mouse(d.Control(kSpin), WM_LBUTTONDOWN, POINT{4, 2}, MK_LBUTTON);
            })
            .WaitFor("auto-repeat", [](display::Driver& d) { return LOWORD(Pos(d.Control(kSpin))) >= 6; })
            .Do([](display::Driver& d) { Mouse(d.Control(kSpin), WM_LBUTTONUP, POINT{4, 2}); })
            .Do([](display::Driver& d) {
                // Read after the release rather than assumed to be 6, since the repeat may have
                // gone further before the button came up.
                int released = LOWORD(Pos(d.Control(kSpin)));
                d.Display().AdvanceClock(2000);
                d.Pump();
                EXPECT_EQ(LOWORD(Pos(d.Control(kSpin))), released) << "no steps after the release";
            }));
}

TEST_F(UpDownTest, DisabledAndDefaultRange) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                HWND lone = d.Control(kLone);
                // MAKELONG(0, 100) has the maximum 0 in the low word and the minimum 100 in the
                // high word, so the range is inverted.
                EXPECT_EQ(SendMessageA(lone, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)) << "the default runs 100 to 0";
                EXPECT_EQ(SendMessageA(lone, UDM_GETBUDDY, 0, 0), 0) << "no auto-buddy without the style";
                // 50 lies away from both ends, so a step in either direction would show; the click
                // on the disabled control must leave it alone.
                SendMessageA(lone, UDM_SETPOS, 0, 50);
                EnableWindow(lone, FALSE);
                d.Click(lone, POINT{4, 2});
            })
            .Do([](display::Driver& d) {
                HWND lone = d.Control(kLone);
                EXPECT_EQ(Pos(lone), 50) << "disabled: deaf";
                EnableWindow(lone, TRUE);
                // The same click as before, now enabled: up moves towards the maximum, which is
                // below the minimum here, so 50 becomes 49.
                d.Click(lone, POINT{4, 2});
            })
            .Do([](display::Driver& d) { EXPECT_EQ(Pos(d.Control(kLone)), 49) << "up runs towards the maximum, 0"; }));
}

}  // namespace
}  // namespace stdctl_test
