#include "pages/fieldbus_page.h"

#include <string>

#include "device/fieldbus_device.h"

namespace {

// More digits than any setting's range can need; a longer text is refused
// rather than parsed.
constexpr std::size_t MAX_DIGITS = 5;

}  // namespace

CFieldbusPage::CFieldbusPage(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_generation(GEN_LEGACY), m_nLastReadResult(0), m_bShowing(false) {}

void CFieldbusPage::AttachFields(WORD wKind, CSpinButtonCtrl* pAddressSpin, int nAddressEditId,
                                 std::initializer_list<CComboBox*> lists) {
    m_fields.clear();
    CComboBox* const* ppList = lists.begin();
    for (const CARD_FIELD& field : CardFields(wKind)) {
        if (IsList(field)) {
            m_fields.push_back({&field, 0, nullptr, *ppList++, std::nullopt, false});
        } else {
            m_fields.push_back({&field, nAddressEditId, pAddressSpin, nullptr, std::nullopt, false});
        }
    }
    m_nLastReadResult = 0;
}

std::optional<WORD> CFieldbusPage::ShownValue(const PAGE_FIELD& field) const {
    long nValue = 0;
    if (field.pList) {
        nValue = field.pList->GetCurSel();
    } else {
        char szText[16] = {};
        ::GetDlgItemTextA(m_hWnd, field.nEditId, szText, sizeof szText);
        const std::string strText = szText;
        if (strText.empty() || strText.size() > MAX_DIGITS || strText.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        nValue = std::stol(strText);
    }
    if (!FieldAccepts(*field.pField, m_generation, nValue)) return std::nullopt;
    return static_cast<WORD>(nValue);
}

void CFieldbusPage::Show(PAGE_FIELD& field, WORD wValue) {
    m_bShowing = true;
    if (field.pList) {
        field.pList->SetCurSel(wValue);
    } else {
        field.pSpin->SetPos(wValue);
    }
    m_bShowing = false;
}

void CFieldbusPage::ShowNone(PAGE_FIELD& field) {
    m_bShowing = true;
    if (field.pList) field.pList->SetCurSel(-1);
    m_bShowing = false;
}

void CFieldbusPage::ForgetListChoice(const CComboBox& list) {
    for (PAGE_FIELD& field : m_fields) {
        if (field.pList == &list) field.bSet = false;
    }
}

BOOL CFieldbusPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int nId = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (!m_bShowing) {
        for (PAGE_FIELD& field : m_fields) {
            const bool bEdited = field.nEditId != 0 && nId == field.nEditId && nCode == EN_CHANGE;
            const bool bPicked = field.pList && field.pList->m_hWnd != nullptr &&
                                 reinterpret_cast<HWND>(lParam) == field.pList->m_hWnd && nCode == CBN_SELCHANGE;
            if (bEdited || bPicked) field.bSet = true;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

int CFieldbusPage::ReadFields(CFieldbusDevice* pDevice) {
    bool bComplete = true;
    for (PAGE_FIELD& field : m_fields) {
        const CARD_FIELD& card = *field.pField;
        field.bSet = false;
        if (field.pList && !card.bReadDecides) ShowNone(field);
        WORD wValue = 0;
        const bool bRead = pDevice->ReadParameter(card.wRegister, &wValue) == 1;
        field.known = bRead ? std::optional<WORD>(wValue) : std::nullopt;
        const bool bAccepted = bRead && FieldAccepts(card, m_generation, wValue);
        if (bAccepted) {
            Show(field, wValue);
        } else if (bRead && card.pszRefusal) {
            AfxMessageBox(card.pszRefusal, MB_ICONERROR | MB_OK);
        }
        if (card.bReadDecides && !bAccepted) bComplete = false;
    }
    m_nLastReadResult = bComplete ? 1 : 0;
    return m_nLastReadResult;
}

int CFieldbusPage::WriteFields(CFieldbusDevice* pDevice) {
    std::vector<FIELDBUS_SETTING> settings;
    for (const PAGE_FIELD& field : m_fields)
        settings.push_back({field.pField->wRegister, field.known, ShownValue(field), field.bSet});
    const SETTING_WRITE_PLAN plan = PlanSettingWrites(settings);
    if (plan.nRefused >= 0) {
        if (LPCSTR pszRefusal = m_fields[static_cast<std::size_t>(plan.nRefused)].pField->pszRefusal)
            AfxMessageBox(pszRefusal, MB_ICONERROR | MB_OK);
        return 0;
    }
    if (!AnySettingSet(settings)) return m_nLastReadResult == 1 ? 1 : 0;
    for (const SETTING_WRITE& write : plan.writes) {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (settings[i].wRegister != write.wRegister) continue;
            // Written or not, the card may now hold either value: only
            // reading it back tells.
            std::optional<WORD> known;
            WORD wHeld = 0;
            if (pDevice->WriteParameter(write.wRegister, write.wValue) == 1 &&
                pDevice->ReadParameter(write.wRegister, &wHeld) == 1)
                known = wHeld;
            m_fields[i].known = known;
            settings[i].known = known;
        }
    }
    return SetSettingsHold(settings) ? 1 : 0;
}
