// A dialog with a tab control placed as the main dialog's, hosting pages the
// way the main dialog does.
#pragma once

#include "pages/page_tab_ctrl.h"
#include "platform/afx/afx.h"

namespace pagetest {

constexpr int IDC_HOST_TABS = 1004;

// Lets the tests see the host's lists.
class TabHost : public CPageTabCtrl {
public:
    using CPageTabCtrl::m_current;
    using CPageTabCtrl::m_pageIds;
    using CPageTabCtrl::m_pages;
};

// Registers the host's template; the host is a Tahoma 8 dialog with a
// 290 x 185 unit tab control, as the main dialog.
void RegisterHostTemplate();

class PageHostDialog : public CDialog {
public:
    PageHostDialog();

    TabHost m_tabPages;
    // Added and shown at initialisation, as the main dialog adds its first page.
    CDialog* firstPage = nullptr;
    UINT firstPageId = 0;
    const char* firstPageTab = "PAGE";
    int paints = 0;  // WM_PAINT messages the dialog itself received
    // Whether the first page was shown when the dialog last got a command.
    bool pageShownAtCommand = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace pagetest
