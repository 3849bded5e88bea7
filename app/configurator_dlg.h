// The tool's working window: the port list, Search Device, Read, Apply and
// Exit, the list of supported instrument versions, and the tab host with
// the settings page of the card found. Remembers the port in fieldbus.dat.
#pragma once

#include "controls/image_button.h"
#include "controls/rich_label.h"
#include "device/fieldbus_device.h"
#include "pages/devicenet_page.h"
#include "pages/info_page.h"
#include "pages/page_tab_ctrl.h"
#include "pages/profibus_page.h"
#include "platform/afx/afx.h"

// The settings file, in the working directory.
inline constexpr char kSettingsFileName[] = "fieldbus.dat";

class CConfiguratorDlg : public CDialog {
public:
    explicit CConfiguratorDlg(CWnd* pParent = nullptr);
    // LoadIcon hands out an icon of the dialog's own on this platform.
    ~CConfiguratorDlg() override;

    CRichLabel m_infoText;
    CImageButton m_btnSearch;
    CImageButton m_btnRead;
    CImageButton m_btnApply;
    CImageButton m_btnExit;
    CComboBox m_comboPort;
    CPageTabCtrl m_tabPages;
    CProfibusPage m_pageProfibus;
    CDeviceNetPage m_pageDeviceNet;
    CInfoPage m_pageInfo;
    HICON m_hIcon;
    CFieldbusDevice m_device;
    int m_nComPort;
    WORD m_wFieldbusKind;
    // Assigned by the application before DoModal.
    int m_nGeneration;

    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Apply: the dialog stays open.
    void OnOK() override;
    // Exit, Esc and the close box: the port is remembered first.
    void OnCancel() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSelchangePort();
    // Leaving the port box confirms what was typed there, as Enter does.
    afx_msg void OnKillfocusPort();
    afx_msg void OnSearchDevice();
    afx_msg void OnRead();

    DECLARE_MESSAGE_MAP()

    // fieldbus.dat: a file that cannot be read counts as absent, a save
    // that cannot be made changes nothing; neither says a word.
    void LoadSettings();
    void SaveSettings();

private:
    void OpenSelectedPort();
    void ShowPageForKind();
    // The list always names the port in use: COM1 to COM6, every port the
    // machine has, and any other port chosen, in the order of their numbers.
    void FillPortList();
    void SelectPortEntry(int nPort);
    // False when the box already names the port in use: nothing to do.
    bool UseTypedPort();

    // While a port is being chosen: disabling Read and Apply, or the message
    // box of a port that fails, can take the focus from the box, and its
    // text is then no name typed by the user.
    bool m_bChoosingPort;
};
