/*
 * Describes a dialog of standard controls as a template, paints the picture it shows and gives the
 * controls their contents once the window exists. The template ties each control to an id, and the
 * filling code and the dialog procedure find the controls again by those ids. The template names
 * the picture only by number, so callers register it before they open the dialog. After that,
 * messages drive everything: WM_INITDIALOG fills the controls once, WM_DRAWITEM paints the
 * owner-drawn button, a tab change renames the page, and OK or Cancel ends the dialog with its id
 * as the result.
 */
#include "tests/stdctl/demo_dialog.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace stdctl_demo {

namespace {

constexpr auto Item = &user::ControlItem;

// A multiline edit breaks lines at "\r\n"; a bare "\n" would not start a new one.
constexpr const char* kModuleText = "Module 1:   32 Bytes Input  CON\r\nModule 2:   64 Words Input  CON\r\n"
                                    "Module 3:   32 Bytes Output CON\r\nModule 4:   64 Words Output CON";

// Paints into a DC that belongs to the sender of WM_DRAWITEM, so the font is put back at the end
// and the DC is not released here. The state flags in the item choose the colours and the focus
// mark.
void DrawOwnerButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT rc = item.rcItem;
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &rc, frame);
    DeleteObject(frame);
    // Shrinks the rectangle by the one-pixel frame, so the bands do not paint over it.
    InflateRect(&rc, -1, -1);
    // Two bands, darker while held: the owner paints the whole face.
    bool held = item.itemState & ODS_SELECTED;
    // Both bands use the same middle line, so no gap or overlap appears at odd heights: from 1 to
    // 20 the middle is 10, giving 9 rows above and 10 below.
    RECT top{rc.left, rc.top, rc.right, (rc.top + rc.bottom) / 2};
    RECT bottom{rc.left, top.bottom, rc.right, rc.bottom};
    HBRUSH light = CreateSolidBrush(held ? RGB(40, 80, 160) : RGB(90, 140, 220));
    HBRUSH dark = CreateSolidBrush(held ? RGB(20, 50, 120) : RGB(50, 100, 190));
    FillRect(dc, &top, light);
    FillRect(dc, &bottom, dark);
    DeleteObject(light);
    DeleteObject(dark);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (item.itemState & ODS_DISABLED) ? RGB(160, 160, 160) : RGB(255, 255, 255));
    // The control owns this font; it is only selected for the caption and must not be deleted.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
    DrawTextA(dc, "Owner drawn", -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc, old);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&rc, -2, -2);
        DrawFocusRect(dc, &rc);
    }
}

// Copies the current tab's caption into the page inside the tab control, so "PROFIBUS" becomes
// "PROFIBUS page". The page is a child of the tab control and not of the dialog, which is why it
// is looked up under `tabs`.
void ShowPageName(HWND tabs) {
    char text[32] = {};
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text;
    tab.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)),
                 reinterpret_cast<LPARAM>(&tab));
    SetWindowTextA(GetDlgItem(tabs, kPage), (std::string(text) + " page").c_str());
}

void Fill(HWND dialog) {
    HWND table = GetDlgItem(dialog, kTableList);
    for (const char* entry : {"<1> Control command (16 bytes)", "<2> Real time measures (32 bytes)",
                              "<3> Results fifo (32 bytes+16 words)", "<4> Results and Parameters lite(32 bytes+32 words)",
                              "<5> Results and Parameters standard (32 bytes+64 words)"}) {
        SendMessageA(table, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    SendMessageA(table, CB_SETCURSEL, 1, 0);
    HWND ports = GetDlgItem(dialog, kPortCombo);
    for (const char* port : {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6"}) {
        SendMessageA(ports, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
    }
    SendMessageA(ports, CB_SETCURSEL, 0, 0);
    HWND tabs = GetDlgItem(dialog, kTabs);
    for (const char* text : {"INFO", "PROFIBUS", "DEVICENET"}) {
        TCITEMA tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(text);
        // The current count is the index just past the last tab, so inserting there appends and
        // keeps the order of the list above.
        LRESULT count = SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&tab));
    }
    // Selecting a tab by message sends no TCN_SELCHANGE, so ShowPageName has to be called directly
    // further down, once the page exists.
    SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    // A stand-in page in the display area, renamed as the tabs change.
    RECT area;
    GetClientRect(tabs, &area);
    // With FALSE the message shrinks the full client rectangle to the area left below the tabs. It
    // needs the tabs in place, since their row decides how much is taken off.
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    HWND page = CreateWindowExA(0, WC_STATICA, "", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, area.left,
                                area.top, area.right - area.left, area.bottom - area.top, tabs,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPage)), nullptr, nullptr);
    // A window created directly does not get the dialog's font as template controls do, so the
    // page borrows the one of the tabs.
    SendMessageA(page, WM_SETFONT, SendMessageA(tabs, WM_GETFONT, 0, 0), FALSE);
    ShowPageName(tabs);
    // The low word is the upper limit and the high word the lower one: 0x0080 is 128 and 0x0001 is
    // 1, matching the label "Address (1 - 128)". The range comes before the position because a
    // position is held within it. UDS_SETBUDDYINT then writes 126 into the address field.
    SendDlgItemMessageA(dialog, kSpin, UDM_SETRANGE, 0, 0x00010080);
    SendDlgItemMessageA(dialog, kSpin, UDM_SETPOS, 0, 126);
    SetDlgItemTextA(dialog, kModules, kModuleText);
    SetDlgItemTextA(dialog, kName, "Typed text");
    SendDlgItemMessageA(dialog, kRadioFirst, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageA(dialog, kCheck, BM_SETCHECK, BST_CHECKED, 0);
    // The buttons' tooltip, as image buttons create it: present and silent.
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, 0, 0, 0, 0, GetDlgItem(dialog, kOk), nullptr,
                               nullptr, nullptr);
    SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 400);
}

}  // namespace

