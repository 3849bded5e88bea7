#include "pages/fieldbus_page.h"

#include "device/fieldbus_defs.h"

CFieldbusPage::CFieldbusPage(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_generation(GEN_LEGACY) {}
