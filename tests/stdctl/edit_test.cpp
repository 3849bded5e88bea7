// Edit fields as a person types into them: digits only, caret keys,
// selection by Shift and by mouse, select-all on Tab, scrolling and the
// read-only multi-line box.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kButton = 10;
constexpr WORD kEdit = 11;
constexpr WORD kNumber = 12;
constexpr WORD kNarrow = 13;
constexpr WORD kBox = 14;

// The lower position comes first whichever way the selection was made, so the pair doesn't tell
// which end holds the caret. Equal values mean a bare caret with nothing selected.
std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

class EditTest : public DialogTest {
protected:
    // The order and the styles matter to the tests. The button stands directly before kEdit, so
    // one Tab leads from it to the field. kNarrow has no ES_AUTOHSCROLL, which is what limits its
    // text, and kBox has no WS_BORDER, so its window and client widths agree.
    void SetUp() override {
        items = {
            Item("Button", "Before", kButton, 5, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP),
            Item("Edit", "", kEdit, 50, 5, 80, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
            Item("Edit", "", kNumber, 50, 22, 42, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL),
            Item("Edit", "", kNarrow, 50, 39, 30, 12, WS_BORDER | WS_TABSTOP),
            Item("Edit", "", kBox, 5, 60, 190, 43, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP),
        };
    }
};

TEST_F(EditTest, DigitsOnlyAndChangeNotifications) {
    Run(display::Script()
            .Do([](display::Driver& d) { SetFocus(d.Control(kNumber)); })
            .Type("1a2-3")
            .Do([&](display::Driver& d) {
                // Of the five characters typed, 'a' and '-' are refused. The other three each send
                // one EN_CHANGE, so the count shows that a refused key doesn't notify either.
                EXPECT_EQ(d.Text(kNumber), "123");
                EXPECT_EQ(host.Count(kNumber, EN_CHANGE), 3) << "refused characters change nothing";
            }));
}

// The text goes from "hello" to "Jllo" when J replaces the selected "he". End and backspace then
// leave "Jll", and Home and Delete leave "ll". Right puts the caret at 1, and Shift+Left extends
// back to 0, which gives the selection 0 to 1.
TEST_F(EditTest, CaretKeysSelectionAndDeletion) {
    Run(display::Script()
            .Do([](display::Driver& d) { SetFocus(d.Control(kEdit)); })
            .Type("hello")
            .Key(VK_HOME)
            .Key(VK_RIGHT, display::kShift)
            .Key(VK_RIGHT, display::kShift)
            .Do([](display::Driver& d) { EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(0u, 2u)); })
            .Type("J")
            .Do([](display::Driver& d) { EXPECT_EQ(d.Text(kEdit), "Jllo"); })
            .Key(VK_END)
            .Type("\b")
            .Key(VK_HOME)
            .Key(VK_DELETE)
            .Key(VK_RIGHT)
            .Key(VK_LEFT, display::kShift)
            .Do([](display::Driver& d) {
                EXPECT_EQ(d.Text(kEdit), "ll");
                EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(0u, 1u));
            })
            .Key(VK_RIGHT)
            .Do([](display::Driver& d) {
                EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(1u, 1u)) << "Right collapses to the end";
            }));
}

// The focus has to start on the button, because it is the move by Tab that selects the whole
// field. "old text" has 8 characters, hence 0 to 8. The first typed letter replaces all of it and
// the others follow on.
TEST_F(EditTest, TabSelectsAllAndTypingReplacesIt) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                SetWindowTextA(d.Control(kEdit), "old text");
                SetFocus(d.Control(kButton));
            })
            .Key(VK_TAB)
            .Do([](display::Driver& d) {
                EXPECT_EQ(GetFocus(), d.Control(kEdit));
                EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(0u, 8u));
            })
            .Type("new")
            .Do([](display::Driver& d) { EXPECT_EQ(d.Text(kEdit), "new"); }));
}

