// The settings page of a PROFIBUS card: firmware text, node address (1 to
// 128), exchange table, and the PROFIBUS modules that go with the table.
#pragma once

#include "controls/title_banner.h"
#include "pages/color_field.h"
#include "pages/fieldbus_page.h"

class CProfibusPage : public CFieldbusPage {
public:
    explicit CProfibusPage(CWnd* pParent = nullptr);

    // The address and then the exchange table, each only when the user set
    // it and the card is not known to hold it; a set address whose box shows
    // no number from 1 to 128 gets "Invalid Address" and nothing is sent
    // (see WriteFields).
    int WriteToDevice(CFieldbusDevice* pDevice) override;
    // 1 when the node address was read and accepted.
    int ReadFromDevice(CFieldbusDevice* pDevice) override;
    void SetGeneration(int nGeneration) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape would end the dialog, which hides a modeless page.
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSelchangeExchangeTable();
    DECLARE_MESSAGE_MAP()

    int GetExchangeTableCount() const;
    // nIndex below GetExchangeTableCount().
    LPCSTR GetExchangeTableText(int nIndex) const;
    LPCSTR GetModuleText(int nIndex) const;
    void UpdateModuleText();

protected:
    CEdit m_editModules;
    CComboBox m_comboExchangeTable;
    CColorField m_fieldFirmware;
    CTitleBanner m_banner;
    CSpinButtonCtrl m_spinAddress;
};
