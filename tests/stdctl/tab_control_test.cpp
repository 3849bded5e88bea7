// The tab control: its item messages, the notifications of a click, the
// display area both ways and the raised selected tab.
#include "tests/stdctl/dialog_host.h"

namespace stdctl_test {
namespace {

constexpr WORD kTabs = 10;

// Inserting at the current count appends, so tabs are numbered in the order of the calls. The cast
// is needed because pszText is also the output buffer when an item is read; an insertion only
// reads from it.
void AddTab(HWND tabs, const char* text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&item));
}

// The item rectangle is in the tab control's client coordinates, so the result can go straight to
// Click or Pixel.
POINT TabCentre(HWND tabs, int index) {
    RECT rc;
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

class TabTest : public DialogTest {
protected:
    // The control starts with no tabs, and each test adds its own once the dialog is open.
    void SetUp() override { items = {Item("SysTabControl32", "Tab1", kTabs, 10, 10, 190, 110, 0)}; }
};

TEST_F(TabTest, ItemsAndSelectionByMessage) {
    Run(display::Script().Do([&](display::Driver& d) {
        HWND tabs = d.Control(kTabs);
        // -1 means no selection, the state while there are no tabs.
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
        AddTab(tabs, "INFO");
        AddTab(tabs, "PROFIBUS");
        EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // The limit stops the control from writing past the buffer. A char is one byte, so the
        // size in bytes is also the count of characters.
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, "PROFIBUS");
        // The previous selection is 0 although nothing has selected a tab yet: the first one
        // inserted became current by itself.
        EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 1, 0), 0) << "answers the previous selection";
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
        // With two tabs, index 5 doesn't exist. The call answers -1 and, as the next line checks,
        // leaves the selection at 1.
        EXPECT_EQ(SendMessageA(tabs, TCM_SETCURSEL, 5, 0), -1);
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(host.events.empty()) << "no notification for TCM_SETCURSEL";
        SendMessageA(tabs, TCM_DELETEALLITEMS, 0, 0);
        EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
        // Removing the tabs also clears the selection, so it doesn't keep a stale index.
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), -1);
    }));
}

TEST_F(TabTest, ClickNotifiesChangingThenChange) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                AddTab(d.Control(kTabs), "INFO");
                AddTab(d.Control(kTabs), "PROFIBUS");
            })
            .Do([](display::Driver& d) { d.Click(d.Control(kTabs), TabCentre(d.Control(kTabs), 1)); })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(SendMessageA(d.Control(kTabs), TCM_GETCURSEL, 0, 0), 1);
                // Tab 0 was current after the insertions, so clicking tab 1 was a real change and
                // sent the full pair, with the question to the parent first.
                EXPECT_EQ(host.Codes(kTabs), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
                d.Click(d.Control(kTabs), TabCentre(d.Control(kTabs), 1));
            })
            .Do([&](display::Driver& d) {
                // This counts the events of all controls and kinds, so it would also catch a stray
                // WM_COMMAND.
                EXPECT_EQ(host.events.size(), 2u) << "the selected tab again: nothing";
                // HostProc reads this flag when the notification arrives, so it must be set before
                // the click.
                host.refuseTabChange = true;
                d.Click(d.Control(kTabs), TabCentre(d.Control(kTabs), 0));
            })
            .Do([&](display::Driver& d) {
                EXPECT_EQ(SendMessageA(d.Control(kTabs), TCM_GETCURSEL, 0, 0), 1) << "the parent refused";
                // The log now ends with the question. A TCN_SELCHANGE after it would mean that the
                // control had ignored the refusal.
                EXPECT_EQ(host.Codes(kTabs).back(), TCN_SELCHANGING);
            }));
}

TEST_F(TabTest, ArrowKeysMoveTheFocusedTabWithNotifications) {
    Run(display::Script()
            .Do([](display::Driver& d) {
                AddTab(d.Control(kTabs), "INFO");
                AddTab(d.Control(kTabs), "PROFIBUS");
                // Arrow keys go to the window that has the focus, and SetUp gives this control no
                // WS_TABSTOP, so the test focuses it directly.
                SetFocus(d.Control(kTabs));
            })
            .Key(VK_RIGHT)
            .Key(VK_RIGHT)
            .Do([&](display::Driver& d) {
                // The selection starts at 0. The first Right moves it to 1 and the second has
                // nowhere to go, so two keys produce only one pair of notifications.
                EXPECT_EQ(SendMessageA(d.Control(kTabs), TCM_GETCURSEL, 0, 0), 1);
                EXPECT_EQ(host.Codes(kTabs), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE})) << "no tab past the last";
            })
            .Key(VK_LEFT)
            .Do([&](display::Driver& d) { EXPECT_EQ(SendMessageA(d.Control(kTabs), TCM_GETCURSEL, 0, 0), 0); }));
}

TEST_F(TabTest, DisplayAreaBothWays) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND tabs = d.Control(kTabs);
        AddTab(tabs, "INFO");
        RECT client;
        GetClientRect(tabs, &client);
        // TCM_ADJUSTRECT rewrites the rectangle it is given, so it works on a copy and client
        // stays available for comparison.
        RECT area = client;
        SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        RECT tab;
        SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
        EXPECT_GT(area.left, client.left);
        EXPECT_LT(area.right, client.right);
        EXPECT_GE(area.top, tab.bottom) << "below the row of tabs";
        EXPECT_LT(area.bottom, client.bottom);
        // FALSE turned the outer rectangle into the display area, and TRUE turns it back. The two
        // must undo each other exactly, or a caller that sizes the control from its contents would
        // get a different area.
        SendMessageA(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
        EXPECT_TRUE(EqualRect(&area, &client));
        // The area is plain panel face, free of the frame.
        SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        EXPECT_EQ(Pixel(d, tabs, area.left, area.top), GetSysColor(COLOR_BTNFACE));
        // The right and bottom edges of a RECT are exclusive, so the last pixel inside is one less
        // on each axis.
        EXPECT_EQ(Pixel(d, tabs, area.right - 1, area.bottom - 1), GetSysColor(COLOR_BTNFACE));
    }));
}

TEST_F(TabTest, SelectedTabStandsRaised) {
    Run(display::Script().Do([](display::Driver& d) {
        HWND tabs = d.Control(kTabs);
        AddTab(tabs, "INFO");
        AddTab(tabs, "PROFIBUS");
        // Selecting the second tab leaves the first one as an unselected tab to compare with.
        SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
        UpdateWindow(tabs);
        POINT selected = TabCentre(tabs, 1);
        POINT other = TabCentre(tabs, 0);
        // Row 0 is the top of the client area. Only the selected tab reaches it, so the same row
        // over the other tab must not show the highlight.
        EXPECT_EQ(Pixel(d, tabs, selected.x, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "top edge at the very top";
        EXPECT_NE(Pixel(d, tabs, other.x, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "others stand lower";
        RECT tab;
        SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
        // tab.bottom is the first row below the tab's rectangle, where the panel's top edge runs.
        // The edge is broken under the selected tab and drawn under the other one, so the same row
        // gives two colours.
        EXPECT_EQ(Pixel(d, tabs, selected.x, tab.bottom), GetSysColor(COLOR_BTNFACE)) << "joined to the panel";
        EXPECT_EQ(Pixel(d, tabs, other.x, tab.bottom), GetSysColor(COLOR_BTNHIGHLIGHT)) << "panel edge under others";
    }));
}

}  // namespace
}  // namespace stdctl_test
