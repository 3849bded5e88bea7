// Prints where every control of every dialog template lands, in pixels of
// its dialog's client area: one program, built for both systems, so that
// scripts/wine-test can hold the stand-in's layout against real Win32's.
//   <template> <index> <class> <id> <left> <top> <right> <bottom>
#include <cstdio>

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "pages/page_resources.h"
#include "platform/afx/afx.h"

namespace {

void PrintControls(UINT templateId, HWND dialog) {
    RECT client{};
    ::GetClientRect(dialog, &client);
    std::printf("%u -1 dialog 0 %ld %ld %ld %ld\n", templateId, static_cast<long>(client.left),
                static_cast<long>(client.top), static_cast<long>(client.right), static_cast<long>(client.bottom));
    int index = 0;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT), ++index) {
        char className[64] = {};
        ::GetClassNameA(child, className, sizeof className);
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        std::printf("%u %d %s %d %ld %ld %ld %ld\n", templateId, index, className, ::GetDlgCtrlID(child),
                    static_cast<long>(rect.left), static_cast<long>(rect.top), static_cast<long>(rect.right),
                    static_cast<long>(rect.bottom));
    }
}

class CDialogRectsApp : public CWinApp {
public:
    BOOL InitInstance() override {
        RegisterConfiguratorResources();
        for (UINT id : {IDD_ABOUTBOX, IDD_FIELDBUS_DIALOG, IDD_GENERATION}) {
            CDialog dialog(id);
            if (dialog.Create(id, nullptr)) PrintControls(id, dialog.m_hWnd);
            dialog.DestroyWindow();
        }
        // Pages are child dialogs: they need a window to live in.
        CWnd host;
        host.CreateEx(0, "Static", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr);
        for (UINT id : {IDD_PROFIBUS_PAGE, IDD_DEVICENET_PAGE, IDD_INFO_PAGE}) {
            CDialog page(id, &host);
            if (page.Create(id, &host)) PrintControls(id, page.m_hWnd);
            page.DestroyWindow();
        }
        host.DestroyWindow();
        std::fflush(stdout);
        return FALSE;
    }
};

CDialogRectsApp theApp;

}  // namespace
