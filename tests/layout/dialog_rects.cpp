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
// With FIELDBUS_PIXELS_DIR set, each dialog is also shown, unfocused, and
// its client area saved there as dialog-TEMPLATE.ppm, so that
// compare_pixels can hold the two systems' controls pixel for pixel.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/about_dlg.h"
#include "app/app_ids.h"
#include "app/app_resources.h"
#include "app/generation_dlg.h"
#include "pages/devicenet_page.h"
#include "pages/info_page.h"
#include "pages/profibus_page.h"
#include "pages/page_resources.h"
#include "platform/afx/afx.h"
#include "platform/afx/host.h"

namespace {

constexpr UINT kTemplates[] = {IDD_ABOUTBOX, IDD_FIELDBUS_DIALOG, IDD_PROFIBUS_PAGE, IDD_DEVICENET_PAGE,
                               IDD_INFO_PAGE, IDD_GENERATION};

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Where the pictures go; empty for none.
std::string PixelsDir() {
    const char* dir = std::getenv("FIELDBUS_PIXELS_DIR");
    return dir ? dir : "";
}

// No control takes the focus, so neither system draws a focus rectangle
// or a caret into the pictures.
INT_PTR CALLBACK KeepDefaults(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG && PixelsDir().empty();
}

// The dialog and its controls painted now, then the client area as a
// binary PPM file. A tab control gets the one tab the program gives it.
bool SavePixels(const std::string& name, HWND dlg, const std::string& dir) {
    for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != "systabcontrol32") continue;
        char text[] = "INFO";
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        SendMessageA(child, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetWindowPos(dlg, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(dlg, SW_SHOWNOACTIVATE);
    // What is pending first, then everything painted at once.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    RedrawWindow(dlg, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(dlg, &client);
    HDC window = GetDC(dlg);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(client.right) * client.bottom * 3);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            COLORREF c = GetPixel(memory, x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(dlg, window);
    std::string path = dir + "/dialog-" + name + ".ppm";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%ld %ld\n255\n", static_cast<long>(client.right), static_cast<long>(client.bottom));
    bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    return std::fclose(out) == 0 && written;
}

void PrintFont(const std::string& name, HWND dlg) {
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
    std::printf("font %s %ld %ld %ld %ld %s\n", name.c_str(), static_cast<long>(tm.tmHeight), static_cast<long>(alphabet.cx),
                static_cast<long>(units.right), static_cast<long>(units.bottom), face);
}

void PrintDialog(const std::string& name, HWND dlg) {
    RECT client{};
    RECT window{};
    GetClientRect(dlg, &client);
    GetWindowRect(dlg, &window);
    std::printf("dialog %s client %ld %ld window %ld %ld\n", name.c_str(), static_cast<long>(client.right),
                static_cast<long>(client.bottom), static_cast<long>(window.right - window.left),
                static_cast<long>(window.bottom - window.top));
    PrintFont(name, dlg);
    int index = 0;
    for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        RECT inside{};
        GetClientRect(child, &inside);
        std::printf("control %s %d %d %s %ld %ld %ld %ld %ld %ld\n", name.c_str(), index, GetDlgCtrlID(child),
                    ClassOf(child).c_str(), static_cast<long>(r.left), static_cast<long>(r.top),
                    static_cast<long>(r.right), static_cast<long>(r.bottom), static_cast<long>(inside.right),
                    static_cast<long>(inside.bottom));
    }
}

// The program's own windows, with its code: the pages' banners, colour
// fields and lists, the logo, the about box's icon. Each is printed and
// saved as "P" and its template (the main dialog needs a serial port, so it
// is left to the templates' pass).
template <typename Window>
bool SaveProgramWindow(Window& window, UINT id, CWnd* parent, const std::string& dir) {
    if (!window.Create(id, parent)) return false;
    std::string name = "P" + std::to_string(id);
    PrintDialog(name, window.m_hWnd);
    ::SetFocus(nullptr);
    bool saved = SavePixels(name, window.m_hWnd, dir);
    window.DestroyWindow();
    return saved;
}

bool SaveProgramWindows(HWND stage, const std::string& dir) {
    CWnd* host = CWnd::FromHandle(stage);
    CGenerationDlg generation;
    CAboutDlg about;
    CInfoPage info;
    CProfibusPage profibus;
    CDeviceNetPage devicenet;
    profibus.SetGeneration(GEN_CURRENT);
    devicenet.SetGeneration(GEN_CURRENT);
    return SaveProgramWindow(generation, IDD_GENERATION, host, dir) && SaveProgramWindow(about, IDD_ABOUTBOX, host, dir) &&
           SaveProgramWindow(info, IDD_INFO_PAGE, host, dir) && SaveProgramWindow(profibus, IDD_PROFIBUS_PAGE, host, dir) &&
           SaveProgramWindow(devicenet, IDD_DEVICENET_PAGE, host, dir);
}

class CDialogRectsApp : public CWinApp {
public:
    CDialogRectsApp() : CWinApp("dialog-rects") {}

    BOOL InitInstance() override {
        RegisterConfiguratorResources();
        // Pages are child dialogs; a hidden main dialog holds them.
        HWND holder = nullptr;
        std::string pixels = PixelsDir();
        // Pictures of pages are taken in a window of their own, so that the
        // main dialog's controls do not show through.
        HWND stage = pixels.empty() ? nullptr
                                    : CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr,
                                                      nullptr, nullptr, nullptr);
        for (UINT id : kTemplates) {
            const user::DialogTemplate* tmpl = user::FindDialogTemplate(MAKEINTRESOURCEA(id));
            bool page = tmpl && holder && (tmpl->style & WS_CHILD);
            HWND parent = page && stage ? stage : holder;
            HWND dlg = tmpl ? afx::host::CreateDialogFromTemplate(*tmpl, parent, KeepDefaults) : nullptr;
            if (!dlg) {
                std::fprintf(stderr, "dialog-rects: cannot create dialog %u\n", id);
                failed_ = true;
                continue;
            }
            PrintDialog(std::to_string(id), dlg);
            if (!pixels.empty() && !SavePixels(std::to_string(id), dlg, pixels)) {
                std::fprintf(stderr, "dialog-rects: cannot write the pictures of dialog %u to %s\n", id, pixels.c_str());
                failed_ = true;
            }
            if (id == IDD_FIELDBUS_DIALOG) {
                holder = dlg;
                ShowWindow(dlg, SW_HIDE);
            } else {
                DestroyWindow(dlg);
            }
        }
        if (holder) DestroyWindow(holder);
        if (stage && !SaveProgramWindows(stage, pixels)) {
            std::fprintf(stderr, "dialog-rects: cannot show or save the program's windows\n");
            failed_ = true;
        }
        if (stage) DestroyWindow(stage);
        std::fflush(stdout);
        return FALSE;
    }
    int ExitInstance() override { return failed_ ? 1 : 0; }

private:
    bool failed_ = false;
};

CDialogRectsApp theApp;

}  // namespace
