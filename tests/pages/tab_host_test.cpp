// The tab host in a dialog as the main dialog uses it: pages created hidden
// in the display area, one shown at a time by selection or by a click, the
// windows destroyed and made again; and what Enter and Escape do inside a
// hosted page.
#include "pages/devicenet_page.h"
#include "pages/info_page.h"
#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#ifndef _WIN32
#include "platform/gdi/surface.h"
#endif
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

// Drives a tab host inside the host dialog and checks that its page arrays, its tab items and the
// page windows agree. AddPage creates a page hidden, SetCurPage or a click on a tab shows it and
// hides the one before, and RemoveAllPages destroys the windows but leaves the tab items to the
// caller. The page objects belong to the tests and outlive their windows, so they can be added
// again. The last tests send Enter and Escape to a focused page and look at how the host dialog
// ends.
POINT TabCentre(HWND tabs, int index) {
    RECT rc;
    ::SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The message fills the caller's buffer and must be told its size. The buffer starts zeroed, so a
// query that fails gives an empty string, not stray bytes.
std::string TabText(HWND tabs, int index) {
    char text[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

// A null source window means screen coordinates, and the count of 2 converts the rectangle as its
// two corner points. The result can be compared with areas measured inside the parent.
RECT RectInParent(HWND window) {
    RECT rc;
    ::GetWindowRect(window, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class TabHostTest : public HostedPageTest {
protected:
    // A reference to the host's own member, so the tests and the dialog work on the same tab host.
    TabHost& tabs = host.m_tabPages;
    // The tab host is handed plain pointers to these, and removing a page ends its window, not the
    // object.
    CInfoPage info;
    CProfibusPage profibus;
};

TEST_F(TabHostTest, PagesAreCreatedHiddenInTheDisplayAreaAndShownOneAtATime) {

    Run(testui::Script()
            .Do([&](testui::Driver&) {
                EXPECT_EQ(tabs.m_current, -1);
                tabs.AddPage("INFO", &info, IDD_INFO_PAGE);
                tabs.AddPage("PROFIBUS", &profibus, IDD_PROFIBUS_PAGE);
                ASSERT_EQ(tabs.GetItemCount(), 2);
                EXPECT_EQ(TabText(tabs.m_hWnd, 0), "INFO");
                EXPECT_EQ(TabText(tabs.m_hWnd, 1), "PROFIBUS");
                EXPECT_EQ(tabs.m_pageIds.GetSize(), 2);
                EXPECT_EQ(tabs.m_pageIds[1], IDD_PROFIBUS_PAGE);
                EXPECT_EQ(tabs.GetPage(0), &info);
                EXPECT_EQ(tabs.GetPage(1), &profibus);

                ASSERT_TRUE(::IsWindow(info.m_hWnd) && ::IsWindow(profibus.m_hWnd));
                EXPECT_EQ(::GetParent(profibus.m_hWnd), tabs.m_hWnd);
                EXPECT_FALSE(::IsWindowVisible(info.m_hWnd));
                EXPECT_FALSE(::IsWindowVisible(profibus.m_hWnd));
                RECT area;
                ::GetClientRect(tabs.m_hWnd, &area);
                ::SendMessageA(tabs.m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
                EXPECT_TRUE(SameRect(RectInParent(info.m_hWnd), area));
                EXPECT_TRUE(SameRect(RectInParent(profibus.m_hWnd), area));

                tabs.SetCurPage(0);
                EXPECT_EQ(tabs.m_current, 0);
                EXPECT_EQ(tabs.GetCurSel(), 0);
                EXPECT_TRUE(::IsWindowVisible(info.m_hWnd));
                EXPECT_FALSE(::IsWindowVisible(profibus.m_hWnd));
                host.paints = 0;
                EXPECT_EQ(tabs.SetCurPage(5), -1) << "the tab control's answer";
                EXPECT_EQ(tabs.m_current, 0);
                EXPECT_TRUE(::IsWindowVisible(info.m_hWnd));
            })
            .Do([&](testui::Driver& d) {
                host.paints = 0;
                d.Click(tabs.m_hWnd, TabCentre(tabs.m_hWnd, 1));
            })
            .Do([&](testui::Driver&) {
                EXPECT_EQ(tabs.m_current, 1);
                EXPECT_FALSE(::IsWindowVisible(info.m_hWnd));
                EXPECT_TRUE(::IsWindowVisible(profibus.m_hWnd));
                EXPECT_GT(host.paints, 0) << "the main dialog is repainted";
                tabs.SetCurPage(0);
                EXPECT_TRUE(::IsWindowVisible(info.m_hWnd));
                EXPECT_FALSE(::IsWindowVisible(profibus.m_hWnd));
            }));
}

TEST_F(TabHostTest, RemovedPagesCanBeAddedAgainWithTheirGeneration) {
    Run(testui::Script().Do([&](testui::Driver&) {
        tabs.AddPage("PROFIBUS", &profibus, IDD_PROFIBUS_PAGE);
        tabs.SetCurPage(0);
        profibus.SetGeneration(GEN_CURRENT);
        HWND firmware = Item(profibus, IDC_PROFIBUS_FIRMWARE);
        ::SetWindowTextA(firmware, "OLD");

        HWND old = profibus.m_hWnd;
        tabs.RemoveAllPages();
        EXPECT_FALSE(::IsWindow(old));
        EXPECT_EQ(profibus.m_hWnd, nullptr);
        EXPECT_EQ(tabs.m_pages.GetSize(), 0);
        EXPECT_EQ(tabs.m_pageIds.GetSize(), 0);
        EXPECT_EQ(tabs.GetItemCount(), 1) << "the caller deletes the tab items";
        EXPECT_EQ(tabs.m_current, 0);

        tabs.DeleteAllItems();
        tabs.AddPage("PROFIBUS", &profibus, IDD_PROFIBUS_PAGE);
        tabs.SetCurPage(0);
        ASSERT_TRUE(::IsWindow(profibus.m_hWnd));
        EXPECT_TRUE(::IsWindowVisible(profibus.m_hWnd));
        EXPECT_EQ(TextOf(Item(profibus, IDC_PROFIBUS_FIRMWARE)), "-------") << "initialised anew";
        EXPECT_EQ(Entries(Item(profibus, IDC_PROFIBUS_EXCHANGE_TABLE)).size(), 5u) << "the newer lists kept";
        EXPECT_EQ(tabs.GetItemCount(), 1);
    }));
}

// Every successful search makes the page window anew; what a page makes
// (the field's brush, the logo, the paints' objects) goes with its window.
TEST_F(TabHostTest, PagesMadeAgainLeaveNoObjectsBehind) {
    CDeviceNetPage devicenet;
    Run(testui::Script().Do([&](testui::Driver&) {
        auto refill = [&] {
            for (std::pair<CDialog*, UINT> page :
                 {std::pair<CDialog*, UINT>{&profibus, IDD_PROFIBUS_PAGE}, {&devicenet, IDD_DEVICENET_PAGE},
                  {&info, IDD_INFO_PAGE}}) {
                tabs.RemoveAllPages();
                tabs.DeleteAllItems();
                tabs.AddPage("PAGE", page.first, page.second);
                tabs.SetCurPage(0);
                host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
        };
        refill();
#ifdef _WIN32
        // The system counts the process's GDI objects, all kinds together.
        const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        refill();
        refill();
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
#else
        gdi::ObjectCounts before = gdi::LiveObjectCounts();
        refill();
        refill();
        gdi::ObjectCounts after = gdi::LiveObjectCounts();
        EXPECT_EQ(after.brushes, before.brushes);
        EXPECT_EQ(after.bitmaps, before.bitmaps);
        EXPECT_EQ(after.fonts, before.fonts);
        EXPECT_EQ(after.total, before.total);
#endif
    }));
}

TEST_F(TabHostTest, ANullEntryIsSkipped) {
    Run(testui::Script().Do([&](testui::Driver&) {
        tabs.AddPage("INFO", &info, IDD_INFO_PAGE);
        tabs.m_pages.Add(nullptr);
        tabs.m_pageIds.Add(0);
        tabs.SetCurPage(1);
        EXPECT_EQ(tabs.m_current, 1);
        EXPECT_EQ(tabs.GetPage(1), nullptr);
        tabs.SetCurPage(0);
        EXPECT_TRUE(::IsWindowVisible(info.m_hWnd));
        tabs.RemoveAllPages();
        EXPECT_FALSE(::IsWindow(info.m_hWnd));
    }));
}

// Enter and Escape with the focus inside a hosted page: the page is part of
// the host's navigation, so they reach the host (its default button, its
// cancel) and the page stays shown until then.
struct KeyCase {
    const char* name;
    UINT vk;
    // Index into the three parallel arrays of the test, which must keep this order.
    int page;  // 0 PROFIBUS, 1 DeviceNet, 2 information
    // What DoModal returns when the key has closed the host.
    int hostResult;
};

// Test names show the case's name, not its bytes (which hold addresses).
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class PageKeyTest : public HostedPageTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    CProfibusPage profibus;
    CDeviceNetPage devicenet;
    CInfoPage info;
};

TEST_P(PageKeyTest, EnterAndEscapeInsideAPageReachTheHost) {
    const KeyCase& c = GetParam();
    CFieldbusPage* pages[] = {&profibus, &devicenet, &info};
    UINT ids[] = {IDD_PROFIBUS_PAGE, IDD_DEVICENET_PAGE, IDD_INFO_PAGE};
    int focusIds[] = {IDC_PROFIBUS_ADDRESS, IDC_DEVICENET_ADDRESS, 0};
    CFieldbusPage* page = pages[c.page];
    host.firstPage = page;
    host.firstPageId = ids[c.page];
    testui::Script script;
    script.Do([&](testui::Driver&) {
              ASSERT_TRUE(::IsWindowVisible(page->m_hWnd));
              ::SetFocus(focusIds[c.page] ? Item(*page, focusIds[c.page]) : page->m_hWnd);
          })
        .Key(c.vk);
    testui::Outcome outcome = driver.Run(script, [&] { return host.DoModal(); });
    ASSERT_TRUE(outcome.ok) << outcome.failure;
    EXPECT_EQ(outcome.result, c.hostResult);
    EXPECT_TRUE(host.pageShownAtCommand) << "the page did not end itself first";
}

// Each of the three pages gets both keys, and the answer depends on the key alone: Enter gives
// IDOK, Escape IDCANCEL.
INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTest,
                         ::testing::Values(KeyCase{"ProfibusEnter", VK_RETURN, 0, IDOK},
                                           KeyCase{"ProfibusEscape", VK_ESCAPE, 0, IDCANCEL},
                                           KeyCase{"DeviceNetEnter", VK_RETURN, 1, IDOK},
                                           KeyCase{"DeviceNetEscape", VK_ESCAPE, 1, IDCANCEL},
                                           KeyCase{"InfoEnter", VK_RETURN, 2, IDOK},
                                           KeyCase{"InfoEscape", VK_ESCAPE, 2, IDCANCEL}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pagetest
