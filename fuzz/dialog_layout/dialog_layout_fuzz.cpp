// Dialog templates with arbitrary units, font sizes, styles and controls,
// created (and painted) on the headless display, then destroyed: no crash,
// and every window and GDI object gone again. MapDialogRect and the unit
// conversion get arbitrary rectangles and base units as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/display/headless.h"
#include "platform/gdi/surface.h"
#include "platform/user/stdctl/standard_controls.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/user.h"

namespace {

// Hands out the input from the front. Once it runs dry the missing bytes read as zero, so even an
// empty input yields a complete template.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    template <typename T>
    T Get() {
        T v{};
        // With 3 bytes left and 4 wanted, 3 are copied and the last byte of the value stays zero.
        const std::size_t n = size < sizeof v ? size : sizeof v;
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

// The last name is deliberately unknown, to reach the path where a control's class is not found.
// The modulo where a class is picked must equal the number of entries.
constexpr const char* kClasses[] = {"Button", "Static", "Edit", "ComboBox", "SysTabControl32",
                                    "msctls_updown32", "no such class"};
constexpr const char* kFaces[] = {"Tahoma", "MS Sans Serif", "", "no such face"};

std::unique_ptr<display::HeadlessDisplay> g_display;

// TRUE for WM_INITDIALOG accepts the default focus; FALSE for the rest leaves each message to the
// default handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

int CountWindows() {
    int count = 0;
    EnumChildWindows(
        GetDesktopWindow(), [](HWND, LPARAM counter) { return ++*reinterpret_cast<int*>(counter), TRUE; },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace

// Runs once before the first input, so the display and the control classes are already there when
// the counts are first taken.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_display = std::make_unique<display::HeadlessDisplay>();
    stdctl::RegisterStandardControls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r{data, size};
    // Braces fix the order of evaluation from left to right, so the same input always fills the
    // same fields.
    RECT units{r.Get<std::int32_t>(), r.Get<std::int32_t>(), r.Get<std::int32_t>(), r.Get<std::int32_t>()};
    SIZE base{r.Get<std::int32_t>(), r.Get<std::int32_t>()};
    user::DialogUnitsToPixels(units, base);

    user::DialogTemplate t;
    const std::uint8_t flags = r.Get<std::uint8_t>();
    // Each of the low four bits switches one choice: 5 gives a caption with system menu and a
    // visible dialog, but no DS_SETFONT.
    t.style = WS_POPUP | (flags & 1 ? WS_CAPTION | WS_SYSMENU : 0) | (flags & 2 ? DS_SETFONT : 0) |
              (flags & 4 ? WS_VISIBLE : 0) | (flags & 8 ? DS_MODALFRAME : 0);
    t.x = r.Get<short>();
    t.y = r.Get<short>();
    t.cx = r.Get<short>();
    t.cy = r.Get<short>();
    t.caption = "fuzz";
    t.fontFace = kFaces[r.Get<std::uint8_t>() % 4];
    t.pointSize = r.Get<WORD>();
    // From 0 to 8 controls, so a dialog without any is covered too.
    const int items = r.Get<std::uint8_t>() % 9;
    for (int i = 0; i < items; ++i) {
        user::DialogItemTemplate item;
        item.className = kClasses[r.Get<std::uint8_t>() % 7];
        item.text = "Item";
        item.id = static_cast<WORD>(1000 + i);
        item.x = r.Get<short>();
        item.y = r.Get<short>();
        item.cx = r.Get<short>();
        item.cy = r.Get<short>();
        // Types and a few behaviour bits of each class; never WS_POPUP or WS_CHILD games.
        item.style = (r.Get<DWORD>() & 0x0000FFFF) | WS_TABSTOP;
        t.items.push_back(std::move(item));
    }

    // The baseline is taken just before creation, so the checks at the end measure this dialog
    // alone.
    const gdi::ObjectCounts objects = gdi::LiveObjectCounts();
    const int windows = CountWindows();
    // A refused template is a valid outcome, but the counts must match then as well.
    if (HWND dialog = CreateDialogIndirectParamA(nullptr, &t, nullptr, QuietDialogProc, 0)) {
        RECT mapped = units;
        MapDialogRect(dialog, &mapped);
        ShowWindow(dialog, SW_SHOW);
        // Paints now; a paint request left in the queue would be lost when the window is
        // destroyed.
        UpdateWindow(dialog);
        DestroyWindow(dialog);
    }
    // Messages still queued are taken out before the counts are compared and do not reach the next
    // input.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (CountWindows() != windows) std::abort();
    if (!(gdi::LiveObjectCounts() == objects)) std::abort();
    return 0;
}