TEST_F(EditTest, MouseSetsCaretAndShiftClickSelects) {
    Run(display::Script()
            .Do([](display::Driver& d) { SetWindowTextA(d.Control(kEdit), "abcdef"); })
            .Do([](display::Driver& d) {
                HWND edit = d.Control(kEdit);
                RECT rc;
                GetClientRect(edit, &rc);
                // Two pixels inside the right edge is well past the end of six short letters, so
                // the caret lands after the last one, at 6.
                d.Click(edit, POINT{rc.right - 2, rc.bottom / 2});
            })
            .Do([](display::Driver& d) {
                HWND edit = d.Control(kEdit);
                EXPECT_EQ(GetFocus(), edit);
                EXPECT_EQ(Selection(edit), std::make_pair(6u, 6u)) << "a click focuses without selecting all";
                // Shift keeps the anchor at 6 and moves only the caret, to 0, so the selection
                // runs backwards.
                d.Click(edit, POINT{0, 3}, display::kShift);
            })
            .Do([](display::Driver& d) { EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(0u, 6u)); })
            .Do([](display::Driver& d) {
                HWND edit = d.Control(kEdit);
                RECT rc;
                GetClientRect(edit, &rc);
                // Pressing without Shift at the left edge drops the old selection and anchors at
                // 0. The drag then reaches the same 0 to 6 from the other side. Each step goes
                // through the top-level window, as Mouse maps the point there. The release passes
                // no MK_LBUTTON, since the button is already up by then.
                Mouse(edit, WM_LBUTTONDOWN, POINT{0, 3}, MK_LBUTTON);
                Mouse(edit, WM_MOUSEMOVE, POINT{rc.right - 2, 3}, MK_LBUTTON);
                Mouse(edit, WM_LBUTTONUP, POINT{rc.right - 2, 3});
            })
            .Do([](display::Driver& d) { EXPECT_EQ(Selection(d.Control(kEdit)), std::make_pair(0u, 6u)) << "drag"; }));
}

TEST_F(EditTest, AutoScrollAcceptsLongTextAndAFixedFieldStops) {
    Run(display::Script()
            .Do([](display::Driver& d) { SetFocus(d.Control(kNarrow)); })
            .Type("WWWWWWWWWWWWWWWWWWWW")
            .Do([](display::Driver& d) { SetFocus(d.Control(kEdit)); })
            .Type("WWWWWWWWWWWWWWWWWWWW")
            .Do([](display::Driver& d) {
                EXPECT_EQ(d.Text(kEdit).size(), 20u);
                // Both fields were sent the same 20 letters, so the shorter text here comes from
                // the field's style and width, not from the input.
                size_t kept = d.Text(kNarrow).size();
                EXPECT_GT(kept, 0u);
                EXPECT_LT(kept, 20u) << "without auto-scroll typing stops at the field's width";
                HWND edit = d.Control(kEdit);
                RECT rc;
                GetClientRect(edit, &rc);
                // EM_POSFROMCHAR packs x into the low word. The cast to SHORT restores the sign
                // for characters scrolled off to the left; without it, -5 would read as 65531 and
                // the check on x(0) would fail.
                auto x = [&](WPARAM index) { return static_cast<SHORT>(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, index, 0))); };
                EXPECT_LT(x(0), 0) << "the start scrolled out";
                EXPECT_GE(x(19), 0);
                // Index 20 is one past the last letter, the place where the caret stands after
                // typing.
                EXPECT_LT(x(20), rc.right) << "the caret's end in view";
            })
            .Key(VK_HOME)
            .Do([](display::Driver& d) {
                EXPECT_GE(static_cast<SHORT>(LOWORD(SendMessageA(d.Control(kEdit), EM_POSFROMCHAR, 0, 0))), 0)
                    << "Home scrolls back";
            }));
}

