#include "app/configurator_dlg.h"


#include "app/about_dlg.h"
#include "app/app_ids.h"
#include "device/port_name.h"
#include "resources/program_resources.h"
#include "app/window_title.h"
#include "pages/page_resources.h"

namespace {

// A space before each tab keeps a gap at any DPI: the tab stops are the
// bold face's average widths, which grow unlike the names.
constexpr char kCurrentVersions[] =
    " - VORN K2 \t(Ver >= 1.18s4)\n - VORN R2 \t(Ver >= 1.31f)\n - Plexa \t(Ver >= 1.03Q)\n - VORN VK2 \t(Ver >= 1.00y2)\n";
constexpr char kLegacyVersions[] =
    " - VORN K2 \t(1.18L <= Ver <= 1.18s3)\n - VORN R2 \t(1.21e <= Ver <= 1.31e)\n - Plexa \t(1.03m <= Ver <= 1.03p)\n"
    " - VORN VK2 \t(Ver = 1.000-y1)\n";

}  // namespace

BEGIN_MESSAGE_MAP(CConfiguratorDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_CBN_SELCHANGE(IDC_PORT, &CConfiguratorDlg::OnSelchangePort)
    ON_CBN_KILLFOCUS(IDC_PORT, &CConfiguratorDlg::OnKillfocusPort)
    ON_BN_CLICKED(IDC_SEARCH_DEVICE, &CConfiguratorDlg::OnSearchDevice)
    ON_BN_CLICKED(IDC_READ, &CConfiguratorDlg::OnRead)
END_MESSAGE_MAP()

CConfiguratorDlg::CConfiguratorDlg(CWnd* pParent)
    : CDialog(IDD_FIELDBUS_DIALOG, pParent),
      m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)),
      m_nComPort(1),
      m_wFieldbusKind(0),
      m_nGeneration(GEN_LEGACY),
      m_bChoosingPort(false) {}

CConfiguratorDlg::~CConfiguratorDlg() {
    if (m_hIcon) DestroyIcon(m_hIcon);
}

void CConfiguratorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_TEXT, m_infoText);
    DDX_Control(pDX, IDC_SEARCH_DEVICE, m_btnSearch);
    DDX_Control(pDX, IDC_READ, m_btnRead);
    DDX_Control(pDX, IDOK, m_btnApply);
    DDX_Control(pDX, IDCANCEL, m_btnExit);
    DDX_Control(pDX, IDC_PORT, m_comboPort);
    DDX_Control(pDX, IDC_PAGE_TABS, m_tabPages);
}

BOOL CConfiguratorDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(kWindowTitle);

    m_infoText.SetFaceName("Tahoma", 0);
    m_infoText.SetPointSize(10);
    m_infoText.SetForeColor(RGB(0, 0, 255));
    m_infoText.SetBold(TRUE);
    m_infoText.SetWindowText(m_nGeneration == GEN_CURRENT ? kCurrentVersions : kLegacyVersions);

    struct ButtonIcon {
        CImageButton& button;
        UINT icon;
    };
    for (const ButtonIcon& b : {ButtonIcon{m_btnApply, IDI_APPLY}, ButtonIcon{m_btnSearch, IDI_SEARCH_DEVICE},
                                ButtonIcon{m_btnExit, IDI_EXIT}, ButtonIcon{m_btnRead, IDI_READ}}) {
        b.button.SetIconResources(b.icon, 0);
        b.button.SetFlatLook(FALSE, TRUE);
        b.button.SetImageAlignment(ALIGN_IMAGE_TOP, TRUE);
    }

    FillPortList();
    m_nComPort = 1;
    m_comboPort.SetCurSel(0);

    LoadSettings();
    OpenSelectedPort();

    m_tabPages.AddPage("INFO", &m_pageInfo, IDD_INFO_PAGE);
    m_tabPages.SetCurPage(0);
    return TRUE;
}

void CConfiguratorDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // The mask drops the system's four bits: 0x0013 becomes 0x0010 and still matches.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CConfiguratorDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon, rounding an odd remainder up: a client width of 37 and an icon of 32 give
    // (37 - 32 + 1) / 2 = 3.
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CConfiguratorDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CConfiguratorDlg::OnSelchangePort() {
    const bool bWasChoosing = m_bChoosingPort;
    m_bChoosingPort = true;
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDC_READ)->EnableWindow(FALSE);
    const int selected = m_comboPort.GetCurSel();
    CString strEntry;
    if (selected != CB_ERR) m_comboPort.GetLBText(selected, strEntry);
    if (const std::optional<int> nPort = ParsePortName(strEntry.GetString())) {
        m_nComPort = *nPort;
        OpenSelectedPort();
    }
    m_bChoosingPort = bWasChoosing;
}

void CConfiguratorDlg::OnKillfocusPort() {
    if (!m_bChoosingPort) UseTypedPort();
}

