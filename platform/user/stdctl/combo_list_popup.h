// The drop-down list of a combo box: a popup that never takes the focus or
// the activation, shows the combo's items, follows the mouse and reports
// the user's choice back to the combo box.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/messages.h"

namespace stdctl::combolist {

struct Source {
    const std::vector<std::string>* items = nullptr;
    HFONT font = nullptr;
    int itemHeight = 0;
};

// Sent to the combo box. kChosen: wParam is the index the user picked with
// the mouse. kDismissed: a click outside the list, or the capture was lost.
constexpr UINT kChosen = WM_USER + 0x300;
constexpr UINT kDismissed = WM_USER + 0x301;
// The button press that opened the list was let go (the combo's arrow rises).
constexpr UINT kPressReleased = WM_USER + 0x302;

// Shows the list over screenRect (window rectangle, screen coordinates)
// with `highlight` marked, and takes the mouse capture. pressHeld: the
// mouse button that opened it is still down; its release is reported.
HWND Open(HWND combo, const Source& source, int highlight, const RECT& screenRect, bool pressHeld);
void Close(HWND list);

int Highlight(HWND list);
// Marks the item and scrolls it into view; -1 marks none.
void SetHighlight(HWND list, int index);
// Rows the list shows at once.
int VisibleRows(HWND list);

}  // namespace stdctl::combolist
