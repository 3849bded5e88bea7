// Combo boxes: the item messages, which changes notify, the list popup
// opened, walked and closed by keys and by mouse, and the edit field of
// the drop-down kind.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kList = 10;
constexpr WORD kDrop = 11;
constexpr WORD kButton = 12;
constexpr WORD kSorted = 13;

// CB_ADDSTRING appends unless the combo has CBS_SORT, so for kList and kDrop the place of a text
// in the braces is its item index. The tests lean on this whenever they name an item by number.
void Fill(HWND combo, std::initializer_list<const char*> texts) {
    for (const char* text : texts) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The open drop-down list popup, or null once it is gone.
HWND OpenList(display::Driver& d) { return d.Popup("ComboLBox"); }

// The centre of list row `index` in the popup's client coordinates, inside its frame.
POINT Row(HWND combo, int index) {
    // Passing 0 asks for the height of a list row; the same message with -1 gives the height of
    // the closed field instead.
    int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    // Skips the one-pixel frame and the rows above, then goes half a row down: with 16-pixel rows,
    // index 2 gives y = 1 + 32 + 8 = 41. The index counts from the topmost visible row, so it
    // equals the item index only while the list is not scrolled.
    return POINT{10, 1 + index * height + height / 2};
}

class ComboTest : public DialogTest {
protected:
    void SetUp() override {
        // The order here is also the Tab order: the dialog opens with the focus on kList, and one
        // Tab moves it to kDrop. The template height of a combo, such as 73, bounds the dropped
        // list and not the closed field.
        items = {
            Item("ComboBox", "", kList, 10, 10, 100, 73, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            Item("ComboBox", "", kDrop, 10, 30, 66, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
            Item("Button", "Elsewhere", kButton, 150, 110, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
            Item("ComboBox", "", kSorted, 150, 10, 60, 60, CBS_DROPDOWNLIST | CBS_SORT),
        };
    }
    // Filters the codes the host recorded for one control, so a test can count selection changes
    // without regard to the other notifications, such as CBN_DROPDOWN, recorded among them.
    std::vector<UINT> selChanges(int id) const {
        std::vector<UINT> codes;
        for (UINT code : host.Codes(id)) {
            if (code == CBN_SELCHANGE) codes.push_back(code);
        }
        return codes;
    }
};

TEST_F(ComboTest, ItemMessagesAndNoNotificationForSetCurSel) {
    Run(display::Script().Do([&](display::Driver& d) {
        HWND combo = d.Control(kList);
        Fill(combo, {"<2> second", "<1> first", "<3> third"});
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "none selected at first";
        char text[64] = {};
        // The result is the text length without its terminator: "<2> second" has 10 characters.
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 10);
        EXPECT_STREQ(text, "<2> second") << "kept in the order added";
        // With three items the valid indices are 0 to 2, so 3 is the first one to be refused.
        EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
        EXPECT_EQ(Text(combo), "<3> third");
        // An index past the end does more than fail: it also drops the selection that stood at 2,
        // as the next check shows.
        EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 7, 0), CB_ERR);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        // Selects an item first, so that the -1 in the next message has something to clear.
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "-1 clears";
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
        // The selection was set and cleared several times above, but by messages alone.
        // CBN_SELCHANGE is kept for changes made through the keyboard or mouse.
        EXPECT_TRUE(selChanges(kList).empty());
        HWND sorted = d.Control(kSorted);
        Fill(sorted, {"beta", "Gamma", "alpha"});
        // Sorting ignores case: alpha, beta, Gamma takes Delta at index 2. Comparing raw character
        // codes would put the capitals first and return 0.
        EXPECT_EQ(SendMessageA(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Delta")), 2) << "placed in order";
        SendMessageA(sorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "alpha");
        SendMessageA(sorted, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "Gamma");
    }));
}

TEST_F(ComboTest, FieldKeepsItsHeightAndTheListTakesTheTemplateHeight) {
    Run(display::Script()
            .Do([&](display::Driver& d) {
                HWND combo = d.Control(kList);
                Fill(combo, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
                RECT window = WindowRectIn(combo, GetParent(combo));
                // The 73 repeats the template height of kList in dialog units. MapDialogRect turns
                // it into pixels with the dialog's own font, so the comparisons below hold at
                // whatever size that font has.
                RECT units{0, 0, 0, 73};
                MapDialogRect(GetParent(combo), &units);
                int field = window.bottom - window.top;
                EXPECT_EQ(field, SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
                EXPECT_LT(field, units.bottom / 2);
                RECT dropped;
                SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
                // The list height is checked as a range, not as one value: at most the template
                // height, and less than two field heights short of it. With 120 pixels and a
                // 20-pixel field, anything from 81 to 120 passes.
                EXPECT_LE(dropped.bottom - dropped.top, units.bottom);
                EXPECT_GT(dropped.bottom - dropped.top, units.bottom - 2 * field);
            })
            .Click(kList)
            .Do([&](display::Driver& d) {
                HWND list = OpenList(d);
                ASSERT_NE(list, nullptr);
                RECT popup;
                GetWindowRect(list, &popup);
                RECT combo;
                GetWindowRect(d.Control(kList), &combo);
                EXPECT_EQ(popup.top, combo.bottom) << "drops below the field";
                EXPECT_EQ(popup.right - popup.left, combo.right - combo.left);
                EXPECT_EQ(GetFocus(), d.Control(kList)) << "the popup never takes the focus";
                EXPECT_EQ(Pixel(d, list, 0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "framed";
                // Right and bottom are exclusive in a RECT, so the last pixel inside the popup is
                // one less in both directions.
                EXPECT_EQ(Pixel(d, list, popup.right - popup.left - 1, popup.bottom - popup.top - 1),
                          GetSysColor(COLOR_WINDOWFRAME));
            }));
}

TEST_F(ComboTest, LongListScrollsByItsThumb) {
    const int count = 12;
    int rows = 0;
    Run(display::Script()
            .Do([](display::Driver& d) {
                Fill(d.Control(kList), {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
            })
            .Click(kList)
            .Do([&](display::Driver& d) {
                HWND combo = d.Control(kList);
                RECT field;
                GetClientRect(combo, &field);
                int arrowLeft = field.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
                // The raised edge's inner highlight, which the held button has not.
                EXPECT_EQ(Pixel(d, combo, arrowLeft + 1, 3), GetSysColor(COLOR_BTNHIGHLIGHT))
                    << "the arrow rose when the opening click was let go";
                HWND list = OpenList(d);
                ASSERT_NE(list, nullptr);
                RECT rc;
                GetClientRect(list, &rc);
                int height = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
                rows = (rc.bottom - 2) / height;
                ASSERT_LT(rows, count) << "the list needs its scroll bar";
                int x = rc.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
                int arrow = GetSystemMetrics(SM_CYVSCROLL);
                Mouse(list, WM_LBUTTONDOWN, POINT{x, 1 + arrow + 2}, MK_LBUTTON);
                Mouse(list, WM_MOUSEMOVE, POINT{x, rc.bottom - 1}, MK_LBUTTON);
                Mouse(list, WM_LBUTTONUP, POINT{x, rc.bottom - 1});
            })
            .Do([&](display::Driver& d) {
                ASSERT_NE(OpenList(d), nullptr) << "dragging the thumb chooses nothing";
                d.Click(OpenList(d), Row(d.Control(kList), 0));
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), count - rows)
                    << "dragged to the end, the first row shows the last page";
            }));
}

TEST_F(ComboTest, ArrowsChangeTheSelectionWhileClosed) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                Fill(d.Control(kList), {"one", "two", "three"});
                SendMessageA(d.Control(kList), CB_SETCURSEL, 0, 0);
                SetFocus(d.Control(kList));
            })
            .Key(VK_DOWN)
            .Key(VK_DOWN)
            .Key(VK_DOWN)
            .Key(VK_UP)
            .Do([&](display::Driver& d) {
                // From 0 the keys lead to 1, 2, 2 and 1. The third Down finds no further item and
                // sends nothing, which leaves three notifications for four presses.
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 1);
                EXPECT_EQ(selChanges(kList).size(), 3u) << "the press at the end moved nothing";
                EXPECT_FALSE(SendMessageA(d.Control(kList), CB_GETDROPPEDSTATE, 0, 0));
            }));
}

TEST_F(ComboTest, KeyboardOpensWalksAndClosesTheList) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                Fill(d.Control(kList), {"one", "two", "three"});
                SendMessageA(d.Control(kList), CB_SETCURSEL, 0, 0);
                SetFocus(d.Control(kList));
            })
            .Key(VK_F4)
            .Do([&](display::Driver& d) {
                EXPECT_TRUE(SendMessageA(d.Control(kList), CB_GETDROPPEDSTATE, 0, 0));
                EXPECT_EQ(host.Count(kList, CBN_DROPDOWN), 1);
            })
            .Key(VK_DOWN)
            .Key(VK_DOWN)
            .Do([&](display::Driver& d) {
                // The two Downs moved the mark from item 0 to item 2, yet CB_GETCURSEL still
                // reports the committed selection. Enter makes the marked item current and sends
                // one CBN_SELCHANGE for the whole walk.
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 0) << "only marked while open";
            })
            .Key(VK_RETURN)
            .Do([&](display::Driver& d) {
                EXPECT_FALSE(SendMessageA(d.Control(kList), CB_GETDROPPEDSTATE, 0, 0));
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 2);
                EXPECT_EQ(selChanges(kList).size(), 1u);
                EXPECT_EQ(host.Count(IDOK, BN_CLICKED), 0) << "Enter closed the list, not the dialog";
            })
            .Key(VK_DOWN, display::kAlt)
            .Key(VK_UP)
            .Key(VK_ESCAPE)
            .Do([&](display::Driver& d) {
                EXPECT_FALSE(SendMessageA(d.Control(kList), CB_GETDROPPEDSTATE, 0, 0));
                // Up had marked item 1 in the reopened list, and Esc drops that mark. Both ways of
                // closing send CBN_CLOSEUP, hence 2: one for Enter and one for Esc.
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 2) << "Esc keeps the selection";
                EXPECT_EQ(selChanges(kList).size(), 1u);
                EXPECT_EQ(host.Count(kList, CBN_CLOSEUP), 2);
                EXPECT_EQ(host.Count(IDCANCEL, BN_CLICKED), 0);
            }));
}

