/*
 * Shows a DeviceNet card's settings and writes back the ones the user changed. SetGeneration fills
 * the table list, and ReadFromDevice copies the card's values into the controls.
 * RememberReadValues then records what the controls show; WriteToDevice pairs that record with the
 * present display through Settings and leaves checking and sending to WriteChangedSettings. The
 * generation has to be set before a read, because a table number is judged against the list then
 * loaded.
 */
#include "pages/devicenet_page.h"

#include "device/fieldbus_device.h"
#include "device/option_tables.h"
#include "pages/page_resources.h"
#include "pages/page_style.h"

namespace {

// Shown until a read accepts an address; it lies inside the range, so ShownValue gives 1 rather
// than none.
constexpr int ADDRESS_START = 1;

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

    m_spinAddress.SetRange(DEVICENET_ADDRESS_MIN, DEVICENET_ADDRESS_MAX);
    m_spinAddress.SetPos(ADDRESS_START);

    // No baud rate is selected until a read accepts one.
    m_comboBaudRate.ResetContent();
    for (LPCSTR pszRate : DEVICENET_BAUD_RATES) m_comboBaudRate.AddString(pszRate);

    m_fieldFirmware.SetTextColor(FIRMWARE_TEXT_COLOR);
    m_fieldFirmware.SetBackColor(FIRMWARE_BACK_COLOR);
    m_fieldFirmware.SetText("------");

    SetGeneration(m_generation);
    m_nLastReadResult = 0;
    // Comes last, so the record holds the defaults set above: address 1, no baud rate and the
    // first table. Only later edits then count as changes.
    RememberReadValues();
    return TRUE;
}

void CDeviceNetPage::OnOK() {}

void CDeviceNetPage::OnCancel() {}

int CDeviceNetPage::GetExchangeTableCount() const {
    return m_generation == GEN_CURRENT ? DEVICENET_TABLE_CURRENT_COUNT : DEVICENET_TABLE_LEGACY_COUNT;
}

LPCSTR CDeviceNetPage::GetExchangeTableText(int nIndex) const {
    return m_generation == GEN_CURRENT ? DEVICENET_TABLE_CURRENT[nIndex] : DEVICENET_TABLE_LEGACY[nIndex];
}

void CDeviceNetPage::SetGeneration(int nGeneration) {
    m_generation = nGeneration;
    m_comboExchangeTable.ResetContent();
    for (int i = 0; i < GetExchangeTableCount(); ++i) m_comboExchangeTable.AddString(GetExchangeTableText(i));
    if (m_comboExchangeTable.GetCount() > 0) m_comboExchangeTable.SetCurSel(0);
}

int CDeviceNetPage::ReadFromDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    bool bAddressAccepted = false;
    bool bBaudRateAccepted = false;

    char szFirmware[FIRMWARE_BUFFER_SIZE];
    if (pDevice->ReadFirmware(szFirmware)) {
        // SetWindowText stops at a zero; this supplies one even when the reply fills the buffer.
        szFirmware[FIRMWARE_BUFFER_SIZE - 1] = '\0';
        m_fieldFirmware.SetWindowText(szFirmware);
    } else {
        m_fieldFirmware.SetWindowText("------");
    }

    WORD wAddress = 0;
    if (pDevice->ReadParameter(REG_NODE_ADDRESS, &wAddress)) {
        // wAddress is unsigned and 0 is a valid address, so only the upper end is tested: 63 is
        // shown, 64 is refused and leaves the old position.
        if (wAddress <= DEVICENET_ADDRESS_MAX) {
            m_spinAddress.SetPos(wAddress);
            bAddressAccepted = true;
        } else {
            AfxMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
        }
    }

    // A rejected or failed read keeps the baud rate shown before.
    WORD wBaudRate = 0;
    if (pDevice->ReadParameter(REG_BAUD_RATE, &wBaudRate)) {
        if (wBaudRate < m_comboBaudRate.GetCount()) {
            m_comboBaudRate.SetCurSel(wBaudRate);
            bBaudRateAccepted = true;
        } else {
            AfxMessageBox("Invalid BaudRate", MB_ICONERROR | MB_OK);
        }
    }

    // Cleared first, so a failed read or a number beyond the list leaves no selection instead of a
    // stale one. With 4 entries, 3 would be selected and 4 would not.
    m_comboExchangeTable.SetCurSel(-1);
    WORD wTable = 0;
    if (pDevice->ReadParameter(REG_EXCHANGE_TABLE, &wTable) && wTable < m_comboExchangeTable.GetCount())
        m_comboExchangeTable.SetCurSel(wTable);
    m_nLastReadResult = bAddressAccepted && bBaudRateAccepted ? 1 : 0;
    RememberReadValues();
    return m_nLastReadResult;
}

std::array<FIELDBUS_SETTING, 3> CDeviceNetPage::Settings() const {
    return {{{REG_NODE_ADDRESS, m_readAddress, ShownValue(m_spinAddress)},
             {REG_BAUD_RATE, m_readBaudRate, ShownValue(m_comboBaudRate)},
             {REG_EXCHANGE_TABLE, m_readTable, ShownValue(m_comboExchangeTable)}}};
}

// Records the display, not the raw replies, so after a refused address the earlier position is
// what later edits are compared with.
void CDeviceNetPage::RememberReadValues() {
    m_readAddress = ShownValue(m_spinAddress);
    m_readBaudRate = ShownValue(m_comboBaudRate);
    m_readTable = ShownValue(m_comboExchangeTable);
}

int CDeviceNetPage::WriteToDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    // Indexed like Settings, so both orders must change together; the null makes a missing table
    // selection fail without a message.
    static constexpr LPCSTR REFUSALS[] = {"Invalid Address", "Invalid BaudRate", nullptr};
    return WriteChangedSettings(pDevice, Settings(), REFUSALS);
}
