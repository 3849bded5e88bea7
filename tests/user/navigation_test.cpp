// Keyboard navigation in dialogs and the default push button moving with
// the focus.
#include "platform/dialog/dialog_template.h"
#include "tests/user/support.h"

namespace usertest {
namespace {

using user::DialogHeader;
using user::DialogItemTemplate;
using user::DialogTemplate;

// Stacks the controls by id: y is id * 12 with a height of 10, so id 3 sits at 36 to 46 and
// neighbouring ids do not overlap. Sizes are in dialog units.
DialogItemTemplate Control(const char* cls, WORD id, DWORD style) {
    DialogItemTemplate item;
    item.className = cls;
    item.id = id;
    item.y = static_cast<short>(id * 12);
    item.cx = 40;
    item.cy = 10;
    item.style = style;
    return item;
}

class NavigationTest : public UserTest {
protected:
    HWND Open(std::vector<DialogItemTemplate> items) {
        DialogTemplate t = DialogHeader(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 200, 200, "", 8, "Tahoma");
        t.items = std::move(items);
        dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, LogDialogProc, 0);
        Pump();
        return dlg;
    }

    // A key press as a person makes it, through the handling of the dialog
    // asked (the outer one unless a test names another).
    void Press(UINT vk, bool shift = false, HWND asked = nullptr) {
        if (shift) user::InjectKey(WM_KEYDOWN, VK_SHIFT, 1);
        user::InjectKey(WM_KEYDOWN, vk, 1);
        user::InjectKey(WM_KEYUP, vk, 1);
        if (shift) user::InjectKey(WM_KEYUP, VK_SHIFT, 1);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageA(asked ? asked : dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }

    int FocusId() { return GetDlgCtrlID(GetFocus()); }

    // Lists the changes of the buttons' look as control id and new style, in the order sent, so
    // the tests can check that the old default loses its look before the new one gets it.
    std::vector<std::pair<int, WPARAM>> StyleChanges() {
        std::vector<std::pair<int, WPARAM>> out;
        for (const Logged& l : Log()) {
            if (l.msg == BM_SETSTYLE) {
                EXPECT_EQ(l.lParam, TRUE) << "the button is asked to redraw";
                out.emplace_back(GetDlgCtrlID(l.hwnd), l.wParam);
            }
        }
        return out;
    }

    HWND dlg = nullptr;
};

TEST_F(NavigationTest, TabAndShiftTabVisitEnabledVisibleTabStopsAndWrap) {
    Open({Control("FakeEdit", 1, WS_TABSTOP), Control("FakeButton", 2, WS_TABSTOP),
          Control("FakeButton", 3, WS_TABSTOP | WS_DISABLED), Control("LogWindow", 4, 0),
          Control("FakeButton", 5, WS_TABSTOP), Control("FakeButton", 6, WS_TABSTOP)});
    ShowWindow(GetDlgItem(dlg, 6), SW_HIDE);
    EXPECT_EQ(FocusId(), 1) << "the first tab stop has the focus after WM_INITDIALOG";
    std::vector<int> forward;
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB);
        forward.push_back(FocusId());
    }
    // From 1 the focus goes to 2, passes 3 (disabled) and 4 (no WS_TABSTOP) to reach 5, then
    // passes the hidden 6 and wraps to 1. Going back from 1 passes 6 again and gives 5.
    EXPECT_EQ(forward, (std::vector<int>{2, 5, 1}));
    Press(VK_TAB, true);
    EXPECT_EQ(FocusId(), 5);
    EXPECT_EQ(Count(WM_CHAR), 0) << "the dialog ate the Tab key; no character was made";
}

TEST_F(NavigationTest, TabbingIntoAnEditSelectsItsTextAndClickingDoesNot) {
    Open({Control("FakeButton", 1, WS_TABSTOP), Control("FakeEdit", 2, WS_TABSTOP)});
    HWND edit = GetDlgItem(dlg, 2);
    Log().clear();
    Press(VK_TAB);
    ASSERT_EQ(GetFocus(), edit);
    ASSERT_EQ(Count(EM_SETSEL, edit), 1);
    for (const Logged& l : Log()) {
        if (l.msg == EM_SETSEL) {
            EXPECT_EQ(l.wParam, 0u);
            EXPECT_EQ(l.lParam, -1);
        }
    }
    // Moves the focus away first, so the next SetFocus is a real change. Focus set directly,
    // without the dialog's Tab handling, must leave the selection alone.
    SetFocus(GetDlgItem(dlg, 1));
    Log().clear();
    SetFocus(edit);
    EXPECT_EQ(Count(EM_SETSEL, edit), 0);
}