TEST_F(ComboTest, MouseOpensChoosesAndClosesOutside) {
    Run(display::Script()
            .Do([](display::Driver& d) { Fill(d.Control(kList), {"one", "two", "three"}); })
            .Click(kList)
            .Do([&](display::Driver& d) {
                HWND list = OpenList(d);
                ASSERT_NE(list, nullptr);
                d.Click(list, Row(d.Control(kList), 1));
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(OpenList(d), nullptr);
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 1);
                EXPECT_EQ(Text(d.Control(kList)), "two");
                EXPECT_EQ(selChanges(kList).size(), 1u);
            })
            .Click(kList)
            .Click(kButton)
            .Do([&](display::Driver& d) {
                EXPECT_EQ(OpenList(d), nullptr) << "a click outside closes";
                EXPECT_EQ(SendMessageA(d.Control(kList), CB_GETCURSEL, 0, 0), 1);
                // Without this check a click that both closed the list and pressed the button
                // underneath would go unnoticed.
                EXPECT_EQ(host.Count(kButton, BN_CLICKED), 0) << "the closing click is not passed on";
            })
            .Click(kList)
            .Click(kList)
            .Do([&](display::Driver& d) { EXPECT_EQ(OpenList(d), nullptr) << "a second click closes"; }));
}

TEST_F(ComboTest, DropDownEditShowsChoiceAndTakesTyping) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                HWND combo = d.Control(kDrop);
                Fill(combo, {"COM1", "COM2", "COM3"});
                SendMessageA(combo, CB_SETCURSEL, 0, 0);
                // In this kind the field is a real edit control, and selecting an item copies its
                // text there.
                EXPECT_EQ(Text(combo), "COM1");
            })
            .Key(VK_TAB)
            .Do([&](display::Driver& d) {
                HWND edit = GetFocus();
                EXPECT_EQ(GetParent(edit), d.Control(kDrop)) << "the focus is in the combo's own field";
            })
            .Key(VK_DOWN)
            .Do([&](display::Driver& d) {
                EXPECT_EQ(SendMessageA(d.Control(kDrop), CB_GETCURSEL, 0, 0), 1);
                EXPECT_EQ(Text(d.Control(kDrop)), "COM2");
                EXPECT_EQ(selChanges(kDrop).size(), 1u);
            })
            .Type("\b9")
            .Do([&](display::Driver& d) {
                // Down had left "COM2" selected, so the backspace removes all of it before the 9
                // arrives. With only a caret at the end the result would be "COM9". The two keys
                // change the text separately, hence at least two CBN_EDITCHANGE.
                EXPECT_EQ(Text(d.Control(kDrop)), "9") << "the selected text was replaced";
                EXPECT_GE(host.Count(kDrop, CBN_EDITCHANGE), 2);
                HWND edit = GetFocus();
                // The edit is a child of the combo, so its rectangle is converted to the combo's
                // client coordinates before the click is aimed two pixels inside it.
                RECT field = WindowRectIn(edit, d.Control(kDrop));
                d.Click(d.Control(kDrop), POINT{field.left + 2, field.top + 2});
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(OpenList(d), nullptr) << "a click in the field only places the caret";
                RECT rc;
                GetClientRect(d.Control(kDrop), &rc);
                // Four pixels from the right edge, at half height, is inside the arrow button and
                // clear of the edit.
                d.Click(d.Control(kDrop), POINT{rc.right - 4, rc.bottom / 2});
            })
            .Do([&](display::Driver& d) {
                HWND list = OpenList(d);
                ASSERT_NE(list, nullptr) << "the arrow button opens the list";
                d.Click(list, Row(d.Control(kDrop), 2));
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(Text(d.Control(kDrop)), "COM3");
                // One change came from the Down key and one from this pick. Typing changed the
                // text but added no CBN_SELCHANGE.
                EXPECT_EQ(selChanges(kDrop).size(), 2u);
            }));
}

}  // namespace
}  // namespace stdctl_test
