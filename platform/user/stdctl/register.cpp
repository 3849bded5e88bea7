/*
 * Walks a fixed table of class names, window procedures and styles and registers them one by one.
 * Names the window system already knows are skipped, so a second call leaves the first
 * registrations as they are.
 */
#include "platform/user/stdctl/standard_controls.h"

#include "platform/user/user.h"

namespace stdctl {

void RegisterStandardControls() {
    struct Class {
        LPCSTR name;
        WNDPROC proc;
        UINT style;
    };
    static const Class kClasses[] = {
        {WC_BUTTONA, ButtonWndProc, CS_DBLCLKS},
        {WC_STATICA, StaticWndProc, CS_DBLCLKS},
        {WC_EDITA, EditWndProc, CS_DBLCLKS},
        {WC_COMBOBOXA, ComboBoxWndProc, CS_DBLCLKS},
        {kComboListClass, ComboListWndProc, CS_SAVEBITS},
        {WC_TABCONTROLA, TabControlWndProc, CS_DBLCLKS},
        {UPDOWN_CLASSA, UpDownWndProc, CS_DBLCLKS},
        {TOOLTIPS_CLASSA, ToolTipWndProc, CS_SAVEBITS},
    };
    for (const Class& c : kClasses) {
        WNDCLASSA existing{};
        if (GetClassInfoA(nullptr, c.name, &existing)) continue;
        WNDCLASSA wc{};
        // CS_GLOBALCLASS lets windows created under another module's handle find the class.
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.hCursor = LoadCursorA(nullptr, c.proc == EditWndProc ? IDC_IBEAM : IDC_ARROW);
        wc.lpszClassName = c.name;
        RegisterClassA(&wc);
    }
}

}  // namespace stdctl
