// The control wrappers against the real standard controls: each call must
// reach its control as the right message with the arguments packed as the
// control expects (ranges, positions, selections, tab items).
#include <gtest/gtest.h>

#include "tests/afx/window_fixture.h"

namespace {

// Supplies a visible top-level host as the parent of the controls under test. It is a fixture
// member, so the wrappers local to a test body are destroyed before it. The check is an EXPECT
// because gtest's ASSERT macros return from the function, which a constructor does not allow.
class ControlWrapperTest : public afx_test::WindowTest {
protected:
    ControlWrapperTest() {
        EXPECT_TRUE(host.CreateEx(0, afx_test::kRecorderClass, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr));
    }

    CWnd host;
};

TEST_F(ControlWrapperTest, ComboBoxListAndSelection) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, CRect(5, 5, 120, 100), &host, 1003));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    for (const char* port : {"COM1", "COM2", "COM3"}) combo.AddString(port);
    EXPECT_EQ(combo.GetCount(), 3);
    // The answer is the index now selected, so 2 here means success and not a count.
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(text, "COM2");
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty()) << "an index outside the list gives no text";
    // Index -1 clears the selection, and the control answers CB_ERR although the call did its
    // work. The result cannot be used as a failure test for this index.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlWrapperTest, TabItemsSelectionAndDisplayArea) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(10, 10, 300, 200), &host, 1004));
    // Inserting at the current count appends, and the answer is the new item's index. The image
    // and the parameter are ignored here because the mask names the text alone.
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT, tabs.GetItemCount(), "INFO", 0, 0), 0);
    EXPECT_EQ(tabs.InsertItem(tabs.GetItemCount(), "PROFIBUS"), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    char buffer[32] = {};
    // The control copies the text into the caller's buffer, so the mask, the pointer and the
    // capacity must all be set before the call.
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ(buffer, "PROFIBUS");

    // Fixes a known selection first, as the next call answers with the tab that was selected
    // before it.
    tabs.SetCurSel(0);
    EXPECT_EQ(tabs.SetCurSel(1), 0) << "the previous selection";
    EXPECT_EQ(tabs.GetCurSel(), 1);

    CRect area;
    tabs.GetClientRect(&area);
    const CRect window = area;
    // FALSE turns a window rectangle into the display area inside it, and TRUE goes the other way.
    // Applying both must give back the starting rectangle exactly.
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, window.top) << "the display area lies below the tabs";
    EXPECT_TRUE(CRect().IntersectRect(&area, &window));
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, window);

    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
}

TEST_F(ControlWrapperTest, SpinRangeAndPositionThroughItsBuddy) {
    CEdit buddy;
    // The buddy has to exist before the spin control can be attached to it. UDS_SETBUDDYINT then
    // makes the spin control write its position into the edit as text.
    ASSERT_TRUE(buddy.Create(ES_NUMBER | ES_CENTER | WS_BORDER | WS_VISIBLE, CRect(10, 10, 60, 30), &host, 1007));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | WS_VISIBLE, CRect(60, 10, 75, 30),
                            &host, 1008));
    // SetBuddy answers with the previous buddy, so null means there was none and is no failure.
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    EXPECT_EQ(spin.GetBuddy(), &buddy);

    spin.SetRange(1, 128);
    // The raw message shows the packing: 128 is 0x80 in the low word and 1 sits in the high word,
    // giving 0x00010080. GetRange must unpack it to lower 1 and upper 128.
    EXPECT_EQ(static_cast<DWORD>(spin.SendMessage(UDM_GETRANGE)), 0x00010080u) << "maximum low, minimum high";
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 128);

    spin.SetPos(1);
    CString shown;
    buddy.GetWindowText(shown);
    EXPECT_EQ(shown, "1");
    buddy.SetWindowText("42");
    EXPECT_EQ(spin.GetPos(), 42) << "read back from the buddy, no error in the high word";
    // ES_NUMBER limits what is typed but not text set by the program, so the edit really holds "x"
    // and the spin control cannot turn it into a number.
    buddy.SetWindowText("x");
    EXPECT_NE(HIWORD(static_cast<DWORD>(spin.GetPos())), 0) << "the error flag travels with the answer";
}

TEST_F(ControlWrapperTest, ToolTipIsCreatedOwnedAndRelaysWithoutAWindowSafely) {
    CButton button;
    ASSERT_TRUE(button.Create("Apply", BS_PUSHBUTTON | WS_VISIBLE, CRect(5, 5, 80, 40), &host, IDOK));
    CToolTipCtrl tip;
    // The message names the button's window, the one the tooltip is later created for.
    MSG msg{button.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {0, 0}};
    tip.RelayEvent(&msg);  // no window yet: nothing happens
    ASSERT_TRUE(tip.Create(&button, 0));
    char className[32] = {};
    GetClassNameA(tip.m_hWnd, className, sizeof className);
    EXPECT_STREQ(className, TOOLTIPS_CLASSA);
    // A popup's owner is the top-level window of the child it was given.
    EXPECT_EQ(GetWindow(tip.m_hWnd, GW_OWNER), host.m_hWnd);
    // Deactivated before the second relay, so the mouse move cannot make the tip appear and the
    // last check holds.
    tip.Activate(FALSE);
    tip.SetMaxTipWidth(400);
    // The answer is the previous width, which proves that the 400 set just before had arrived.
    EXPECT_EQ(tip.SetMaxTipWidth(300), 400);
    tip.RelayEvent(&msg);
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(ControlWrapperTest, ButtonCheckAndStyle) {
    CButton radio;
    ASSERT_TRUE(radio.Create("Older", BS_AUTORADIOBUTTON | WS_VISIBLE, CRect(5, 5, 80, 20), &host, 1027));
    EXPECT_EQ(radio.GetCheck(), BST_UNCHECKED);
    radio.SetCheck(BST_CHECKED);
    EXPECT_EQ(radio.GetCheck(), BST_CHECKED);
    CButton push;
    ASSERT_TRUE(push.Create("Read", BS_PUSHBUTTON | WS_VISIBLE, CRect(5, 30, 80, 50), &host, 1012));
    push.SetButtonStyle(BS_DEFPUSHBUTTON);
    // The mask cuts the style down to the button type, so other style bits cannot disturb the
    // comparison.
    EXPECT_EQ(push.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_DEFPUSHBUTTON));
}

}  // namespace
