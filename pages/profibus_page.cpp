/*
 * Shows a PROFIBUS card's settings, with a read-only text on the modules of the selected exchange
 * table, and writes back the user's changes. Table entries and module texts come from one array
 * per generation, so a single index serves both. SetGeneration and ReadFromDevice change the
 * selection in code and refresh the module text themselves, while a choice by the user arrives
 * through the message map. A write compares the controls with the record made at the end of
 * OnInitDialog or of the last read.
 */
#include "pages/profibus_page.h"

#include "device/fieldbus_device.h"
#include "device/option_tables.h"
#include "pages/page_resources.h"
#include "pages/page_style.h"

namespace {

const PROFIBUS_TABLE_ENTRY* TableFor(int nGeneration) {
    return nGeneration == GEN_CURRENT ? PROFIBUS_TABLE_CURRENT : PROFIBUS_TABLE_LEGACY;
}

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

    m_spinAddress.SetRange(PROFIBUS_ADDRESS_MIN, PROFIBUS_ADDRESS_MAX);
    m_spinAddress.SetPos(PROFIBUS_ADDRESS_MIN);

    m_fieldFirmware.SetTextColor(FIRMWARE_TEXT_COLOR);
    m_fieldFirmware.SetBackColor(FIRMWARE_BACK_COLOR);
    m_fieldFirmware.SetText("-------");

    // m_generation may be kept from an earlier window, so the new window's empty list is filled
    // from it here.
    SetGeneration(m_generation);
    m_nLastReadResult = 0;
    RememberReadValues();
    return TRUE;
}

void CProfibusPage::OnOK() {}

void CProfibusPage::OnCancel() {}

int CProfibusPage::GetExchangeTableCount() const {
    return m_generation == GEN_CURRENT ? PROFIBUS_TABLE_CURRENT_COUNT : PROFIBUS_TABLE_LEGACY_COUNT;
}

LPCSTR CProfibusPage::GetExchangeTableText(int nIndex) const { return TableFor(m_generation)[nIndex].pszEntry; }

// nIndex is not checked here: CB_ERR, which is -1, would read before the array, so
// UpdateModuleText tests for it first.
LPCSTR CProfibusPage::GetModuleText(int nIndex) const { return TableFor(m_generation)[nIndex].pszModules; }

void CProfibusPage::SetGeneration(int nGeneration) {
    // Must come before the loop, as the count and the texts are picked by m_generation.
    m_generation = nGeneration;
    m_comboExchangeTable.ResetContent();
    for (int i = 0; i < GetExchangeTableCount(); ++i) m_comboExchangeTable.AddString(GetExchangeTableText(i));
    if (m_comboExchangeTable.GetCount() > 0) m_comboExchangeTable.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the text is refreshed by hand.
    UpdateModuleText();
}

void CProfibusPage::UpdateModuleText() {
    int nSelected = m_comboExchangeTable.GetCurSel();
    m_editModules.SetWindowText(nSelected == CB_ERR ? "" : GetModuleText(nSelected));
}

void CProfibusPage::OnSelchangeExchangeTable() { UpdateModuleText(); }

int CProfibusPage::ReadFromDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    int nResult = 0;

    char szFirmware[FIRMWARE_BUFFER_SIZE];
    if (pDevice->ReadFirmware(szFirmware)) {
        szFirmware[FIRMWARE_BUFFER_SIZE - 1] = '\0';
        m_fieldFirmware.SetWindowText(szFirmware);
    } else {
        m_fieldFirmware.SetWindowText("------");
    }

    WORD wAddress = 0;
    if (pDevice->ReadParameter(REG_NODE_ADDRESS, &wAddress)) {
        // Both ends are tested, since 0 is not a valid address here. By the page's label of 1 to
        // 128, 0 and 129 are refused and the spin keeps its position.
        if (wAddress >= PROFIBUS_ADDRESS_MIN && wAddress <= PROFIBUS_ADDRESS_MAX) {
            m_spinAddress.SetPos(wAddress);
            // Only the address decides the result; with a failed firmware or table read it is
            // still 1.
            nResult = 1;
        } else {
            AfxMessageBox("Invalid Address", MB_ICONERROR | MB_OK);
        }
    }

    // Drops the old selection, so a table that cannot be read or is not listed shows none, and
    // UpdateModuleText then empties the module text.
    m_comboExchangeTable.SetCurSel(-1);
    WORD wTable = 0;
    if (pDevice->ReadParameter(REG_EXCHANGE_TABLE, &wTable) && wTable < m_comboExchangeTable.GetCount())
        m_comboExchangeTable.SetCurSel(wTable);
    UpdateModuleText();
    m_nLastReadResult = nResult;
    // Runs after the controls have their final values; recorded earlier, the values just read
    // would look like edits by the user.
    RememberReadValues();
    return nResult;
}

std::array<FIELDBUS_SETTING, 2> CProfibusPage::Settings() const {
    return {{{REG_NODE_ADDRESS, m_readAddress, ShownValue(m_spinAddress)},
             {REG_EXCHANGE_TABLE, m_readTable, ShownValue(m_comboExchangeTable)}}};
}

void CProfibusPage::RememberReadValues() {
    m_readAddress = ShownValue(m_spinAddress);
    m_readTable = ShownValue(m_comboExchangeTable);
}

int CProfibusPage::WriteToDevice(CFieldbusDevice* pDevice) {
    if (pDevice == nullptr) return 0;
    // One entry per row of Settings, in the same order; null means no message.
    static constexpr LPCSTR REFUSALS[] = {"Invalid Address", nullptr};
    return WriteChangedSettings(pDevice, Settings(), REFUSALS);
}
