// Prints where the program's dialog templates put every control, one line
// per window, so that our stand-in's layout can be held against the real
// system's (scripts/wine-test compares the two with compare_rects):
//   dialog TEMPLATE client W H window W H
//   font TEMPLATE HEIGHT ALPHABET UNITS_X UNITS_Y FACE
//   control TEMPLATE INDEX ID CLASS LEFT TOP RIGHT BOTTOM CLIENT_W CLIENT_H
// Controls are the dialog's own children in creation order, their
// rectangles relative to its client area; a control's client size tells
// what its edges take. The same source is built for
// both systems; on Linux it runs on the headless display. The font line
// gives what the dialog base units come from: the dialog font's height and
// the width of its 52 letters, and MapDialogRect's answer for 400 x 800
// units (a hundred times the base units).
#include <cctype>
#include <cstdio>
#include <string>

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "pages/page_resources.h"
#include "platform/afx/afx.h"
#include "platform/afx/host.h"

namespace {

constexpr UINT kTemplates[] = {IDD_ABOUTBOX, IDD_FIELDBUS_DIALOG, IDD_PROFIBUS_PAGE, IDD_DEVICENET_PAGE,
                               IDD_INFO_PAGE, IDD_GENERATION};

INT_PTR CALLBACK KeepDefaults(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void PrintFont(UINT id, HWND dlg) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(dlg);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dlg, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SIZE alphabet{};
    GetTextExtentPoint32A(dc, kAlphabet, 52, &alphabet);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    RECT units{0, 0, 400, 800};
    MapDialogRect(dlg, &units);
    std::printf("font %u %ld %ld %ld %ld %s\n", id, static_cast<long>(tm.tmHeight), static_cast<long>(alphabet.cx),
                static_cast<long>(units.right), static_cast<long>(units.bottom), face);
}

void PrintDialog(UINT id, HWND dlg) {
    RECT client{};
    RECT window{};
    GetClientRect(dlg, &client);
    GetWindowRect(dlg, &window);
    std::printf("dialog %u client %ld %ld window %ld %ld\n", id, static_cast<long>(client.right),
                static_cast<long>(client.bottom), static_cast<long>(window.right - window.left),
                static_cast<long>(window.bottom - window.top));
    PrintFont(id, dlg);
    int index = 0;
    for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        RECT inside{};
        GetClientRect(child, &inside);
        std::printf("control %u %d %d %s %ld %ld %ld %ld %ld %ld\n", id, index, GetDlgCtrlID(child),
                    ClassOf(child).c_str(), static_cast<long>(r.left), static_cast<long>(r.top),
                    static_cast<long>(r.right), static_cast<long>(r.bottom), static_cast<long>(inside.right),
                    static_cast<long>(inside.bottom));
    }
}

class CDialogRectsApp : public CWinApp {
public:
    CDialogRectsApp() : CWinApp("dialog-rects") {}

    BOOL InitInstance() override {
        RegisterConfiguratorResources();
        // Pages are child dialogs; a hidden main dialog holds them.
        HWND holder = nullptr;
        for (UINT id : kTemplates) {
            const user::DialogTemplate* tmpl = user::FindDialogTemplate(MAKEINTRESOURCEA(id));
            HWND dlg = tmpl ? afx::host::CreateDialogFromTemplate(*tmpl, holder, KeepDefaults) : nullptr;
            if (!dlg) {
                std::fprintf(stderr, "dialog-rects: cannot create dialog %u\n", id);
                failed_ = true;
                continue;
            }
            PrintDialog(id, dlg);
            if (id == IDD_FIELDBUS_DIALOG) holder = dlg;
            else DestroyWindow(dlg);
        }
        if (holder) DestroyWindow(holder);
        std::fflush(stdout);
        return FALSE;
    }
    int ExitInstance() override { return failed_ ? 1 : 0; }

private:
    bool failed_ = false;
};

CDialogRectsApp theApp;

}  // namespace
