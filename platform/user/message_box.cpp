// MessageBoxA: a modal dialog built at run time. The template carries the
// caption, font and buttons; WM_INITDIALOG sizes the box to its text and
// places everything in pixels; the dialog procedure paints icon and text.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/dialog/dialog_template.h"
#include "platform/user/message_box_icons.h"
#include "platform/user/message_box_log.h"
#include "platform/user/user.h"

namespace user {
namespace {

// Each call to MessageBoxA keeps a Box on its own stack, logs a copy of its record in the history
// and runs a modal dialog that is given the Box's address. WM_INITDIALOG stores that address in
// the dialog, adds it to the list of open boxes and lays everything out; painting and commands
// then work from the same Box. When the dialog ends, the call takes the address off the list and
// writes the answer into the history entry, before the Box goes away. The query functions hand out
// copies of both lists.
constexpr int kMargin = 11;
constexpr int kIconGap = 12;      // between icon and text
constexpr int kButtonGap = 6;     // between buttons
constexpr int kButtonsTop = 14;   // from text or icon to the buttons
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// The desktop draws the title bar: its font is usually larger and bold, and
// its icon and buttons take room beside the title. Its face is the
// desktop's own sans-serif, not one of the dialogs' faces.
constexpr int kCaptionFontHeight = -13;
constexpr const char* kCaptionFace = "Sans";
constexpr int kCaptionButtonsRoom = 110;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;

struct BoxButton {
    int id;
    const char* text;
};

// The order matters twice: buttons are placed left to right in it, and the default button is an
// index into it. A type not listed gets a lone OK, so the list is never empty.
std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// Owns its icon, so a copy would destroy the same icon twice; pass it by reference or pointer.
struct Box {
    MessageBoxRecord record;
    std::vector<BoxButton> buttons;
    std::size_t defaultButton = 0;
    HICON icon = nullptr;
    POINT iconAt{};
    RECT textRect{};
    // Where this box's history entry sits, and the history generation that index belongs to.
    std::size_t historyIndex = 0;
    unsigned historyGeneration = 0;