TEST_F(NavigationTest, ArrowsMoveWithinTheGroupAndClickRadioButtons) {
    Open({Control("FakeButton", 1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
          Control("FakeButton", 2, BS_AUTORADIOBUTTON), Control("FakeButton", 3, BS_AUTORADIOBUTTON | WS_DISABLED),
          Control("FakeButton", 4, BS_AUTORADIOBUTTON), Control("FakeButton", 5, WS_GROUP | WS_TABSTOP)});
    SetFocus(GetDlgItem(dlg, 1));
    std::vector<int> path;
    for (UINT vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP, VK_LEFT}) {
        Press(vk);
        path.push_back(FocusId());
    }
    // From 1, Down gives 2, Right skips the disabled 3 to 4, Down wraps to 1 because 5 opens a new
    // group, Up wraps back to 4, and Left skips 3 again to 2. Button 4 is reached twice, hence two
    // clicks below.
    EXPECT_EQ(path, (std::vector<int>{2, 4, 1, 4, 2}));
    EXPECT_EQ(Count(BM_CLICK, GetDlgItem(dlg, 4)), 2);
    EXPECT_EQ(Count(BM_CLICK, GetDlgItem(dlg, 5)), 0);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 2, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(NavigationTest, TabIntoARadioGroupLandsOnItsCheckedButton) {
    Open({Control("FakeButton", 1, WS_TABSTOP), Control("FakeButton", 2, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
          Control("FakeButton", 3, BS_AUTORADIOBUTTON), Control("FakeButton", 4, WS_GROUP | WS_TABSTOP)});
    // Checks 3 and clears the rest of the range 2 to 3. The template gives WS_TABSTOP to 2 and not
    // to 3, yet Tab must land on the checked button.
    CheckRadioButton(dlg, 2, 3, 3);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 3), BST_CHECKED);
    SetFocus(GetDlgItem(dlg, 1));
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), 3);
}

TEST_F(NavigationTest, TheDefaultButtonFollowsTheFocusBetweenPushButtons) {
    Open({Control("FakeEdit", 3, WS_TABSTOP), Control("FakeButton", 1, BS_DEFPUSHBUTTON | WS_TABSTOP),
          Control("FakeButton", 2, BS_PUSHBUTTON | WS_TABSTOP)});
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(1, DC_HASDEFID));
    Log().clear();
    Press(VK_TAB);
    EXPECT_TRUE(StyleChanges().empty()) << "the default button took the focus and stays the default";
    Log().clear();
    Press(VK_TAB);
    // Button 1 gives up the look first, so that the two do not look like the default together.
    EXPECT_EQ(StyleChanges(),
              (std::vector<std::pair<int, WPARAM>>{{1, BS_PUSHBUTTON}, {2, BS_DEFPUSHBUTTON}}));
    Log().clear();
    Press(VK_TAB);
    EXPECT_EQ(FocusId(), 3);
    EXPECT_EQ(StyleChanges(),
              (std::vector<std::pair<int, WPARAM>>{{2, BS_PUSHBUTTON}, {1, BS_DEFPUSHBUTTON}}))
        << "leaving the push buttons gives the look back to the dialog's default";
    // Just the look has moved with the focus; the stored default id is still 1.
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(1, DC_HASDEFID));

    Log().clear();
    // This changes the stored id itself, so Enter pressed in the edit now sends 2.
    SendMessageA(dlg, DM_SETDEFID, 2, 0);
    EXPECT_EQ(StyleChanges(),
              (std::vector<std::pair<int, WPARAM>>{{1, BS_PUSHBUTTON}, {2, BS_DEFPUSHBUTTON}}));
    Press(VK_RETURN);
    EXPECT_EQ(Commands(dlg), std::vector<int>{2});
}

TEST_F(NavigationTest, EnterOnADisabledDefaultBeepsAndSendsNothing) {
    Open({Control("FakeEdit", 3, WS_TABSTOP), Control("FakeButton", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED)});
    unsigned beeps = user::BeepCount();
    Log().clear();
    Press(VK_RETURN);
    EXPECT_TRUE(Commands(dlg).empty());
    EXPECT_EQ(user::BeepCount(), beeps + 1);
}

