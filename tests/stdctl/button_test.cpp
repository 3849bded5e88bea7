// Buttons as a person uses them: clicks, the space bar, arrow keys in a
// radio group, and what an owner-drawn button tells its parent.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kPush = 10;
constexpr WORD kOther = 11;
constexpr WORD kRadio1 = 20;
constexpr WORD kRadio2 = 21;
constexpr WORD kRadio3 = 22;
constexpr WORD kAfterGroup = 23;
constexpr WORD kOwner = 30;
constexpr WORD kCheck = 31;

// One dialog serves all the tests. The focus starts on the first button, which several tests rely
// on. WS_GROUP on the first radio button opens the group and on the fourth closes it, and the
// second and third are created without WS_TABSTOP so that a test can watch the style come and go.
class ButtonTest : public DialogTest {
protected:
    void SetUp() override {
        items = {
            Item("Button", "Push", kPush, 10, 10, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
            Item("Button", "Other", kOther, 70, 10, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
            Item("Button", "One", kRadio1, 10, 40, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
            Item("Button", "Two", kRadio2, 10, 52, 60, 10, BS_AUTORADIOBUTTON),
            Item("Button", "Three", kRadio3, 10, 64, 60, 10, BS_AUTORADIOBUTTON),
            Item("Button", "Next group", kAfterGroup, 10, 76, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP),
            Item("Button", "Owner", kOwner, 130, 10, 50, 20, BS_OWNERDRAW | WS_TABSTOP),
            Item("Button", "Check", kCheck, 130, 40, 60, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
        };
    }
};

// The click leaves the focus on the button, so the space bar that follows reaches it and makes the
// second click. A click after disabling must leave the count at 2.
TEST_F(ButtonTest, ClickSpaceAndDisabledPushButton) {
    Run(display::Script()
            .Click(kPush)
            .Do([&](display::Driver&) { EXPECT_EQ(host.Codes(kPush), std::vector<UINT>{BN_CLICKED}); })
            .Key(VK_SPACE)
            .Do([&](display::Driver& d) {
                EXPECT_EQ(host.Count(kPush, BN_CLICKED), 2) << "space on the focused button";
                EnableWindow(d.Control(kPush), FALSE);
            })
            .Click(kPush)
            .Do([&](display::Driver&) { EXPECT_EQ(host.Count(kPush, BN_CLICKED), 2) << "disabled button clicked"; }));
}

// Follows one press through the button's state and one pixel of its edge. Each mouse message is
// given in one step and its effect is read in the next.
TEST_F(ButtonTest, ReleaseOutsideIsNoClickAndTheFaceShowsThePress) {
    Run(display::Script()
            .Do([&](display::Driver& d) {
                // The focused push button is the default one: black frame, then the edge.
                HWND button = d.Control(kPush);
                // Pixel 1, 1 lies just inside the black frame, on the edge that is light when
                // raised and dark when pressed, so this one spot tells both states apart.
                EXPECT_EQ(Pixel(d, button, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised edge";
                Mouse(button, WM_LBUTTONDOWN, Centre(button), MK_LBUTTON);
            })
            .Do([&](display::Driver& d) {
                HWND button = d.Control(kPush);
                EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
                EXPECT_EQ(Pixel(d, button, 1, 1), GetSysColor(COLOR_BTNSHADOW)) << "pressed edge";
                // The point -20, -20 is outside the button's client area, while MK_LBUTTON says
                // the mouse button is still held, as in a drag.
                Mouse(button, WM_MOUSEMOVE, POINT{-20, -20}, MK_LBUTTON);
            })
            .Do([&](display::Driver& d) {
                HWND button = d.Control(kPush);
                EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u) << "dragged off: raised again";
                // The release comes at the same outside point, so it must end the press without
                // sending BN_CLICKED.
                Mouse(button, WM_LBUTTONUP, POINT{-20, -20});
            })
            .Do([&](display::Driver&) { EXPECT_EQ(host.Count(kPush, BN_CLICKED), 0); }));
}

TEST_F(ButtonTest, DefaultFrameFollowsSetStyle) {
    Run(display::Script().Do([&](display::Driver& d) {
        // The focus sits on the first push button, which the dialog made the default.
        HWND button = d.Control(kPush);
        EXPECT_EQ(Pixel(d, button, 0, 0), RGB(0, 0, 0)) << "black default frame";
        // A dialog asks for this code to learn which button is the default one, so it has to
        // change together with the frame.
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
        // The last argument, TRUE, asks for a redraw along with the change of style.
        SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        // The mask keeps only the button's type; the other style bits, such as WS_TABSTOP, are not
        // part of the comparison.
        EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_PUSHBUTTON));
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
        // Has the pending painting done now, since the pixel is read within the same step.
        UpdateWindow(GetParent(button));
        // With the frame gone the edge moves out by one pixel, from 1, 1 to 0, 0.
        EXPECT_EQ(Pixel(d, button, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "frame gone, edge on the rim";
    }));
}

// An arrow key moves the focus and the check mark together. From the third button the next one
// opens a new group, so Down wraps round to the first instead of reaching it.
TEST_F(ButtonTest, RadioGroupByMouseAndArrows) {
    Run(display::Script()
            .Click(kRadio2)
            .Do([&](display::Driver& d) {
                EXPECT_TRUE(d.Checked(kRadio2));
                EXPECT_FALSE(d.Checked(kRadio1));
                // Comparing the whole list shows that one click sends one notification and nothing
                // else.
                EXPECT_EQ(host.Codes(kRadio2), std::vector<UINT>{BN_CLICKED});
            })
            .Key(VK_DOWN)
            .Do([&](display::Driver& d) {
                EXPECT_EQ(GetFocus(), d.Control(kRadio3));
                EXPECT_TRUE(d.Checked(kRadio3));
                EXPECT_FALSE(d.Checked(kRadio2));
            })
            .Key(VK_DOWN)
            .Do([&](display::Driver& d) {
                EXPECT_FALSE(d.Checked(kAfterGroup)) << "arrows stay within the group";
                EXPECT_EQ(GetFocus(), d.Control(kRadio1)) << "past the last, back to the first";
                EXPECT_TRUE(d.Checked(kRadio1));
                EXPECT_FALSE(d.Checked(kRadio3));
            }));
}

TEST_F(ButtonTest, CheckBoxToggles) {
    Run(display::Script()
            .Click(kCheck)
            .Do([&](display::Driver& d) { EXPECT_TRUE(d.Checked(kCheck)); })
            .Key(VK_SPACE)
            .Do([&](display::Driver& d) {
                EXPECT_FALSE(d.Checked(kCheck));
                // The mouse and the space bar each send a notification, whether the box was being
                // checked or cleared.
                EXPECT_EQ(host.Count(kCheck, BN_CLICKED), 2);
                // Compared without a mask: a check box must not report either of the push button
                // codes, or a dialog would treat it as a candidate for the default button.
                EXPECT_EQ(SendMessageA(d.Control(kCheck), WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
            }));
}

// Tab should enter a radio group at its checked button, so the style follows the check mark. The
// second radio button starts without it, which lets the test see the bit appear and vanish again.
TEST_F(ButtonTest, CheckedRadioCarriesTheTabStop) {
    Run(display::Script().Do([&](display::Driver& d) {
        SendMessageA(d.Control(kRadio2), BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_TRUE(GetWindowLongA(d.Control(kRadio2), GWL_STYLE) & WS_TABSTOP);
        SendMessageA(d.Control(kRadio2), BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_FALSE(GetWindowLongA(d.Control(kRadio2), GWL_STYLE) & WS_TABSTOP);
        EXPECT_EQ(host.Count(kRadio2, BN_CLICKED), 0) << "BM_SETCHECK is not a click";
    }));
}

TEST_F(ButtonTest, OwnerDrawnButtonDescribesItsState) {
    // Returns a copy of the newest entry at the time of the call, so a step always sees the latest
    // drawing and later additions to the list cannot disturb it.
    auto last = [&]() { return host.drawn.back(); };
    Run(display::Script()
            .Do([&](display::Driver& d) {
                // Must come before the first use of last(), since back() on an empty vector is
                // undefined.
                ASSERT_FALSE(host.drawn.empty());
                DRAWITEMSTRUCT item = last();
                EXPECT_EQ(item.CtlType, ODT_BUTTON);
                EXPECT_EQ(item.CtlID, kOwner);
                EXPECT_EQ(item.hwndItem, d.Control(kOwner));
                RECT client;
                GetClientRect(d.Control(kOwner), &client);
                EXPECT_TRUE(EqualRect(&item.rcItem, &client));
                // Neither pressed, focused nor disabled: the focus is still on the first push
                // button.
                EXPECT_EQ(item.itemState & (ODS_SELECTED | ODS_FOCUS | ODS_DISABLED), 0u);
                // The font is recorded at the time of drawing, so this compares what the parent
                // found in the device context with the font the button reports.
                EXPECT_EQ(host.drawnFonts.back(), reinterpret_cast<HGDIOBJ>(SendMessageA(d.Control(kOwner), WM_GETFONT, 0, 0)))
                    << "the owner finds the button's font selected";
                Mouse(d.Control(kOwner), WM_LBUTTONDOWN, Centre(d.Control(kOwner)), MK_LBUTTON);
            })
            .Do([&](display::Driver&) { EXPECT_EQ(last().itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS); })
            .Do([&](display::Driver& d) { Mouse(d.Control(kOwner), WM_LBUTTONUP, Centre(d.Control(kOwner))); })
            .Do([&](display::Driver& d) {
                // Only the pressed bit has to go; the focus stays where the press put it.
                EXPECT_EQ(last().itemState & ODS_SELECTED, 0u);
                EXPECT_EQ(host.Count(kOwner, BN_CLICKED), 1);
                EnableWindow(d.Control(kOwner), FALSE);
            })
            .Do([&](display::Driver&) { EXPECT_EQ(last().itemState & ODS_DISABLED, ODS_DISABLED); }));
}

// A program may switch the type on a living window, so the button has to look at its current style
// when it paints and when it is clicked, not at the one it was created with.
TEST_F(ButtonTest, PushButtonTurnedOwnerDrawnAfterCreation) {
    Run(display::Script()
            .Do([&](display::Driver& d) {
                HWND button = d.Control(kPush);
                // Only the low four bits, the button's type, are exchanged; the rest of the style
                // is kept.
                SetWindowLongA(button, GWL_STYLE, (GetWindowLongA(button, GWL_STYLE) & ~0xF) | BS_OWNERDRAW);
                // Drops what was drawn at the start, so the entry checked later comes from after
                // the change.
                host.drawn.clear();
                InvalidateRect(button, nullptr, TRUE);
            })
            .Click(kPush)
            .Do([&](display::Driver&) {
                ASSERT_FALSE(host.drawn.empty());
                EXPECT_EQ(host.drawn.back().CtlID, kPush);
                EXPECT_EQ(host.Count(kPush, BN_CLICKED), 1);
            }));
}

// A group box is itself a button window, and here its area covers the other button completely, so
// a click reaches that one only if the box lets it through.
class GroupBoxTest : public DialogTest {
protected:
    void SetUp() override {
        // The group box comes first, so it lies above the button it surrounds.
        items = {
            Item("Button", "Group", 1, 5, 5, 120, 60, BS_GROUPBOX),
            Item("Button", "Inside", kPush, 20, 25, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        };
    }
};

TEST_F(GroupBoxTest, ClicksPassThroughToTheButtonInside) {
    Run(display::Script().Click(kPush).Do([&](display::Driver& d) {
        EXPECT_EQ(host.Count(kPush, BN_CLICKED), 1);
        // This answer makes Windows go on to the window beneath in the same thread, which is how
        // the click finds the inner button.
        EXPECT_EQ(SendMessageA(d.Control(1), WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        // Marks the box as a static item for the dialog's keyboard handling, with no button code
        // that could make it a default.
        EXPECT_EQ(SendMessageA(d.Control(1), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    }));
}

}  // namespace
}  // namespace stdctl_test
