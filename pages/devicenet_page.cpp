#include "pages/devicenet_page.h"

#include "device/fieldbus_device.h"
#include "pages/page_resources.h"
#include "pages/page_style.h"

namespace {

// Shown until a read accepts an address; it lies inside the range, so ShownValue gives 1 rather
// than none.
constexpr int ADDRESS_START = 1;

const CARD_FIELD& AddressField() { return *FindCardField(FIELDBUS_DEVICENET, REG_NODE_ADDRESS); }
const CARD_FIELD& TableField() { return *FindCardField(FIELDBUS_DEVICENET, REG_EXCHANGE_TABLE); }

}  // namespace

CDeviceNetPage::CDeviceNetPage(CWnd* pParent) : CFieldbusPage(IDD_DEVICENET_PAGE, pParent) {}

void CDeviceNetPage::DoDataExchange(CDataExchange* pDX) {
    CFieldbusPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICENET_EXCHANGE_TABLE, m_comboExchangeTable);
    DDX_Control(pDX, IDC_DEVICENET_FIRMWARE, m_fieldFirmware);
    DDX_Control(pDX, IDC_DEVICENET_TITLE, m_banner);
    DDX_Control(pDX, IDC_DEVICENET_BAUD_RATE, m_comboBaudRate);
    DDX_Control(pDX, IDC_DEVICENET_ADDRESS_SPIN, m_spinAddress);
}

BOOL CDeviceNetPage::OnInitDialog() {
    CFieldbusPage::OnInitDialog();

    m_banner.SetGradientStart(PAGE_BANNER_START);
    m_banner.SetGradientEnd(PAGE_BANNER_END);
    m_banner.SetTitleColor(PAGE_BANNER_TITLE);
    m_banner.SetTitle("DeviceNet");

    m_spinAddress.SetRange(FieldMin(AddressField()), FieldMax(AddressField(), m_generation));
    m_spinAddress.SetPos(ADDRESS_START);

    // No baud rate is selected until a read accepts one.
    m_comboBaudRate.ResetContent();
    for (LPCSTR pszRate : FieldEntries(*FindCardField(FIELDBUS_DEVICENET, REG_BAUD_RATE), m_generation)) m_comboBaudRate.AddString(pszRate);

    m_fieldFirmware.SetTextColor(FIRMWARE_TEXT_COLOR);
    m_fieldFirmware.SetBackColor(FIRMWARE_BACK_COLOR);
    m_fieldFirmware.SetText("------");

    SetGeneration(m_generation);
    AttachFields(FIELDBUS_DEVICENET, &m_spinAddress, IDC_DEVICENET_ADDRESS, {&m_comboBaudRate, &m_comboExchangeTable});
    return TRUE;
}

void CDeviceNetPage::OnOK() {}

void CDeviceNetPage::OnCancel() {}

int CDeviceNetPage::GetExchangeTableCount() const {
    return static_cast<int>(FieldEntries(TableField(), m_generation).size());
}

LPCSTR CDeviceNetPage::GetExchangeTableText(int nIndex) const {
    return FieldEntries(TableField(), m_generation)[static_cast<std::size_t>(nIndex)];
}

void CDeviceNetPage::SetGeneration(int nGeneration) {
    m_generation = nGeneration;
    m_comboExchangeTable.ResetContent();
    for (int i = 0; i < GetExchangeTableCount(); ++i) m_comboExchangeTable.AddString(GetExchangeTableText(i));
    if (m_comboExchangeTable.GetCount() > 0) m_comboExchangeTable.SetCurSel(0);
    ForgetListChoice(m_comboExchangeTable);
}

int CDeviceNetPage::ReadFromDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    char szFirmware[FIRMWARE_BUFFER_SIZE];
    if (pDevice->ReadFirmware(szFirmware)) {
        szFirmware[FIRMWARE_BUFFER_SIZE - 1] = '\0';
        m_fieldFirmware.SetWindowText(szFirmware);
    } else {
        m_fieldFirmware.SetWindowText("------");
    }
    return ReadFields(pDevice);
}

int CDeviceNetPage::WriteToDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    return WriteFields(pDevice);
}
