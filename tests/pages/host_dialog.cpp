#include "tests/pages/host_dialog.h"

#include "platform/dialog/dialog_template.h"

namespace pagetest {
namespace {

constexpr WORD HOST_TEMPLATE_ID = 990;

}  // namespace

void RegisterHostTemplate() {
    user::DialogTemplate dialog = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                                     304, 199, "Pages", 8, "Tahoma");
    user::DialogItemTemplate tabs;
    tabs.className = "SysTabControl32";
    tabs.text = "Tab1";
    tabs.id = IDC_HOST_TABS;
    tabs.x = 7;
    tabs.y = 7;
    tabs.cx = 290;
    tabs.cy = 185;
    tabs.exStyle = WS_EX_CONTROLPARENT;
    dialog.items.push_back(tabs);
    user::RegisterDialogTemplate(HOST_TEMPLATE_ID, dialog);
}

PageHostDialog::PageHostDialog() : CDialog(HOST_TEMPLATE_ID, nullptr) {}

BOOL PageHostDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (firstPage) {
        m_tabPages.AddPage(firstPageTab, firstPage, firstPageId);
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
    // Sampled before the base class handles the command, which may close the dialog.
    if (message == WM_COMMAND) pageShownAtCommand = firstPage && ::IsWindowVisible(firstPage->m_hWnd);
    return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace pagetest