BOOL CConfiguratorDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter on a name typed into the port box chooses that port; the dialog
    // would take the key for Apply. An open list handles Enter itself.
    const bool bInPortBox = pMsg->hwnd == m_comboPort.GetSafeHwnd() || ::IsChild(m_comboPort.GetSafeHwnd(), pMsg->hwnd);
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && bInPortBox && !m_comboPort.GetDroppedState()) {
        if (UseTypedPort()) return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CConfiguratorDlg::FillPortList() {
    for (int nPort : PortsToOffer()) m_comboPort.AddString(PortName(nPort).c_str());
}

void CConfiguratorDlg::SelectPortEntry(int nPort) {
    const std::string strName = PortName(nPort);
    int index = m_comboPort.FindStringExact(-1, strName.c_str());
    if (index == CB_ERR) {
        index = 0;
        CString strEntry;
        for (; index < m_comboPort.GetCount(); ++index) {
            m_comboPort.GetLBText(index, strEntry);
            if (ParsePortName(strEntry.GetString()).value_or(0) > nPort) break;
        }
        index = m_comboPort.InsertString(index, strName.c_str());
    }
    m_comboPort.SetCurSel(index);
}

// What was typed either names a port, which is then chosen as if picked
// from the list, or gives way to the name of the port in use. Text that is
// the port in use already (the box only passed through) changes nothing,
// and the result is then false.
bool CConfiguratorDlg::UseTypedPort() {
    CString strTyped;
    m_comboPort.GetWindowText(strTyped);
    const std::string strInUse = m_nComPort >= 1 ? PortName(m_nComPort) : std::string();
    if (strInUse == strTyped.GetString()) return false;
    const std::optional<int> nPort = ParsePortName(strTyped.GetString());
    if (!nPort) {
        if (m_nComPort >= 1) {
            SelectPortEntry(m_nComPort);
        } else {
            m_comboPort.SetCurSel(-1);
        }
        m_comboPort.SetWindowText(strInUse.c_str());
        return true;
    }
    SelectPortEntry(*nPort);
    OnSelchangePort();
    return true;
}

// A number beyond every port name fails as a port that cannot be opened,
// rather than reach another port through the port's 16 bits.
void CConfiguratorDlg::OpenSelectedPort() {
    if (m_nComPort <= 0) return;
    const bool bPortName = ParsePortName(PortName(m_nComPort)).has_value();
    if (!bPortName || m_device.OpenPort(m_nComPort) == 0) AfxMessageBox("Invalid Serial Port", MB_ICONERROR);
}

void CConfiguratorDlg::OnSearchDevice() {
    CWaitCursor wait;
    if (m_device.Search() == 1) {
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        GetDlgItem(IDC_READ)->EnableWindow(TRUE);
        // The order matters: the kind picks the page, and the page must be in place before OnRead
        // asks the tab control for it.
        m_wFieldbusKind = m_device.ReadFieldbusKind();
        ShowPageForKind();
        OnRead();
    } else {
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(IDC_READ)->EnableWindow(FALSE);
        AfxMessageBox("No device found", MB_OK);
    }
}

void CConfiguratorDlg::ShowPageForKind() {
    // Emptied first, so that the page added below lands at index 0, where OnRead and OnOK look.
    m_tabPages.RemoveAllPages();
    m_tabPages.SendMessage(TCM_DELETEALLITEMS);
    switch (m_wFieldbusKind) {
        case FIELDBUS_PROFIBUS:
            m_tabPages.AddPage("PROFIBUS", &m_pageProfibus, IDD_PROFIBUS_PAGE);
            m_tabPages.SetCurPage(0);
            break;
        case FIELDBUS_DEVICENET:
            m_tabPages.AddPage("DEVICENET", &m_pageDeviceNet, IDD_DEVICENET_PAGE);
            m_tabPages.SetCurPage(0);
            break;
        default:
            m_tabPages.AddPage("INFO", &m_pageInfo, IDD_INFO_PAGE);
            m_tabPages.SetCurPage(0);
            AfxMessageBox("Device does not support FieldBus feature.", MB_OK);
            break;
    }
}

void CConfiguratorDlg::OnRead() {
    CFieldbusPage* page = m_tabPages.GetPage(0);
    if (!page) return;
    // The page may have been swapped since the last read, so it is told the generation each time.
    // OnOK can leave this out, because a successful search runs OnRead before the user can press
    // Apply.
    page->SetGeneration(m_nGeneration);
    if (page->ReadFromDevice(&m_device) == 1) {
        AfxMessageBox("Upload Complete", MB_OK);
    } else {
        AfxMessageBox("Upload Fail", MB_ICONERROR);
    }
}

// The base OnOK is not called, since it would end the modal loop.
void CConfiguratorDlg::OnOK() {
    CFieldbusPage* page = m_tabPages.GetPage(0);
    if (!page) return;
    if (page->WriteToDevice(&m_device) == 1) {
        AfxMessageBox("Download Complete", MB_OK);
    } else {
        AfxMessageBox("Download Fail", MB_ICONERROR);
    }
}

void CConfiguratorDlg::OnCancel() {
    SaveSettings();
    CDialog::OnCancel();
}

void CConfiguratorDlg::LoadSettings() {
    CFile file;
    if (!file.Open(kSettingsFileName, CFile::modeRead)) return;
    // Declared after the file, so it is destroyed first, while the file it points to still exists.
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
}

// The old file stays whole until the new one is complete (CMirrorFile);
// a save that cannot be made is dropped without a word.
void CConfiguratorDlg::SaveSettings() {
    CMirrorFile file;
    if (!file.Open(kSettingsFileName, CFile::modeCreate | CFile::modeWrite)) return;
    CArchive ar(&file, CArchive::store, 4096);
    Serialize(ar);
    // Close writes out what is still buffered, so the error check has to follow it. On an error
    // Abort drops the new file; closing it normally would put it in place of the old one.
    ar.Close();
    if (ar.IsError()) {
        file.Abort();
        return;
    }
    file.Close();
}

void CConfiguratorDlg::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nComPort;
        return;
    }
    // A file shorter than four bytes holds no port: it counts as absent.
    int nPort = 0;
    ar >> nPort;
    if (ar.IsError()) return;
    m_nComPort = nPort;
    // The list shows the port that will be opened, and none when none will.
    if (ParsePortName(PortName(m_nComPort))) {
        SelectPortEntry(m_nComPort);
    } else {
        m_comboPort.SetCurSel(-1);
    }
}
