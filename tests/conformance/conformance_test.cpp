// The Win32 behaviours the program relies on, each asserted on the system it
// runs on: the same cases, from the same source, on the stand-in (ctest) and
// on Win32 (under Wine, scripts/wine-test). Every case states what Win32
// does, as measured under Wine 8 where no document says; a system that answers otherwise fails unless known_differences.txt
// lists it for that system with the reason, and a listed difference that is
// gone fails too, so the list stays true.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afx/host.h"
#include "platform/dialog/dialog_template.h"
#include "tests/conformance/system.h"

namespace conformance {
namespace {

// What the dialog procedures heard: "outer:1" for IDOK at the outer dialog,
// "page:1002/5" for a notification (id/code).
std::vector<std::string> g_heard;
HWND g_outer = nullptr;
HWND g_page = nullptr;
// Run when a dialog gets WM_APP: code that must run inside a modal loop.
std::function<void()> g_inLoop;

std::string NameOf(HWND dialog) { return dialog == g_page ? "page" : dialog == g_outer ? "outer" : "other"; }

INT_PTR CALLBACK Listen(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        std::string what = NameOf(dialog) + ":" + std::to_string(id);
        if (code != 0 && !(code == BN_CLICKED && (id == IDOK || id == IDCANCEL))) what += "/" + std::to_string(code);
        g_heard.push_back(what);
        return TRUE;
    }
    case WM_CLOSE:
        g_heard.push_back(NameOf(dialog) + ":close");
        return FALSE;
    case WM_APP:
        if (g_inLoop) {
            auto run = std::move(g_inLoop);
            g_inLoop = nullptr;
            run();
        }
        return TRUE;
    default: return FALSE;
    }
}

constexpr DWORD kTopStyle = WS_POPUP | WS_VISIBLE | DS_SETFONT;

using user::ControlItem;
using user::DialogHeader;
using user::DialogTemplate;

HWND MakeDialog(DialogTemplate tmpl, HWND parent) {
    return afx::host::CreateDialogFromTemplate(tmpl, parent, Listen);
}