TEST_F(EditTest, CentredDigitsSitInTheMiddle) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND edit = d.Control(kNumber);
        SetWindowTextA(edit, "88");
        // Makes the field paint its new text before the pixels are read.
        UpdateWindow(edit);
        RECT rc;
        GetClientRect(edit, &rc);
        int first = -1;
        int last = -1;
        for (int x = 0; x < rc.right; ++x) {
            for (int y = 0; y < rc.bottom; ++y) {
                // Anything that differs from the window colour counts as ink, blended glyph edges
                // included. Columns are scanned from left to right, so first is set once and last
                // keeps moving.
                if (Pixel(d, edit, x, y) != GetSysColor(COLOR_WINDOW)) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        }
        ASSERT_GE(first, 0);
        // Compares the blank columns on both sides. In a client 60 wide with ink from 20 to 38,
        // the gaps are 20 and 21, a difference of 1. Up to 3 is allowed.
        EXPECT_LE(std::abs(first - (rc.right - 1 - last)), 3);
    }));
}

TEST_F(EditTest, ReadOnlyBoxShowsLinesAndRefusesTyping) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                // ES_READONLY refuses the user's input but not text set by the program, so the box
                // can still be filled this way.
                SetWindowTextA(d.Control(kBox), "Module 1:   16 Bytes Input  CON\r\nModule 2:   16 Bytes Output CON");
                SetFocus(d.Control(kBox));
            })
            .Type("x\b")
            .Key(VK_DELETE)
            .Do([](display::Driver& d) {
                HWND box = d.Control(kBox);
                EXPECT_EQ(d.Text(kBox), "Module 1:   16 Bytes Input  CON\r\nModule 2:   16 Bytes Output CON");
                EXPECT_EQ(SendMessageA(box, EM_GETLINECOUNT, 0, 0), 2);
                RECT client;
                GetClientRect(box, &client);
                RECT window = WindowRectIn(box, GetParent(box));
                // A client rectangle starts at 0, so its right side is also its width.
                EXPECT_EQ(window.right - window.left, client.right) << "no border without WS_BORDER";
                // The last pixel at the bottom right lies away from the text, so it shows the bare
                // background.
                EXPECT_EQ(Pixel(d, box, client.right - 1, client.bottom - 1), GetSysColor(COLOR_BTNFACE))
                    << "read-only: static colours";
                int height = client.bottom;
                auto rowHasInk = [&](int top, int bottom) {
                    for (int y = top; y < bottom; ++y) {
                        for (int x = 0; x < 60; ++x) {
                            if (Pixel(d, box, x, y) != GetSysColor(COLOR_BTNFACE)) return true;
                        }
                    }
                    return false;
                };
                HDC dc = GetDC(box);
                TEXTMETRICA tm{};
                // A DC from GetDC doesn't carry the control's font. It has to be selected before
                // measuring, or tmHeight would describe another font and the row limits below
                // would be wrong. The old font goes back before the DC is released.
                HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
                GetTextMetricsA(dc, &tm);
                SelectObject(dc, old);
                ReleaseDC(box, dc);
                EXPECT_TRUE(rowHasInk(0, tm.tmHeight));
                EXPECT_TRUE(rowHasInk(tm.tmHeight, 2 * tm.tmHeight)) << "second line below the first";
                // One row of slack is left under the second line. With a text height of 13, the
                // lines take rows 0 to 12 and 13 to 25, and rows from 27 down must be blank.
                EXPECT_FALSE(rowHasInk(2 * tm.tmHeight + 1, height));
            }));
}

TEST_F(EditTest, SetTextNotifiesAndDisabledFieldIgnoresTyping) {
    Run(display::Script()
            .Do([&](display::Driver& d) {
                SetWindowTextA(d.Control(kEdit), "42");
                // The count is already 1 within the same step, so the notification is sent before
                // SetWindowTextA returns.
                EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 1);
                EXPECT_EQ(Text(d.Control(kEdit)), "42");
                // The focus is set first because a disabled window can't take it.
                SetFocus(d.Control(kEdit));
                EnableWindow(d.Control(kEdit), FALSE);
            })
            .Type("7")
            .Do([&](display::Driver& d) {
                EXPECT_EQ(d.Text(kEdit), "42");
                // Still the one notification from SetWindowTextA: the typed 7 neither changed the
                // text nor notified.
                EXPECT_EQ(host.Count(kEdit, EN_CHANGE), 1);
            }));
}

}  // namespace
}  // namespace stdctl_test
