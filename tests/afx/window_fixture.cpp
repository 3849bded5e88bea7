/*
 * Registers a window class whose procedure logs each message before the default procedure handles
 * it, and creates bare windows for tests. The log is a single static list shared by the windows of
 * that class, and the WindowTest constructor empties it so that a test starts without the messages
 * of the one before.
 */
#include "tests/afx/window_fixture.h"

namespace afx_test {

std::vector<UINT>& ClassProcLog() {
    static std::vector<UINT> log;
    return log;
}

namespace {

LRESULT recorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ClassProcLog().push_back(message);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

WindowTest::WindowTest() {
    // A class stays registered for the whole process, so later fixtures skip this; after a failure
    // the next fixture tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &recorderProc;
        wc.lpszClassName = kRecorderClass;
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        registered = RegisterClassA(&wc) != 0;
    }
    ClassProcLog().clear();
}

HWND WindowTest::RawTopLevel() {
    return CreateWindowExA(0, kRecorderClass, "top", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
}

HWND WindowTest::RawChild(HWND parent, const char* className, int id, DWORD style, const char* text) {
    // For a child window the menu argument carries the control id.
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, 5, 80, 24, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace afx_test
