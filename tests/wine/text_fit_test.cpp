// Every text of every window fits its control under Win32 too, with
// fonts-wine's faces: the same check as the stand-in's
// (tests/app/text_fit.h) on the program's own dialogs and pages under
// Wine's dialog manager, each page with both generations' lists and the
// module text of every PROFIBUS table. A text Win32 cuts is named here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/configurator_dlg.h"
#include "app/generation_dlg.h"
#include "pages/devicenet_page.h"
#include "pages/info_page.h"
#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#include "tests/app/text_fit.h"
#include "tests/wine/program_windows.h"

namespace {

// The main dialog takes the program's icon from the application.
CWinApp theApp("text-fit");

using Cut = std::vector<std::string>;

class TextFitUnderWine : public ProgramWindowsUnderWine {};

TEST_F(TextFitUnderWine, GenerationDialogAboutBoxAndMainDialog) {
    CGenerationDlg generation;
    ASSERT_TRUE(generation.Create(IDD_GENERATION, &host));
    EXPECT_EQ(textfit::CutTexts(generation.m_hWnd, nullptr), Cut{});
    generation.DestroyWindow();

    CAboutDlg about;
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, &host));
    EXPECT_EQ(textfit::CutTexts(about.m_hWnd, nullptr), Cut{});
    about.DestroyWindow();

    for (int g : {GEN_LEGACY, GEN_CURRENT}) {
        SCOPED_TRACE(g);
        CConfiguratorDlg main;
        main.m_nGeneration = g;
        ASSERT_TRUE(main.Create(IDD_FIELDBUS_DIALOG, &host));
        HWND versions = GetDlgItem(main.m_hWnd, IDC_INFO_TEXT);
        EXPECT_EQ(textfit::CutTexts(main.m_hWnd, versions), Cut{});
        char text[512] = {};
        GetWindowTextA(versions, text, sizeof text);
        textfit::ExpectTabsShowAsGaps(text);
        main.DestroyWindow();
    }
}

// Each table entry chosen in turn, as the user would, so that the page
// shows that table's module text.
template <typename Page>
void ExpectEveryTableWhole(CWnd& host, UINT templateId, int tableId) {
    for (int g : {GEN_LEGACY, GEN_CURRENT}) {
        SCOPED_TRACE("generation " + std::to_string(g));
        Page page;
        page.SetGeneration(g);
        ASSERT_TRUE(page.Create(templateId, &host));
        HWND table = GetDlgItem(page.m_hWnd, tableId);
        ASSERT_NE(table, nullptr);
        auto count = static_cast<int>(SendMessageA(table, CB_GETCOUNT, 0, 0));
        EXPECT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            SendMessageA(table, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(tableId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(table));
            EXPECT_EQ(textfit::CutTexts(page.m_hWnd, nullptr), Cut{}) << "table entry " << i;
        }
        page.DestroyWindow();
    }
}

TEST_F(TextFitUnderWine, EveryPageWithEveryTable) {
    CInfoPage info;
    ASSERT_TRUE(info.Create(IDD_INFO_PAGE, &host));
    EXPECT_EQ(textfit::CutTexts(info.m_hWnd, nullptr), Cut{});
    info.DestroyWindow();
    ExpectEveryTableWhole<CProfibusPage>(host, IDD_PROFIBUS_PAGE, IDC_PROFIBUS_EXCHANGE_TABLE);
    ExpectEveryTableWhole<CDeviceNetPage>(host, IDD_DEVICENET_PAGE, IDC_DEVICENET_EXCHANGE_TABLE);
}

}  // namespace
