/*
 * Turns what a page's controls show into optional values and sends the changed ones to the device.
 * A page collects its settings with ShownValue, and WriteChangedSettings plans all the writes
 * before sending the first.
 */
#include "pages/fieldbus_page.h"

#include "device/fieldbus_device.h"

CFieldbusPage::CFieldbusPage(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_generation(GEN_LEGACY), m_nLastReadResult(0) {}

std::optional<WORD> CFieldbusPage::ShownValue(const CSpinButtonCtrl& spin) {
    const int nPos = spin.GetPos();
    // A nonzero high word marks a refused position: 0x00000005 gives 5, 0x00010005 gives none.
    if (HIWORD(static_cast<DWORD>(nPos)) != 0) return std::nullopt;
    return LOWORD(static_cast<DWORD>(nPos));
}

std::optional<WORD> CFieldbusPage::ShownValue(const CComboBox& list) {
    const int nSelected = list.GetCurSel();
    // Without this test CB_ERR, which is -1, would be cast to 65535.
    if (nSelected == CB_ERR) return std::nullopt;
    return static_cast<WORD>(nSelected);
}

int CFieldbusPage::WriteChangedSettings(CFieldbusDevice* pDevice, std::span<const FIELDBUS_SETTING> settings,
                                        std::span<const LPCSTR> refusals) {
    const SETTING_WRITE_PLAN plan = PlanSettingWrites(settings);
    if (plan.nRefused >= 0) {
        if (LPCSTR pszRefusal = refusals[static_cast<std::size_t>(plan.nRefused)])
            AfxMessageBox(pszRefusal, MB_ICONERROR | MB_OK);
        return 0;
    }
    if (plan.writes.empty()) return m_nLastReadResult == 1 ? 1 : 0;
    int nResult = 1;
    // A failed write does not stop the later ones, but the result stays 0.
    for (const SETTING_WRITE& write : plan.writes) {
        if (!pDevice->WriteParameter(write.wRegister, write.wValue)) nResult = 0;
    }
    return nResult;
}
