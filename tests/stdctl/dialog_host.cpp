/*
 * Shows a modal dialog on the headless display driver and records in a Host what its controls send
 * to their parent. Run passes the Host's address as the dialog's creation parameter, HostProc
 * keeps it in the DWLP_USER slot, and later messages append to its vectors, which the test's
 * script reads while the dialog is still open. The record belongs to the fixture, not the dialog,
 * so a second Run in one test adds to it unless the test resets host first. The free functions
 * convert control coordinates and read back text and pixels.
 */
#include "tests/stdctl/dialog_host.h"

#include "platform/user/display_port.h"

namespace stdctl_test {

namespace {

INT_PTR HostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* host = reinterpret_cast<Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the slot is still zero.
    if (!host) return FALSE;
    switch (message) {
        case WM_COMMAND:
            host->events.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam)});
            return TRUE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            host->events.push_back({WM_NOTIFY, static_cast<int>(header->idFrom), header->code});
            // The sender sees DWLP_MSGRESULT only if the procedure also returns TRUE, so a refusal
            // needs both. The event is logged first, so refused changes are recorded too.
            if (header->code == TCN_SELCHANGING && host->refuseTabChange) {
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_DRAWITEM:
            host->drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            // The font is read here because the DC is only dependable while the message is being
            // handled.
            host->drawnFonts.push_back(GetCurrentObject(host->drawn.back().hDC, OBJ_FONT));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            if (!host->staticBrush) return FALSE;
            SetTextColor(reinterpret_cast<HDC>(wParam), host->staticText);
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            // For the colour messages a dialog procedure returns the brush itself, not through
            // DWLP_MSGRESULT.
            return reinterpret_cast<INT_PTR>(host->staticBrush);
        default:
            return FALSE;
    }
}

}  // namespace

std::vector<UINT> Host::Codes(int id) const {
    std::vector<UINT> codes;
    for (const Event& e : events) {
        if (e.id == id) codes.push_back(e.code);
    }
    return codes;
}

int Host::Count(int id, UINT code) const {
    int n = 0;
    for (const Event& e : events) n += e.id == id && e.code == code;
    return n;
}

void DialogTest::Run(display::Script script) {
    user::DialogTemplate tmpl = user::DialogHeader(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 220,
                                                   140, "Controls", 8, "MS Sans Serif");
    tmpl.items = items;
    // Added after the test's own steps, this ends the modal loop; DialogBoxIndirectParamA returns
    // only once the dialog is ended.
    script.Do([](display::Driver& d) { EndDialog(d.Active(), IDCANCEL); });
    Host* log = &host;
    display::Outcome outcome = driver.Run(script, [&tmpl, log] {
        return DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, HostProc, reinterpret_cast<LPARAM>(log));
    });
    ASSERT_TRUE(outcome.ok) << outcome.failure;
}

void Mouse(HWND control, UINT message, POINT point, WPARAM keys) {
    HWND top = GetAncestor(control, GA_ROOT);
    MapWindowPoints(control, top, &point, 1);
    user::InjectMouse(top, message, point, keys);
}

POINT Centre(HWND control) {
    RECT rc;
    GetClientRect(control, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

RECT WindowRectIn(HWND control, HWND parent) {
    RECT rc;
    GetWindowRect(control, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

COLORREF Pixel(display::Driver& driver, HWND control, int x, int y) {
    // Drops the top byte so that the result compares equal to RGB() and GetSysColor values.
    return driver.Pixel(control, POINT{x, y}) & 0xFFFFFF;
}

std::string Text(HWND window) {
    // The extra character is room for the terminator, which GetWindowTextA leaves out of its
    // count: "42" gets a buffer of 3 and is cut back to 2.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace stdctl_test