    ~Box() {
        if (icon) DestroyIcon(icon);
    }
    bool HasButton(int id) const {
        return std::any_of(buttons.begin(), buttons.end(), [id](const BoxButton& b) { return b.id == id; });
    }
};

// Pointers into the stack frames of running MessageBoxA calls, so each must be removed before its
// call returns.
std::vector<Box*>& OpenBoxes() {
    static std::vector<Box*> boxes;
    return boxes;
}

std::vector<MessageBoxRecord>& History() {
    static std::vector<MessageBoxRecord> history;
    return history;
}
// Bumped by each clear, so a box open across a clear leaves the new history alone.
unsigned g_historyGeneration = 0;

// Finds the box's history entry by index, as growth of the vector may move entries. Null if the
// history was cleared since: index 2 would otherwise name some later box. Use the pointer before
// anything else is logged.
MessageBoxRecord* Logged(const Box& box) {
    if (box.historyGeneration != g_historyGeneration || box.historyIndex >= History().size()) return nullptr;
    return &History()[box.historyIndex];
}

// Measuring and painting both take the font from here; with different fonts the text would not fit
// the rectangle computed for it.
HFONT DialogFont(HWND dialog) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// DT_CALCRECT makes DrawText grow or shrink the rectangle to the text without drawing. With
// DT_WORDBREAK maxWidth is where lines wrap; a single line may come out wider.
SIZE Measure(HFONT font, const std::string& text, int maxWidth, UINT format) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rc{0, 0, maxWidth, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, format | DT_CALCRECT);
    // The font must leave the context here, since the caller may delete it straight afterwards.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// Every measure is in pixels of the box's client area.
void LayOut(HWND dialog, Box& box) {
    HFONT font = DialogFont(dialog);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int iconSize = GetSystemMetrics(SM_CXICON);
    BoxIcon kind = BoxIconFromStyle(box.record.style);
    box.icon = CreateBoxIcon(kind, iconSize);
    bool hasIcon = box.icon != nullptr;

    // Long lines wrap at half the screen's width.
    int maxTextWidth = std::max(200, screenWidth / 2);
    SIZE text = box.record.text.empty() ? SIZE{0, 0} : Measure(font, box.record.text, maxTextWidth, kTextFormat);
    // With a 32-pixel icon the text starts at 11 + 32 + 12 = 55, without one at 11.
    int textLeft = kMargin + (hasIcon ? iconSize + kIconGap : 0);
    int textTop = kMargin;
    // Text shorter than the icon is centred beside it: a 13-pixel line next to a 32-pixel icon
    // starts at 11 + 19 / 2 = 20. Taller text starts level with the icon's top.
    if (hasIcon && text.cy < iconSize) textTop += (iconSize - text.cy) / 2;
    box.iconAt = {kMargin, kMargin};
    box.textRect = {textLeft, textTop, textLeft + text.cx, textTop + text.cy};

    int contentBottom = std::max<int>(box.textRect.bottom, hasIcon ? kMargin + iconSize : 0);
    // One gap fewer than buttons: two buttons take 2 * 81 - 6 = 156 pixels.
    int buttonsWidth = static_cast<int>(box.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    HFONT captionFont = CreateFontA(kCaptionFontHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kCaptionFace);
    int captionWidth = Measure(captionFont, box.record.caption, screenWidth, DT_SINGLELINE | DT_NOPREFIX).cx;
    DeleteObject(captionFont);
    // The widest of text, button row and title decides, so a long caption widens a box with a
    // short message.
    int width = std::max({static_cast<int>(box.textRect.right) + kMargin, buttonsWidth + 2 * kMargin,
                          captionWidth + kCaptionButtonsRoom});
    int buttonsTop = contentBottom + kButtonsTop;
    int height = buttonsTop + kButtonHeight + kMargin;

    // Centres the row between the margins: at width 300 two buttons start at 11 + (300 - 22 - 156)
    // / 2 = 72, which leaves 72 on the right too.
    int x = kMargin + (width - 2 * kMargin - buttonsWidth) / 2;
    for (const BoxButton& button : box.buttons) {
        MoveWindow(GetDlgItem(dialog, button.id), x, buttonsTop, kButtonWidth, kButtonHeight, FALSE);
        x += kButtonWidth + kButtonGap;
    }

    // Centred on the owner if that can be seen, otherwise on the screen; a hidden or minimised
    // owner has no useful place to offer.
    RECT around{0, 0, screenWidth, screenHeight};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    // Keeps the box on the screen. The inner max holds the upper bound at 0 for a box wider than
    // the screen, as clamp needs low <= high; the box then starts at the left edge.
    int left = std::clamp<int>((around.left + around.right - width) / 2, 0, std::max(0, screenWidth - width));
    int top = std::clamp<int>((around.top + around.bottom - height) / 2, 0, std::max(0, screenHeight - height));
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND dialog, const Box& box) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    if (box.icon) DrawIcon(dc, box.iconAt.x, box.iconAt.y, box.icon);
    HGDIOBJ previous = SelectObject(dc, DialogFont(dialog));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // DrawText may change the rectangle it is given, and the box is const, so it gets a copy.
    RECT rc = box.textRect;
    DrawTextA(dc, box.record.text.c_str(), static_cast<int>(box.record.text.size()), &rc, kTextFormat);
    SelectObject(dc, previous);
    EndPaint(dialog, &ps);
}

INT_PTR BoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, hence the checks in the other cases.
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        box = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        box->record.window = dialog;
        // The log holds its own copy of the record, made before the window existed, so both need
        // the handle.
        if (MessageBoxRecord* logged = Logged(*box)) logged->window = dialog;
        OpenBoxes().push_back(box);
        LayOut(dialog, *box);
        // These two types have no Cancel button, so closing the box would give no valid answer.
        if ((box->record.style & MB_TYPEMASK) == MB_YESNO || (box->record.style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE)
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        int defaultId = box->buttons[box->defaultButton].id;
        SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        SetFocus(GetDlgItem(dialog, defaultId));
        if (box->record.style & MB_ICONMASK) MessageBeep(box->record.style & MB_ICONMASK);
        return FALSE;  // focus is set
    }
    case WM_PAINT:
        if (!box) return FALSE;
        Paint(dialog, *box);
        return TRUE;
    case WM_COMMAND: {
        if (!box) return FALSE;
        int id = LOWORD(wParam);
        // Only ids of buttons in this box end it. Esc arrives as IDCANCEL, so it closes a
        // Yes/No/Cancel box but does nothing in a Yes/No one.
        if (box->HasButton(id)) {
            EndDialog(dialog, id);
        } else if (id == IDCANCEL && (box->record.style & MB_TYPEMASK) == MB_OK) {
            // Esc or the close box on a lone OK button answers OK, as on Windows.
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

DialogTemplate TemplateFor(const Box& box) {
    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // Above its owner by ownership; above every other program only when asked.
    tmpl.exStyle = WS_EX_DLGMODALFRAME | ((box.record.style & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    tmpl.caption = box.record.caption;
    tmpl.fontFace = "MS Sans Serif";
    tmpl.pointSize = 8;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        DialogItemTemplate item;
        item.className = "Button";
        item.text = box.buttons[i].text;
        item.id = static_cast<WORD>(box.buttons[i].id);
        // WS_GROUP on the first button alone puts them all in one group, so the arrow keys move
        // among them.
        item.style = WS_TABSTOP | (i == box.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
        // Placeholder size in dialog units; LayOut moves and sizes the buttons in pixels before
        // the box is shown.
        item.cx = 50;
        item.cy = 14;
        tmpl.items.push_back(item);
    }
    return tmpl;
}

}  // namespace

std::vector<MessageBoxRecord> OpenMessageBoxes() {
    std::vector<MessageBoxRecord> out;
    for (const Box* box : OpenBoxes()) out.push_back(box->record);
    return out;
}

std::vector<MessageBoxRecord> MessageBoxHistory() { return History(); }
// Boxes still open keep their old index; the new generation makes Logged refuse it.
void ClearMessageBoxHistory() {
    History().clear();
    ++g_historyGeneration;
}

}  // namespace user

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace user;
    // A stale owner handle is dropped and the box is shown without an owner.
    if (owner && !IsWindow(owner)) owner = nullptr;
    Box box;
    box.record.owner = owner;
    box.record.text = text ? text : "";
    box.record.caption = caption ? caption : "Error";
    box.record.style = type;
    box.buttons = ButtonsFor(type);
    std::size_t wanted = (type & MB_DEFBUTTON3) ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the last button falls back to the last: MB_DEFBUTTON3 on Yes/No gives
    // min(2, 1) = 1, No.
    box.defaultButton = std::min(wanted, box.buttons.size() - 1);
    // Must be read before the push below, while the size is still the index the new entry will
    // get.
    box.historyIndex = History().size();
    box.historyGeneration = g_historyGeneration;
    History().push_back(box.record);

    DialogTemplate tmpl = TemplateFor(box);
    // Returns only once the box is closed, so the address of the local Box stays valid for the
    // dialog's whole life. Other boxes may open and close meanwhile.
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    auto& open = OpenBoxes();
    // Removed by address; this does nothing if the dialog failed before WM_INITDIALOG added it.
    open.erase(std::remove(open.begin(), open.end(), &box), open.end());
    // A failed dialog returns 0 or -1, and both become 0, which is no button's id.
    int answer = result > 0 ? static_cast<int>(result) : 0;
    // Looked up afresh, as the history may have grown or been cleared while the box was open.
    if (MessageBoxRecord* logged = Logged(box)) {
        logged->window = nullptr;
        logged->result = answer;
    }
    return answer;
}
