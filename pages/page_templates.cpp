#include "resources/program_resources.h"
#include "pages/page_resources.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace {

constexpr WORD IDC_STATIC = 0xFFFF;

// Borderless, captionless and hidden: the tab host places and shows pages.
// DS_CONTROL makes a page's controls part of the main dialog's Tab order,
// Enter and Esc, as a property sheet's pages are.
constexpr DWORD PAGE_STYLE = WS_CHILD | DS_SETFONT | DS_CONTROL;

constexpr DWORD LABEL = SS_LEFT | WS_GROUP;
// ES_NUMBER keeps letters from being typed but sets no limits: 999 can be entered, and is refused
// only when the spin's position is read.
constexpr DWORD ADDRESS_EDIT = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY takes the control just before it as the buddy, so the address edit must directly
// precede its spin in the item lists. UDS_SETBUDDYINT writes the position into that edit as text.
constexpr DWORD ADDRESS_SPIN = UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
constexpr DWORD FIRMWARE_FIELD = SS_CENTER | WS_GROUP | SS_SUNKEN;
// A drop-down list accepts no typed text, so its value is an entry's index or no selection. Its
// item height covers the opened list, which is why it may overlap the items below.
constexpr DWORD OPTION_LIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

constexpr auto Item = &user::ControlItem;

// cx and cy give only the first size: CPageTabCtrl::AddPage resizes the window to the tab's
// display area.
user::DialogTemplate Page(short cx, short cy, const char* fontFace) {
    user::DialogTemplate page = user::DialogHeader(PAGE_STYLE, cx, cy, "", 8, fontFace);
    return page;
}

user::DialogTemplate ProfibusPage() {
    user::DialogTemplate page = Page(226, 155, "MS Sans Serif");
    page.items = {
        Item("Static", "Address (1 - 128) :", IDC_STATIC, 30, 58, 64, 11, LABEL),
        Item("Edit", "", IDC_PROFIBUS_ADDRESS, 108, 55, 42, 12, ADDRESS_EDIT),
        Item("msctls_updown32", "Spin1", IDC_PROFIBUS_ADDRESS_SPIN, 146, 55, 11, 12, ADDRESS_SPIN),
        Item("Static", "Firmware :", IDC_STATIC, 27, 41, 36, 10, LABEL),
        Item("Static", "Static", IDC_PROFIBUS_TITLE, 11, 13, 199, 13, LABEL),
        Item("Static", "", IDC_PROFIBUS_FIRMWARE, 73, 38, 137, 12, FIRMWARE_FIELD),
        Item("Static", "Exchange table configuration :", IDC_STATIC, 15, 74, 193, 10, LABEL),
        Item("ComboBox", "", IDC_PROFIBUS_EXCHANGE_TABLE, 12, 86, 208, 73, OPTION_LIST),
        Item("Edit", "", IDC_PROFIBUS_MODULES, 15, 105, 190, 43, ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP),
    };
    return page;
}

user::DialogTemplate DeviceNetPage() {
    user::DialogTemplate page = Page(232, 142, "MS Sans Serif");
    page.items = {
        Item("Static", "Address (0 - 63 ) :", IDC_STATIC, 35, 60, 60, 12, LABEL),
        Item("Edit", "", IDC_DEVICENET_ADDRESS, 110, 60, 42, 13, ADDRESS_EDIT),
        Item("msctls_updown32", "Spin1", IDC_DEVICENET_ADDRESS_SPIN, 152, 59, 11, 18, ADDRESS_SPIN),
        Item("Static", "Baud Rate :", IDC_STATIC, 35, 85, 47, 11, LABEL),
        Item("ComboBox", "", IDC_DEVICENET_BAUD_RATE, 83, 82, 80, 46, OPTION_LIST),
        Item("Static", "Firmware  :", IDC_STATIC, 18, 41, 37, 10, LABEL),
        Item("Static", "Static", IDC_DEVICENET_TITLE, 20, 13, 199, 13, LABEL),
        Item("Static", "", IDC_DEVICENET_FIRMWARE, 64, 38, 155, 12, FIRMWARE_FIELD),
        Item("Static", "Exchange table size :", IDC_STATIC, 7, 103, 69, 10, LABEL),
        Item("ComboBox", "", IDC_DEVICENET_EXCHANGE_TABLE, 13, 118, 206, 91, OPTION_LIST),
    };
    return page;
}

user::DialogTemplate InfoPage() {
    user::DialogTemplate page = Page(229, 157, "Tahoma");
    user::DialogItemTemplate logo = Item("Static", "", IDC_STATIC, 13, 124, 61, 20, SS_BITMAP | SS_SUNKEN);
    logo.imageId = IDB_VORN_LOGO;
    page.items = {
        logo,
        Item("Static", "FieldBus Compatibility :", IDC_STATIC, 31, 56, 86, 11, LABEL),
        Item("Static", "1 - PROFIBUS", IDC_STATIC, 120, 56, 55, 10, LABEL),
        Item("Static", "2 - DEVICENET", IDC_STATIC, 120, 71, 60, 11, LABEL),
        Item("Static", "Static", IDC_INFO_TITLE, 13, 13, 199, 13, LABEL),
    };
    return page;
}

}  // namespace

void RegisterPageTemplates() {
    user::RegisterDialogTemplate(IDD_PROFIBUS_PAGE, ProfibusPage());
    user::RegisterDialogTemplate(IDD_DEVICENET_PAGE, DeviceNetPage());
    user::RegisterDialogTemplate(IDD_INFO_PAGE, InfoPage());
}