user::DialogTemplate DemoTemplate() {
    user::DialogTemplate t = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 300,
                                                196, "Standard controls", 8, "MS Sans Serif");
    // Built apart from the list because its image id has to be set after Item has made it.
    user::DialogItemTemplate picture = Item("Static", "", kPicture, 160, 67, 40, 20, SS_BITMAP | SS_SUNKEN);
    picture.imageId = kPictureBitmap;
    // The order matters. UDS_AUTOBUDDY attaches the spin control to the control just before it, so
    // kSpin must follow kAddress. WS_GROUP on the first radio button opens their group and
    // WS_GROUP on the check box ends it, so choosing one radio button clears just the other.
    t.items = {
        Item("Button", "OK", kOk, 15, 15, 55, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item("Button", "Cancel", kCancel, 80, 15, 55, 14, BS_PUSHBUTTON | WS_TABSTOP),
        Item("Button", "First choice", kRadioFirst, 15, 36, 62, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("Button", "Second choice", kRadioSecond, 15, 49, 62, 10, BS_AUTORADIOBUTTON),
        Item("Button", "Check box", kCheck, 82, 36, 55, 10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
        Item("Button", "", kOwnerDrawn, 15, 65, 55, 18, BS_OWNERDRAW | WS_TABSTOP | WS_GROUP),
        Item("Button", "Disabled", kDisabled, 80, 65, 55, 18, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP),
        Item("Static", "Address (1 - 128) :", kAddressLabel, 160, 17, 64, 11, SS_LEFT | WS_GROUP),
        Item("Edit", "", kAddress, 228, 15, 42, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL),
        Item("msctls_updown32", "Spin1", kSpin, 266, 15, 11, 12,
             UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT),
        Item("Static", "Firmware :", kFirmwareLabel, 160, 34, 34, 10, SS_LEFT | WS_GROUP),
        Item("Static", "V1.03Q", kFirmware, 197, 32, 90, 12, SS_CENTER | SS_SUNKEN | WS_GROUP),
        Item("Edit", "", kName, 160, 49, 127, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
        picture,
        Item("Static", "Right aligned", kRightText, 210, 72, 77, 10, SS_RIGHT | WS_GROUP),
        Item("ComboBox", "", kTableList, 7, 100, 140, 73, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        Item("ComboBox", "", kPortCombo, 7, 118, 66, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        Item("Edit", "", kModules, 7, 138, 140, 50, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP),
        Item("SysTabControl32", "Tab1", kTabs, 153, 98, 140, 90, 0),
        Item("Button", "[ Buttons ]", kButtonsGroup, 7, 3, 140, 90, BS_GROUPBOX),
        Item("Button", "[ Text ]", kTextGroup, 153, 3, 140, 90, BS_GROUPBOX),
    };
    return t;
}

void RegisterDemoPicture() {
    // Static because RegisterBitmap is given a pointer into it, which has to stay valid after this
    // function returns. Later calls find it filled and register the same bytes again without
    // drawing.
    static std::vector<unsigned char> png;
    if (png.empty()) {
        constexpr int kWidth = 56;
        constexpr int kHeight = 28;
        HBITMAP bitmap = gdi::CreateSurface(kWidth, kHeight);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        for (int x = 0; x < kWidth; ++x) {
            // One column per step: x runs from 0 to 55, so red falls from 255 to 90 and green
            // rises from 0 to 220, both within a byte.
            HBRUSH band = CreateSolidBrush(RGB(static_cast<BYTE>(255 - x * 3), static_cast<BYTE>(x * 4), 60));
            RECT column{x, 0, x + 1, kHeight};
            FillRect(dc, &column, band);
            DeleteObject(band);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT all{0, 0, kWidth, kHeight};
        DrawTextA(dc, "LOGO", -1, &all, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // Takes the bitmap out of the DC before the DC is deleted and the bitmap is saved and
        // deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        std::string path = "/tmp/stdctl_demo_picture_" + std::to_string(reinterpret_cast<ULONG_PTR>(&png)) + ".png";
        // SavePng writes to a path, so the bytes go through a temporary file that is removed once
        // read. If saving fails, `png` stays empty, nothing is registered, and the next call tries
        // again.
        if (gdi::SavePng(bitmap, path)) {
            std::ifstream in(path, std::ios::binary);
            png.assign(std::istreambuf_iterator<char>(in), {});
            std::remove(path.c_str());
        }
        DeleteObject(bitmap);
    }
    if (!png.empty()) res::RegisterBitmap(kPictureBitmap, res::PngBlob{png.data(), png.size()});
}

INT_PTR DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Fill(dialog);
            // TRUE lets the dialog manager put the focus on the first tab stop.
            return TRUE;
        case WM_DRAWITEM:
            // The id is not checked because the template has just one owner-drawn control.
            DrawOwnerButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == kTabs && header->code == TCN_SELCHANGE) ShowPageName(header->hwndFrom);
            return FALSE;
        }
        case WM_COMMAND:
            // Esc and the caption's close box also arrive as command 2, so they end the dialog
            // like Cancel.
            if (LOWORD(wParam) == kOk || LOWORD(wParam) == kCancel) EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace stdctl_demo
