// A modeless dialog on the headless display that binds the controls under
// test by data exchange, as the program's dialogs do, and what the tests
// read back: composed pixels, clicks and notifications the dialog saw.
#pragma once

#include <vector>

#include "platform/afx/afx.h"
#include "platform/display/headless.h"
#include "platform/gdi/surface.h"

namespace test {

struct HostItem {
    const char* className;
    const char* text;
    WORD id;
    DWORD style;    // WS_CHILD | WS_VISIBLE are added
    RECT pixels;    // the control's place in the dialog's client area
    CWnd* control;  // bound by DDX_Control; null leaves the item plain
};

class HostDialog : public CDialog {
public:
    explicit HostDialog(std::vector<HostItem> items);
    ~HostDialog() override;

    // Creates the window, places the items and paints everything once.
    void Open();

    std::vector<UINT> clicked;         // ids of the BN_CLICKED that reached the dialog's own map
    std::vector<NMHDR> notifications;  // WM_NOTIFY headers it received
    std::vector<MSG> appMessages;      // messages from WM_APP on

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<HostItem> m_items;
};

// Changes a system colour as the desktop would (every window is told) and
// puts the classic scheme back when it goes.
class SysColorChange {
public:
    SysColorChange(int index, COLORREF color);
    ~SysColorChange();
    SysColorChange(const SysColorChange&) = delete;
    SysColorChange& operator=(const SysColorChange&) = delete;
};

// Dispatches every waiting message, paint and due timer as a modal loop
// would: the pre-translation walk, then the dialog manager.
void Pump(HWND dialog);

// The composed pixel at (x, y) of the window's client area.
COLORREF Pixel(HWND control, int x, int y);

// The mouse at p of the control's client area, as the display reports it.
void MouseAt(HWND control, UINT message, POINT p, WPARAM keys = 0);
void ClickAt(HWND control, POINT p);

}  // namespace test
