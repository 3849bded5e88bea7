#include "tests/controls/host.h"

#include "platform/dialog/dialog_template.h"

namespace test {

namespace {

constexpr WORD HOST_TEMPLATE_ID = 990;

// The top-level window and p in its client coordinates.
HWND TopLevel(HWND hwnd, POINT* p) {
    // For a popup, GetParent returns the owner, so the WS_CHILD test is what stops the climb at
    // the dialog itself.
    HWND top = hwnd;
    while (GetParent(top) != nullptr && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) {
        top = GetParent(top);
    }
    ::MapWindowPoints(hwnd, top, p, 1);
    return top;
}

}  // namespace

HostDialog::HostDialog(std::vector<HostItem> items)
    : CDialog(HOST_TEMPLATE_ID, nullptr), m_items(std::move(items)) {}

HostDialog::~HostDialog() {
    // The window goes while m_items and the vectors still exist, because messages sent during
    // destruction still reach the overrides below.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void HostDialog::Open() {
    user::DialogTemplate dialog = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT, 300,
                                                     200, "Host", 8, "MS Sans Serif");
    for (const HostItem& item : m_items) {
        user::DialogItemTemplate t;
        t.className = item.className;
        t.text = item.text;
        t.id = item.id;
        // A placeholder in dialog units, which scale with the font; the loop after Create sets the
        // real place in pixels.
        t.x = 1;
        t.y = 1;
        t.cx = 10;
        t.cy = 10;
        t.style = item.style;
        dialog.items.push_back(t);
    }
    user::RegisterDialogTemplate(HOST_TEMPLATE_ID, dialog);
    Create(HOST_TEMPLATE_ID, nullptr);
    for (const HostItem& item : m_items) {
        ::MoveWindow(::GetDlgItem(m_hWnd, item.id), item.pixels.left, item.pixels.top,
                     item.pixels.right - item.pixels.left, item.pixels.bottom - item.pixels.top,
                     TRUE);
    }
    Pump(m_hWnd);
}

void HostDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (const HostItem& item : m_items) {
        if (item.control != nullptr) DDX_Control(pDX, item.id, *item.control);
    }
}

// Reached after reflection, only when the control let the command through.
BOOL HostDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // A non-null pHandlerInfo only looks a handler up, so it is not counted as a command. Ids from
    // 100 leave out IDOK (1) and IDCANCEL (2). BN_CLICKED is 0, the code a menu command carries
    // too, so menu choices are recorded as well.
    if (nCode == static_cast<int>(BN_CLICKED) && pHandlerInfo == nullptr && nID >= 100) {
        clicked.push_back(nID);
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL HostDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Copies the header alone, so the entry outlives the sender's structure but loses any fields
    // that followed it.
    notifications.push_back(*reinterpret_cast<NMHDR*>(lParam));
    return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT HostDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_APP) {
        appMessages.push_back(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}});
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

SysColorChange::SysColorChange(int index, COLORREF color) {
    INT element = index;
    ::SetSysColors(1, &element, &color);
}

// Resets the whole scheme rather than one element, so overlapping objects do not nest.
SysColorChange::~SysColorChange() { gdi::ResetSysColors(); }

void Pump(HWND dialog) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message consumed here or by the dialog manager must not be dispatched a second time.
        if (CWnd::WalkPreTranslateTree(dialog, &msg)) continue;
        if (::IsDialogMessageA(dialog, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

COLORREF Pixel(HWND hwnd, int x, int y) {
    HDC dc = ::GetDC(hwnd);
    COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    // With the top byte gone, a failed read (CLR_INVALID) comes out as 0xFFFFFF, white.
    return color & 0xFFFFFF;
}

void MouseAt(HWND control, UINT message, POINT p, WPARAM keys) {
    // Rewrites p: {5, 5} on a button placed at (10, 40) becomes {15, 45}.
    HWND top = TopLevel(control, &p);
    user::InjectMouse(top, message, p, keys);
    Pump(top);
}

void ClickAt(HWND control, POINT p) {
    MouseAt(control, WM_LBUTTONDOWN, p, MK_LBUTTON);
    MouseAt(control, WM_LBUTTONUP, p, 0);
}

}  // namespace test
