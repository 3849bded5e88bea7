// The information page: the logo from the program's resources, and no
// traffic at all for a read or a write.
#include "pages/info_page.h"
#include "pages/page_resources.h"
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

class InfoPageTest : public HostedPageTest {
protected:
    CInfoPage page;
};

TEST_F(InfoPageTest, ShowsTheLogoBitmap) {
    Run(testui::Script().Do([&](testui::Driver&) {
        HWND logo = nullptr;
        for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) logo = child;
        }
        ASSERT_NE(logo, nullptr);
        auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageA(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        ::GetObjectA(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 89);
        EXPECT_EQ(bm.bmHeight, 31);
    }), &page, IDD_INFO_PAGE);
}

TEST_F(InfoPageTest, ReadAndWriteFailWithoutTouchingTheInstrument) {
    Run(testui::Script().Do([&](testui::Driver& d) {
        int before = instrument.RequestsSeen();
        page.SetGeneration(GEN_CURRENT);
        EXPECT_EQ(page.ReadFromDevice(&device), 0);
        EXPECT_EQ(page.WriteToDevice(&device), 0);
        EXPECT_EQ(instrument.RequestsSeen(), before);
        EXPECT_TRUE(d.MessageBoxes().empty());
    }), &page, IDD_INFO_PAGE);
}

}  // namespace
}  // namespace pagetest
