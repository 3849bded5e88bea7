/*
 * Builds the dialogs as data in code: a header with style, size, caption and font, then a list of
 * controls in order. Each builder returns a fresh template and keeps no state; the registration at
 * the end hands the results to the platform under their ids. The control ids are the ones the
 * dialog classes bind and handle, so an item here and its entry there must change together.
 */
#include "app/app_templates.h"

#include "app/app_ids.h"
#include "resources/program_resources.h"
#include "platform/user/user.h"

namespace {

constexpr auto Item = &user::ControlItem;

// The picture is named by number in imageId, so the text stays empty. SS_ICON or SS_BITMAP in
// imageStyle says which kind of resource the number refers to.
user::DialogItemTemplate Image(DWORD imageStyle, WORD imageId, short x, short y, short cx, short cy) {
    user::DialogItemTemplate item = Item("Static", "", IDC_STATIC, x, y, cx, cy, imageStyle);
    item.imageId = imageId;
    return item;
}

// The tab control holds the page, and passes the page's controls on to the
// dialog's keyboard navigation (the page is a DS_CONTROL dialog).
user::DialogItemTemplate PageTabs() {
    user::DialogItemTemplate item = Item("SysTabControl32", "Tab1", IDC_PAGE_TABS, 85, 67, 290, 185, 0);
    item.exStyle = WS_EX_CONTROLPARENT;
    return item;
}

}  // namespace

user::DialogTemplate AboutBoxTemplate() {
    // Sizes are dialog units, which scale with the dialog's font: 235 by 55 is not a size in
    // pixels.
    user::DialogTemplate t = user::DialogHeader(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 235,
                                                55, "About FieldBus", 8, "MS Sans Serif");
    t.items = {
        Image(SS_ICON, IDR_MAINFRAME, 11, 17, 20, 20),
        Item("Static", "FieldBus Version 1.1", IDC_STATIC, 40, 10, 119, 8, SS_LEFT),
        Item("Static", "Configures the fieldbus card", IDC_STATIC, 40, 25, 119, 8, SS_LEFT),
        Item("Button", "OK", IDOK, 178, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
    };
    return t;
}

user::DialogTemplate MainDialogTemplate() {
    user::DialogTemplate t =
        user::DialogHeader(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 391, 258,
                           "FieldBus 1.2 ", 8, "Tahoma");
    t.exStyle = WS_EX_APPWINDOW;
    // The order of the items is the Tab order. Apply and Read start disabled because there is
    // nothing to write to or read from until OnSearchDevice has found a device and enables them.
    t.items = {
        Item("Button", "Apply", IDOK, 7, 174, 64, 39, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED),
        Item("Button", "Exit", IDCANCEL, 7, 213, 64, 39, BS_PUSHBUTTON | WS_TABSTOP),
        Item("Button", "Search Device", IDC_SEARCH_DEVICE, 7, 96, 64, 39, BS_PUSHBUTTON | WS_TABSTOP),
        Item("ComboBox", "", IDC_PORT, 7, 77, 66, 64, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        PageTabs(),
        Item("Button", "Read", IDC_READ, 7, 135, 64, 39, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED),
        Item("Static", "", IDC_INFO_TEXT, 13, 13, 354, 46, SS_LEFT),
        Item("Button", "[ Use only with VORN version below ]", IDC_STATIC, 5, 1, 370, 65, BS_GROUPBOX),
    };
    return t;
}

user::DialogTemplate GenerationTemplate() {
    user::DialogTemplate t = user::DialogHeader(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 356,
                                                114, "VORN FIELDBUS Configurator  Ver 1.2", 8, "Tahoma");
    // The radio group runs from the WS_GROUP on the first radio button to the next WS_GROUP, on
    // the group box. The two buttons therefore exclude each other and count as 0 and 1 in this
    // order; swapping them would swap the generation that DDX_Radio stores.
    t.items = {
        Item("Button", "OK", IDOK, 286, 90, 63, 19, BS_DEFPUSHBUTTON | WS_TABSTOP),
        Item("Button", "Cancel", IDCANCEL, 7, 90, 63, 19, BS_PUSHBUTTON | WS_TABSTOP),
        Item("Button", "( K2:1.18L-1.18s3,  R2:1.21e-1.31e, VK2:1.000-y1, H210:1.03m-1.03p)", IDC_GEN_LEGACY, 19,
             20, 290, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item("Button", "( K2 >= 1.18s4,  R2 >=1.31f, VK2 >=1.000-y2, H210 : >=1.03q , N2 >=1.03d et >=1.04c)",
             IDC_GEN_CURRENT, 19, 35, 324, 29, BS_AUTORADIOBUTTON | BS_MULTILINE),
        Item("Button", "[ Select VORN Version ]", IDC_STATIC, 7, 3, 342, 76, BS_GROUPBOX | WS_GROUP),
        Image(SS_BITMAP, IDB_VORN_LOGO, 142, 90, 59, 19),
    };
    return t;
}

void RegisterAppTemplates() {
    user::RegisterDialogTemplate(IDD_ABOUTBOX, AboutBoxTemplate());
    user::RegisterDialogTemplate(IDD_FIELDBUS_DIALOG, MainDialogTemplate());
    user::RegisterDialogTemplate(IDD_GENERATION, GenerationTemplate());
}
