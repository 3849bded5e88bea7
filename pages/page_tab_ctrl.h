// The tab control that hosts the pages: it creates each page's window in
// its display area, shows one page and hides the others, and destroys the
// page windows when the main dialog replaces the page. It never owns the
// page objects.
#pragma once

#include "platform/afx/afx.h"

class CFieldbusPage;

class CPageTabCtrl : public CTabCtrl {
public:
    CPageTabCtrl();
    virtual ~CPageTabCtrl();

    // Appends a tab and creates the page's window, hidden, from the
    // template nIDTemplate; the result is that of placing the window.
    BOOL AddPage(LPCSTR lpszText, CDialog* pPage, UINT nIDTemplate);
    // The page at nIndex, which callers keep below the number of pages;
    // null for an entry that is not a fieldbus page.
    CFieldbusPage* GetPage(int nIndex);
    // Shows the page and selects its tab; the tab control's answer.
    int SetCurPage(int nIndex);
    void ShowPage(int nIndex);
    // Destroys every page window and empties the lists; the tab items stay
    // for the caller to delete.
    void RemoveAllPages();

protected:
    afx_msg void OnSelchange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

protected:
    int m_current;         // page last shown, -1 before the first
    CPtrArray m_pages;     // CDialog*, in tab order; not owned
    CUIntArray m_pageIds;  // template id of each page, kept beside m_pages
};
