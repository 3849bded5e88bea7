// The settings page of a DeviceNet card: firmware text, node address (0 to
// 63), baud rate and exchange table size.
#pragma once

#include "controls/title_banner.h"
#include "pages/color_field.h"
#include "pages/fieldbus_page.h"

class CDeviceNetPage : public CFieldbusPage {
public:
    explicit CDeviceNetPage(CWnd* pParent = nullptr);

    // Address, baud rate and exchange table, each sent whatever the one
    // before returned; the table write decides the result. A list without
    // selection sends nothing for its register; without a table the result
    // is 0.
    int WriteToDevice(CFieldbusDevice* pDevice) override;
    // 1 when the node address or the baud rate (or both) was read and accepted.
    int ReadFromDevice(CFieldbusDevice* pDevice) override;
    void SetGeneration(int nGeneration) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape would end the dialog, which hides a modeless page.
    void OnOK() override;
    void OnCancel() override;

    int GetExchangeTableCount() const;
    // nIndex below GetExchangeTableCount().
    LPCSTR GetExchangeTableText(int nIndex) const;

protected:
    CComboBox m_comboExchangeTable;
    CColorField m_fieldFirmware;
    CTitleBanner m_banner;
    CComboBox m_comboBaudRate;
    CSpinButtonCtrl m_spinAddress;
};
