#include "pages/page_tab_ctrl.h"

#include "pages/fieldbus_page.h"

BEGIN_MESSAGE_MAP(CPageTabCtrl, CTabCtrl)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CPageTabCtrl::OnSelchange)
END_MESSAGE_MAP()

namespace {

CDialog* PageAt(const CPtrArray& pages, INT_PTR nIndex) { return static_cast<CDialog*>(pages[nIndex]); }

}  // namespace

CPageTabCtrl::CPageTabCtrl() : m_current(-1) {}

CPageTabCtrl::~CPageTabCtrl() {
    m_pages.RemoveAll();
    m_pageIds.RemoveAll();
}

BOOL CPageTabCtrl::AddPage(LPCSTR lpszText, CDialog* pPage, UINT nIDTemplate) {
    m_pages.Add(pPage);
    m_pageIds.Add(nIDTemplate);
    InsertItem(TCIF_TEXT, GetItemCount(), lpszText, 0, 0);

    CRect rcDisplay;
    GetClientRect(&rcDisplay);
    AdjustRect(FALSE, &rcDisplay);

    // A page whose window cannot be made keeps its tab and entry; placing
    // it then fails, which is the answer.
    pPage->Create(LOWORD(nIDTemplate), this);
    return pPage->SetWindowPos(nullptr, rcDisplay.left, rcDisplay.top, rcDisplay.Width(), rcDisplay.Height(),
                               SWP_NOZORDER);
}

CFieldbusPage* CPageTabCtrl::GetPage(int nIndex) { return dynamic_cast<CFieldbusPage*>(PageAt(m_pages, nIndex)); }

int CPageTabCtrl::SetCurPage(int nIndex) {
    ShowPage(nIndex);
    return SetCurSel(nIndex);
}

void CPageTabCtrl::ShowPage(int nIndex) {
    if (nIndex < 0 || nIndex >= m_pages.GetSize()) return;
    // After a refill with fewer pages m_current may name no entry; then
    // there is nothing of ours to hide.
    if (m_current >= 0 && m_current < m_pages.GetSize()) {
        if (CDialog* pShown = PageAt(m_pages, m_current)) {
            pShown->UpdateData(TRUE);
            pShown->ShowWindow(SW_HIDE);
        }
    }
    if (CDialog* pPage = PageAt(m_pages, nIndex)) pPage->ShowWindow(SW_SHOW);
    m_current = nIndex;
}

void CPageTabCtrl::RemoveAllPages() {
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        if (CDialog* pPage = PageAt(m_pages, i)) pPage->DestroyWindow();
    }
    m_pages.RemoveAll();
    m_pageIds.RemoveAll();
}

void CPageTabCtrl::OnSelchange(NMHDR*, LRESULT* pResult) {
    ShowPage(GetCurSel());
    GetParent()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    *pResult = 0;
}