TEST_F(NavigationTest, NextTabItemSkipsTheControlBeingDisabledOrGivesNone) {
    Open({Control("FakeButton", 1, WS_TABSTOP), Control("LogWindow", 2, 0), Control("FakeButton", 3, WS_TABSTOP)});
    HWND one = GetDlgItem(dlg, 1);
    HWND three = GetDlgItem(dlg, 3);
    EXPECT_EQ(GetNextDlgTabItem(dlg, one, FALSE), three);
    EXPECT_EQ(GetNextDlgTabItem(dlg, three, FALSE), one) << "the order wraps";
    EXPECT_EQ(GetNextDlgTabItem(dlg, one, TRUE), three);
    EnableWindow(three, FALSE);
    // A disabled control still works as the starting point of the search. Once both tab stops are
    // disabled, the search comes up empty and returns null.
    EXPECT_EQ(GetNextDlgTabItem(dlg, three, FALSE), one);
    EnableWindow(one, FALSE);
    EXPECT_EQ(GetNextDlgTabItem(dlg, three, FALSE), nullptr);
    // Control 2 has no WS_TABSTOP, but the group search does not need it.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, one, FALSE), GetDlgItem(dlg, 2));
}

// As on Win32, the keys go to the dialog IsDialogMessage is asked about,
// wherever the focus is inside it: the message loop chooses.
TEST_F(NavigationTest, KeysGoToTheDialogAsked) {
    Open({Control("FakeButton", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP)});
    DialogTemplate page = DialogHeader(WS_CHILD | WS_VISIBLE | DS_SETFONT, 100, 50, "", 8, "Tahoma");
    page.y = 60;
    page.items = {Control("FakeEdit", 7, WS_TABSTOP)};
    HWND inner = CreateDialogIndirectParamA(nullptr, &page, dlg, LogDialogProc, 0);
    ASSERT_NE(inner, nullptr);
    SetFocus(GetDlgItem(inner, 7));
    Log().clear();
    Press(VK_RETURN, false, inner);
    Press(VK_ESCAPE, false, inner);
    EXPECT_EQ(Commands(inner), (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_TRUE(Commands(dlg).empty());
    Log().clear();
    Press(VK_RETURN);
    EXPECT_EQ(Commands(dlg), std::vector<int>{IDOK});
    EXPECT_TRUE(Commands(inner).empty());
}

// A page inside a holder, both lending their controls (DS_CONTROL and
// WS_EX_CONTROLPARENT), as the main dialog's tab control holds its page.
TEST_F(NavigationTest, ControlParentsLendTheirControlsToTheOuterDialog) {
    DialogItemTemplate holder = Control("LogWindow", 4, 0);
    holder.exStyle = WS_EX_CONTROLPARENT;
    Open({Control("FakeButton", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP), Control("FakeButton", 2, WS_TABSTOP), holder,
          Control("FakeButton", 5, WS_TABSTOP)});
    DialogTemplate page =
        DialogHeader(WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL | WS_CAPTION, 100, 50, "", 8, "Tahoma");
    page.items = {Control("FakeEdit", 7, WS_TABSTOP | WS_GROUP),
                  Control("FakeButton", 8, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                  Control("FakeButton", 9, BS_AUTORADIOBUTTON)};
    HWND inner = CreateDialogIndirectParamA(nullptr, &page, GetDlgItem(dlg, 4), LogDialogProc, 0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GetWindowLongA(inner, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, WS_EX_CONTROLPARENT);
    EXPECT_EQ(GetWindowLongA(inner, GWL_STYLE) & WS_CAPTION, 0) << "a page has no frame of its own";

    SetFocus(GetDlgItem(dlg, 2));
    std::vector<int> forward;
    for (int i = 0; i < 4; ++i) {
        Press(VK_TAB);
        forward.push_back(FocusId());
    }
    EXPECT_EQ(forward, (std::vector<int>{7, 8, 5, IDOK})) << "Tab runs through the page and out again";
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i) {
        Press(VK_TAB, true);
        backward.push_back(FocusId());
    }
    EXPECT_EQ(backward, (std::vector<int>{5, 8, 7}));

    SetFocus(GetDlgItem(inner, 8));
    Press(VK_DOWN);
    EXPECT_EQ(FocusId(), 9);
    Press(VK_DOWN);
    EXPECT_EQ(FocusId(), 8) << "a group ends with the page's controls";

    SetFocus(GetDlgItem(inner, 7));
    EXPECT_EQ(SendDlgItemMessageA(dlg, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON)
        << "inside the page the outer default shows as the default";
    Log().clear();
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_EQ(Commands(dlg), (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_TRUE(Commands(inner).empty());

    // The page asked itself keeps Tab among its own controls and Enter for
    // itself, as Win32's dialog manager does: the program must ask the
    // outer dialog.
    SetFocus(GetDlgItem(inner, 8));
    Press(VK_TAB, false, inner);
    EXPECT_EQ(FocusId(), 7);
    Log().clear();
    Press(VK_RETURN, false, inner);
    EXPECT_EQ(Commands(inner), std::vector<int>{IDOK});
    EXPECT_TRUE(Commands(dlg).empty());
}

}  // namespace
}  // namespace usertest
