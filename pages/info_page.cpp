#include "pages/info_page.h"

#include "pages/page_resources.h"
#include "pages/page_style.h"
#include "resources/program_resources.h"

CInfoPage::CInfoPage(CWnd* pParent) : CFieldbusPage(IDD_INFO_PAGE, pParent) {}

void CInfoPage::DoDataExchange(CDataExchange* pDX) {
    CFieldbusPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_TITLE, m_banner);
}

BOOL CInfoPage::OnInitDialog() {
    CFieldbusPage::OnInitDialog();
    m_banner.SetGradientStart(PAGE_BANNER_START);
    m_banner.SetGradientEnd(PAGE_BANNER_END);
    m_banner.SetTitleColor(PAGE_BANNER_TITLE);
    m_banner.SetTitle("Fieldbus Manager");
    m_pictures.Fit(this, IDB_VORN_LOGO, 0);
    return TRUE;
}

int CInfoPage::WriteToDevice(CFieldbusDevice*) { return 0; }

int CInfoPage::ReadFromDevice(CFieldbusDevice*) { return 0; }

void CInfoPage::SetGeneration(int) {}
