#include "tests/pages/page_host.h"

#include "app/res/program_resources.h"
#include "pages/page_resources.h"
#include "platform/user/dialog_template.h"

namespace pagetest {
namespace {

constexpr WORD HOST_TEMPLATE_ID = 990;

// The main dialog's tab control: 290 x 185 units in a Tahoma 8 dialog.
void RegisterHostTemplate() {
    user::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    dialog.cx = 304;
    dialog.cy = 199;
    dialog.caption = "Pages";
    dialog.fontFace = "Tahoma";
    dialog.pointSize = 8;
    user::DialogItemTemplate tabs;
    tabs.className = "SysTabControl32";
    tabs.text = "Tab1";
    tabs.id = IDC_HOST_TABS;
    tabs.x = 7;
    tabs.y = 7;
    tabs.cx = 290;
    tabs.cy = 185;
    dialog.items.push_back(tabs);
    user::RegisterDialogTemplate(HOST_TEMPLATE_ID, dialog);
}

}  // namespace

PageHostDialog::PageHostDialog() : CDialog(HOST_TEMPLATE_ID, nullptr) {}

BOOL PageHostDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (firstPage) {
        m_tabPages.AddPage("PAGE", firstPage, firstPageId);
        m_tabPages.SetCurPage(0);
    }
    return TRUE;
}

void PageHostDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HOST_TABS, m_tabPages);
}

LRESULT PageHostDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) ++paints;
    return CDialog::WindowProc(message, wParam, lParam);
}

HostedPageTest::HostedPageTest() = default;

void HostedPageTest::SetUp() {
    RegisterProgramResources();
    RegisterPageTemplates();
    RegisterHostTemplate();
    ASSERT_EQ(device.OpenPort(1), 1);
}

void HostedPageTest::Run(display::Script script, CDialog* page, UINT templateId) {
    host.firstPage = page;
    host.firstPageId = templateId;
    script.Do([this](display::Driver&) { host.EndDialog(HOST_CLOSED_BY_TEST); });
    display::Outcome outcome = driver.Run(script, [this] { return host.DoModal(); });
    ASSERT_TRUE(outcome.ok) << outcome.failure;
    EXPECT_EQ(outcome.result, HOST_CLOSED_BY_TEST) << "the host dialog ended early";
}

void HostedPageTest::FailRegister(WORD reg) { instrument.SetFault({sim::Fault::BadCrc, -1, reg}); }

HWND Item(const CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }

std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> Entries(HWND combo) {
    std::vector<std::string> entries;
    int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

int Selection(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

void SetSpin(HWND spin, int position) { ::SendMessageA(spin, UDM_SETPOS, 0, static_cast<LPARAM>(position)); }

int CountYellowPixels(display::Driver& driver, HWND control) {
    RECT rc;
    ::GetClientRect(control, &rc);
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            COLORREF c = driver.Pixel(control, POINT{x, y});
            if (GetRValue(c) > 128 && GetGValue(c) > 128 && GetBValue(c) < 64) ++count;
        }
    }
    return count;
}

}  // namespace pagetest