// Every message waiting, through the dialog manager of the dialog asked.
void Pump(HWND asked) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (asked && IsDialogMessageA(asked, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A key as the message loop hands it to IsDialogMessage: a WM_KEYDOWN for
// the focused window, asked of one dialog; then what it caused.
void Key(HWND asked, UINT vk) {
    MSG msg{};
    msg.hwnd = GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = 1;
    if (!IsDialogMessageA(asked, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Pump(nullptr);
}

// The dialog control holding the focus (the combo box for its edit field);
// "none" when no window has it.
std::string FocusName() {
    HWND focus = GetFocus();
    if (!focus) return "none";
    HWND parent = GetParent(focus);
    char cls[32] = {};
    if (parent) GetClassNameA(parent, cls, sizeof cls);
    if (std::string(cls) == "ComboBox") focus = parent;
    return std::to_string(GetDlgCtrlID(focus));
}

std::string Heard() {
    std::string out;
    for (const std::string& h : g_heard) out += (out.empty() ? "" : " ") + h;
    g_heard.clear();
    return out.empty() ? "nothing" : out;
}

// A main dialog as the program's: buttons 1 (default) and 2, a tab control
// 4 that lends its page's controls, button 5; the page (DS_CONTROL) holds
// edits 7 and 8 (8 with the extra style given, as the PROFIBUS page's
// read-only multiline module list).
struct Dialogs {
    explicit Dialogs(DWORD lastEditStyle = 0) {
        DialogTemplate outer = DialogHeader(kTopStyle, 200, 160, "Outer", 8, "Tahoma");
        auto tabs = ControlItem("SysTabControl32", "", 4, 5, 40, 190, 80, 0);
        tabs.exStyle = WS_EX_CONTROLPARENT;
        outer.items = {ControlItem("Button", "OK", IDOK, 5, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
                       ControlItem("Button", "Two", 2, 50, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP), tabs,
                       ControlItem("Button", "Five", 5, 5, 130, 40, 14, BS_PUSHBUTTON | WS_TABSTOP)};
        g_outer = MakeDialog(outer, nullptr);
        DialogTemplate page = DialogHeader(WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL, 150, 50, "", 8, "Tahoma");
        page.y = 15;
        page.items = {ControlItem("Edit", "", 7, 5, 5, 40, 12, WS_BORDER | WS_TABSTOP),
                      ControlItem("Edit", "", 8, 5, 20, 40, 12, WS_BORDER | WS_TABSTOP | lastEditStyle)};
        g_page = MakeDialog(page, GetDlgItem(g_outer, 4));
        Pump(nullptr);
        g_heard.clear();
    }
    ~Dialogs() {
        DestroyWindow(g_outer);
        Pump(nullptr);
        g_outer = g_page = nullptr;
    }
    HWND Item(int id) const {
        HWND h = GetDlgItem(g_outer, id);
        return h ? h : GetDlgItem(g_page, id);
    }
    void Focus(int id) const {
        SetFocus(Item(id));
        Pump(nullptr);
        g_heard.clear();
    }
};

// A small dialog of its own for the control cases.
HWND Plain(std::vector<user::DialogItemTemplate> items) {
    DialogTemplate t = DialogHeader(kTopStyle, 200, 100, "Plain", 8, "Tahoma");
    t.items = std::move(items);
    g_outer = MakeDialog(t, nullptr);
    Pump(nullptr);
    g_heard.clear();
    return g_outer;
}

void Close(HWND dialog) {
    DestroyWindow(dialog);
    Pump(nullptr);
    g_outer = nullptr;
    g_heard.clear();
}

std::string Yes(bool b) { return b ? "yes" : "no"; }

// The up-down's answer to UDM_GETPOS with this text in its buddy (range
// 1 to 126, at 5 before): the position and whether the error half is set.
std::string PositionWithText(const char* text) {
    HWND dialog = Plain({ControlItem("Edit", "", 7, 5, 5, 40, 12, WS_BORDER | WS_TABSTOP | ES_NUMBER),
                         ControlItem("msctls_updown32", "", 8, 45, 5, 11, 12,
                                     UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS)});
    HWND spin = GetDlgItem(dialog, 8);
    SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(126, 1));
    SendMessageA(spin, UDM_SETPOS, 0, 5);
    SetWindowTextA(GetDlgItem(dialog, 7), text);
    const auto answer = static_cast<DWORD>(SendMessageA(spin, UDM_GETPOS, 0, 0));
    Close(dialog);
    return "position " + std::to_string(LOWORD(answer)) + (HIWORD(answer) ? " error" : " no error");
}

// Notifications a list sends its dialog, from one change of selection.
std::string ComboNotifications(DWORD style, const std::function<void(HWND)>& change) {
    HWND dialog = Plain({ControlItem("ComboBox", "", 3, 5, 5, 80, 60, style | WS_VSCROLL | WS_TABSTOP),
                         ControlItem("Button", "OK", IDOK, 100, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP)});
    HWND combo = GetDlgItem(dialog, 3);
    for (const char* entry : {"COM1", "COM2", "COM3"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Pump(nullptr);
    g_heard.clear();
    change(dialog);
    // Only the selection's own notifications: focus and edit ones vary.
    std::string out;
    for (const std::string& h : g_heard) {
        if (h == "outer:3/" + std::to_string(CBN_SELCHANGE)) out += "SELCHANGE ";
        if (h == "outer:3/" + std::to_string(CBN_SELENDOK)) out += "SELENDOK ";
    }
    g_heard.clear();
    char text[16] = {};
    GetWindowTextA(combo, text, sizeof text);
    out += "selected " + std::to_string(SendMessageA(combo, CB_GETCURSEL, 0, 0)) + " text " + text;
    Close(dialog);
    return out;
}

struct Case {
    const char* key;
    const char* win32;  // what Win32 answers
    std::function<std::string()> observe;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"dialog.ds-control-gets-control-parent", "yes",
         [] {
             Dialogs d;
             return Yes(GetWindowLongA(g_page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
         }},
        {"navigation.outer-tab-enters-the-page", "7",
         [] {
             Dialogs d;
             d.Focus(2);
             Key(g_outer, VK_TAB);
             return FocusName();
         }},
        {"navigation.outer-tab-leaves-the-page", "5",
         [] {
             Dialogs d;
             d.Focus(8);
             Key(g_outer, VK_TAB);
             return FocusName();
         }},
        {"navigation.outer-enter-in-the-page", "outer:1",
         [] {
             Dialogs d;
             d.Focus(7);
             Key(g_outer, VK_RETURN);
             return Heard();
         }},
        {"navigation.outer-esc-in-the-page", "outer:2",
         [] {
             Dialogs d;
             d.Focus(7);
             Key(g_outer, VK_ESCAPE);
             return Heard();
         }},
        {"navigation.page-tab-stays-in-the-page", "7",
         [] {
             Dialogs d;
             d.Focus(8);
             Key(g_page, VK_TAB);
             return FocusName();
         }},
        {"navigation.page-enter-goes-to-the-page", "page:1",
         [] {
             Dialogs d;
             d.Focus(7);
             Key(g_page, VK_RETURN);
             return Heard();
         }},
        // A multiline edit takes Tab itself and moves the focus with
        // WM_NEXTDLGCTL to its parent: the page, which left alone keeps the
        // focus among its own controls.
        {"edit.multiline-tab-goes-to-the-parent-dialog", "7",
         [] {
             Dialogs d(ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
             d.Focus(8);
             Key(g_outer, VK_TAB);
             return FocusName();
         }},
        {"edit.multiline-read-only-keeps-enter", "nothing",
         [] {
             Dialogs d(ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
             d.Focus(8);
             Key(g_outer, VK_RETURN);
             return Heard();
         }},
        {"edit.multiline-esc-closes-the-parent-dialog", "page:close page:2",
         [] {
             Dialogs d(ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
             d.Focus(8);
             Key(g_outer, VK_ESCAPE);
             return Heard();
         }},
        {"edit.multiline-read-only-dialog-code-for-tab", "0x8d",
         [] {
             Dialogs d(ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL);
             MSG msg{};
             msg.hwnd = d.Item(8);
             msg.message = WM_KEYDOWN;
             msg.wParam = VK_TAB;
             char text[16];
             std::snprintf(text, sizeof text, "0x%lx",
                           static_cast<unsigned long>(SendMessageA(msg.hwnd, WM_GETDLGCODE, VK_TAB,
                                                                   reinterpret_cast<LPARAM>(&msg))));
             return std::string(text);
         }},
        {"up-down.position-of-an-empty-buddy", "position 5 error", [] { return PositionWithText(""); }},
        {"up-down.position-of-letters", "position 5 error", [] { return PositionWithText("abc"); }},
        {"up-down.position-in-range", "position 12 no error", [] { return PositionWithText("12"); }},
        {"up-down.position-above-the-range", "position 5 error", [] { return PositionWithText("200"); }},
        {"edit.set-window-text-notifies-update-and-change", "outer:7/1024 outer:7/768",
         [] {
             HWND dialog = Plain({ControlItem("Edit", "", 7, 5, 5, 40, 12, WS_BORDER | WS_TABSTOP)});
             SetWindowTextA(GetDlgItem(dialog, 7), "5");
             Pump(nullptr);
             std::string out = Heard();
             Close(dialog);
             return out;
         }},
        {"button.disabling-the-focused-button-leaves-no-focus", "none",
         [] {
             HWND dialog = Plain({ControlItem("Button", "One", 1, 5, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
                                  ControlItem("Button", "Two", 2, 50, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP)});
             SetFocus(GetDlgItem(dialog, 2));
             EnableWindow(GetDlgItem(dialog, 2), FALSE);
             Pump(nullptr);
             std::string out = FocusName();
             Close(dialog);
             return out;
         }},
        {"button.click-message-takes-the-focus-and-notifies", "outer:3 focus 3",
         [] {
             HWND dialog = Plain({ControlItem("Button", "One", 1, 5, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
                                  ControlItem("Button", "Three", 3, 50, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP)});
             SetFocus(GetDlgItem(dialog, 1));
             Pump(nullptr);
             g_heard.clear();
             SendMessageA(GetDlgItem(dialog, 3), BM_CLICK, 0, 0);
             Pump(nullptr);
             std::string out = Heard() + " focus " + FocusName();
             Close(dialog);
             return out;
         }},
        {"button.click-message-on-a-disabled-button", "outer:3",
         [] {
             HWND dialog = Plain({ControlItem("Button", "Three", 3, 50, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED)});
             SendMessageA(GetDlgItem(dialog, 3), BM_CLICK, 0, 0);
             Pump(nullptr);
             std::string out = Heard();
             Close(dialog);
             return out;
         }},
        {"combo.set-selection-by-message-is-silent", "selected 2 text COM3",
         [] {
             return ComboNotifications(CBS_DROPDOWNLIST, [](HWND dialog) {
                 SendDlgItemMessageA(dialog, 3, CB_SETCURSEL, 2, 0);
                 Pump(nullptr);
             });
         }},
        {"combo.arrow-key-in-a-list-selects-and-notifies", "SELENDOK SELCHANGE selected 1 text COM2",
         [] { return ComboNotifications(CBS_DROPDOWNLIST, [](HWND dialog) { Key(dialog, VK_DOWN); }); }},
        {"combo.arrow-key-in-an-edit-field-selects-and-notifies", "SELENDOK SELCHANGE selected 1 text COM2",
         [] { return ComboNotifications(CBS_DROPDOWN, [](HWND dialog) { Key(dialog, VK_DOWN); }); }},
        // Inside the box's own loop: its owner, whether the owner takes input,
        // then OK; after it, the owner's state and where the focus went back.
        {"message-box.owned-modal-and-focus-restored", "owner yes, owner enabled no, answer 1, enabled yes, focus 2",
         [] {
             HWND dialog = Plain({ControlItem("Button", "One", 1, 5, 5, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
                                  ControlItem("Button", "Two", 2, 50, 5, 40, 14, BS_PUSHBUTTON | WS_TABSTOP)});
             SetFocus(GetDlgItem(dialog, 2));
             Pump(nullptr);
             std::string out;
             g_inLoop = [&] {
                 HWND box = GetActiveWindow();
                 out += "owner " + Yes(box != dialog && GetWindow(box, GW_OWNER) == dialog);
                 out += ", owner enabled " + Yes(IsWindowEnabled(dialog));
                 PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             };
             PostMessageA(dialog, WM_APP, 0, 0);
             const int answer = MessageBoxA(dialog, "Download Complete", "Box", MB_OK);
             Pump(nullptr);
             out += ", answer " + std::to_string(answer) + ", enabled " + Yes(IsWindowEnabled(dialog)) + ", focus " +
                    FocusName();
             Close(dialog);
             return out;
         }},
    };
    return cases;
}

// known_differences.txt: "<system> <case key>  reason", '#' comments.
std::map<std::string, std::string> KnownDifferences() {
    std::map<std::string, std::string> known;
    const char* path = std::getenv("FIELDBUS_CONFORMANCE_DIFFERENCES");
    if (!path || !*path) {
        ADD_FAILURE() << "FIELDBUS_CONFORMANCE_DIFFERENCES names the list of known differences";
        return known;
    }
    std::ifstream in(path);
    if (!in) ADD_FAILURE() << "cannot read " << path;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string system, key, reason;
        if (!(words >> system) || system[0] == '#' || !(words >> key)) continue;
        std::getline(words >> std::ws, reason);
        if (reason.empty()) ADD_FAILURE() << "no reason given for " << system << " " << key;
        known[system + " " + key] = reason;
    }
    return known;
}

TEST(Win32Conformance, EveryBehaviourAsWin32OrAKnownDifference) {
    StartWindowSystem();
    const std::map<std::string, std::string> known = KnownDifferences();
    for (const Case& c : Cases()) {
        const std::string observed = c.observe();
        const auto listed = known.find(std::string(SystemName()) + " " + c.key);
        std::printf("%-58s %-8s %s\n", c.key, observed == c.win32 ? "as win32" : "differs", observed.c_str());
        if (listed == known.end()) {
            EXPECT_EQ(observed, c.win32) << c.key << " on " << SystemName();
        } else {
            EXPECT_NE(observed, c.win32) << c.key << " is listed as a difference on " << SystemName()
                                         << " but is no longer one; take it off the list";
        }
    }
    for (const auto& [key, reason] : known) {
        const std::string system = key.substr(0, key.find(' '));
        const std::string name = key.substr(key.find(' ') + 1);
        bool exists = false;
        for (const Case& c : Cases()) exists = exists || name == c.key;
        EXPECT_TRUE(exists) << "known difference for no case: " << key;
        (void)system;
    }
}

}  // namespace
}  // namespace conformance
