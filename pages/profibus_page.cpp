#include "pages/profibus_page.h"

#include "device/fieldbus_device.h"
#include "pages/page_resources.h"
#include "pages/page_style.h"

namespace {

const CARD_FIELD& AddressField() { return *FindCardField(FIELDBUS_PROFIBUS, REG_NODE_ADDRESS); }
const CARD_FIELD& TableField() { return *FindCardField(FIELDBUS_PROFIBUS, REG_EXCHANGE_TABLE); }

}  // namespace

BEGIN_MESSAGE_MAP(CProfibusPage, CFieldbusPage)
    ON_CBN_SELCHANGE(IDC_PROFIBUS_EXCHANGE_TABLE, &CProfibusPage::OnSelchangeExchangeTable)
END_MESSAGE_MAP()

CProfibusPage::CProfibusPage(CWnd* pParent) : CFieldbusPage(IDD_PROFIBUS_PAGE, pParent) {}

void CProfibusPage::DoDataExchange(CDataExchange* pDX) {
    CFieldbusPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROFIBUS_MODULES, m_editModules);
    DDX_Control(pDX, IDC_PROFIBUS_EXCHANGE_TABLE, m_comboExchangeTable);
    DDX_Control(pDX, IDC_PROFIBUS_FIRMWARE, m_fieldFirmware);
    DDX_Control(pDX, IDC_PROFIBUS_TITLE, m_banner);
    DDX_Control(pDX, IDC_PROFIBUS_ADDRESS_SPIN, m_spinAddress);
}

BOOL CProfibusPage::OnInitDialog() {
    CFieldbusPage::OnInitDialog();

    m_banner.SetGradientStart(PAGE_BANNER_START);
    m_banner.SetGradientEnd(PAGE_BANNER_END);
    m_banner.SetTitleColor(PAGE_BANNER_TITLE);
    m_banner.SetTitle("Profibus");

    m_spinAddress.SetRange(FieldMin(AddressField()), FieldMax(AddressField(), m_generation));
    m_spinAddress.SetPos(FieldMin(AddressField()));

    m_fieldFirmware.SetTextColor(FIRMWARE_TEXT_COLOR);
    m_fieldFirmware.SetBackColor(FIRMWARE_BACK_COLOR);
    m_fieldFirmware.SetText("-------");

    SetGeneration(m_generation);
    AttachFields(FIELDBUS_PROFIBUS, &m_spinAddress, IDC_PROFIBUS_ADDRESS, {&m_comboExchangeTable});
    return TRUE;
}

void CProfibusPage::OnOK() {}

void CProfibusPage::OnCancel() {}

int CProfibusPage::GetExchangeTableCount() const {
    return static_cast<int>(FieldEntries(TableField(), m_generation).size());
}

LPCSTR CProfibusPage::GetExchangeTableText(int nIndex) const {
    return FieldEntries(TableField(), m_generation)[static_cast<std::size_t>(nIndex)];
}

LPCSTR CProfibusPage::GetModuleText(int nIndex) const {
    return FieldModules(TableField(), m_generation)[static_cast<std::size_t>(nIndex)];
}

void CProfibusPage::SetGeneration(int nGeneration) {
    m_generation = nGeneration;
    m_comboExchangeTable.ResetContent();
    for (int i = 0; i < GetExchangeTableCount(); ++i) m_comboExchangeTable.AddString(GetExchangeTableText(i));
    if (m_comboExchangeTable.GetCount() > 0) m_comboExchangeTable.SetCurSel(0);
    ForgetListChoice(m_comboExchangeTable);
    UpdateModuleText();
}

void CProfibusPage::UpdateModuleText() {
    int nSelected = m_comboExchangeTable.GetCurSel();
    m_editModules.SetWindowText(nSelected == CB_ERR ? "" : GetModuleText(nSelected));
}

void CProfibusPage::OnSelchangeExchangeTable() { UpdateModuleText(); }

int CProfibusPage::ReadFromDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    char szFirmware[FIRMWARE_BUFFER_SIZE];
    if (pDevice->ReadFirmware(szFirmware)) {
        szFirmware[FIRMWARE_BUFFER_SIZE - 1] = '\0';
        m_fieldFirmware.SetWindowText(szFirmware);
    } else {
        m_fieldFirmware.SetWindowText("------");
    }
    const int nResult = ReadFields(pDevice);
    UpdateModuleText();
    return nResult;
}

int CProfibusPage::WriteToDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    return WriteFields(pDevice);
}
