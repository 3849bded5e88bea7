// The text-fit check both systems run (tests/app/text_fit_test.cpp on the
// stand-in, tests/wine/text_fit_test.cpp under Wine): every text of a
// window measured with its control's font and format against the room the
// control leaves it, through the system's own DrawText.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"

namespace textfit {

// Room the classic look leaves around a caption.
constexpr int kPushButtonFrame = 4;  // edge, focus rectangle and a pixel, each side
constexpr int kMarkRoom = 13 + 4;    // the radio mark or check box and its gap
constexpr int kGroupInset = 8;       // the title's distance from either end of the frame
constexpr int kEditMargin = 1;       // between an edit's border and its text, each side

inline std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

inline SIZE ClientSize(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// The box DrawText gives the text in that font and format, wrapping within width.
inline SIZE Measure(HFONT font, const std::string& text, UINT format, int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT rc{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), -1, &rc, format | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

inline HFONT FontOf(HWND hwnd) { return reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)); }

struct Check {
    std::vector<std::string> cut;

    void Fits(HWND hwnd, const std::string& what, SIZE need, SIZE room) {
        if (need.cx <= room.cx && need.cy <= room.cy) return;
        cut.push_back("control " + std::to_string(GetDlgCtrlID(hwnd)) + " " + what + ": needs " +
                      std::to_string(need.cx) + " x " + std::to_string(need.cy) + ", has " + std::to_string(room.cx) +
                      " x " + std::to_string(room.cy));
    }

    void Button(HWND hwnd) {
        std::string text = TextOf(hwnd);
        if (text.empty()) return;
        HFONT font = FontOf(hwnd);
        SIZE room = ClientSize(hwnd);
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX:
            room.cx -= 2 * kGroupInset;
            Fits(hwnd, "title \"" + text + "\"", Measure(font, text, DT_SINGLELINE, room.cx), room);
            return;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: {
            room.cx -= kMarkRoom;
            UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
            Fits(hwnd, "caption \"" + text + "\"", Measure(font, text, format, room.cx), room);
            return;
        }
        default:
            // Push buttons, and the image buttons, whose caption is one line below the picture.
            room.cx -= 2 * kPushButtonFrame;
            Fits(hwnd, "caption \"" + text + "\"", Measure(font, text, DT_SINGLELINE, room.cx), room);
        }
    }

    void Static(HWND hwnd, HFONT font) {
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        DWORD type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return;
        std::string text = TextOf(hwnd);
        // A line break at the end starts no line that shows anything.
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.empty()) return;
        SIZE room = ClientSize(hwnd);
        UINT format = (type == SS_LEFTNOWORDWRAP ? 0 : DT_WORDBREAK) | DT_EXPANDTABS;
        Fits(hwnd, "label \"" + text + "\"", Measure(font, text, format, room.cx), room);
    }

    // Every entry as the closed list shows it when chosen.
    void Combo(HWND hwnd) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(SendMessageA(hwnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
        SIZE room{info.rcItem.right - info.rcItem.left, info.rcItem.bottom - info.rcItem.top};
        auto count = static_cast<int>(SendMessageA(hwnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[256] = {};
            SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            Fits(hwnd, std::string("entry \"") + entry + "\"", Measure(FontOf(hwnd), entry, DT_SINGLELINE, room.cx),
                 room);
        }
    }

    // Multi-line edits show each line as it stands, without wrapping.
    void Edit(HWND hwnd) {
        std::string text = TextOf(hwnd);
        if (text.empty()) return;
        SIZE room = ClientSize(hwnd);
        room.cx -= 2 * kEditMargin;
        Fits(hwnd, "text \"" + text + "\"", Measure(FontOf(hwnd), text, 0, room.cx), room);
    }

    void Window(HWND root, HWND versionList, HFONT versionFont) {
        std::vector<HWND> children;
        EnumChildWindows(
            root,
            [](HWND child, LPARAM all) {
                reinterpret_cast<std::vector<HWND>*>(all)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&children));
        for (HWND child : children) {
            std::string kind = ClassOf(child);
            if (kind == WC_BUTTONA) Button(child);
            if (kind == WC_STATICA) Static(child, child == versionList ? versionFont : FontOf(child));
            if (kind == WC_COMBOBOXA) Combo(child);
            if (kind == WC_EDITA && ClassOf(GetParent(child)) != WC_COMBOBOXA) Edit(child);
        }
    }
};

// The version list's font, as the main dialog sets it: Tahoma 10 points,
// bold, at the screen's DPI.
inline HFONT VersionListFont() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return CreateFontA(-MulDiv(10, dpi, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
}

// Every text under root that does not fit; the version list is drawn in
// its own font.
inline std::vector<std::string> CutTexts(HWND root, HWND versionList) {
    HFONT versionFont = VersionListFont();
    Check check;
    check.Window(root, versionList, versionFont);
    DeleteObject(versionFont);
    return check.cut;
}

// A tab in the version list must show as a gap a reader sees: at least a space.
inline void ExpectTabsShowAsGaps(const std::string& versions) {
    HFONT font = VersionListFont();
    SIZE space = Measure(font, " ", DT_SINGLELINE, 1000);
    std::size_t start = 0;
    while (start < versions.size()) {
        std::size_t end = versions.find('\n', start);
        std::string line = versions.substr(start, end - start);
        if (std::size_t tab = line.find('\t'); tab != std::string::npos) {
            std::string before = line.substr(0, tab);
            int gap = Measure(font, before + "\t", DT_SINGLELINE | DT_EXPANDTABS, 1000).cx -
                      Measure(font, before, DT_SINGLELINE, 1000).cx;
            EXPECT_GE(gap, space.cx) << "after \"" << before << "\"";
        }
        start = end == std::string::npos ? versions.size() : end + 1;
    }
    DeleteObject(font);
}

}  // namespace textfit
