// The settings page of a DeviceNet card: firmware text, node address (0 to
// 63), baud rate and exchange table size.
#pragma once

#include "controls/title_banner.h"
#include "pages/color_field.h"
#include "pages/fieldbus_page.h"

class CDeviceNetPage : public CFieldbusPage {
public:
    explicit CDeviceNetPage(CWnd* pParent = nullptr);

    // Address, baud rate and exchange table, in this order, each only when
    // the user set it and the card is not known to hold it; a set address
    // whose box shows no number from 0 to 63 gets "Invalid Address" and
    // nothing is sent (see WriteFields).
    int WriteToDevice(CFieldbusDevice* pDevice) override;
    // 1 when both the node address and the baud rate were read and accepted:
    // a page that shows a default for either does not hold the card's settings.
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
