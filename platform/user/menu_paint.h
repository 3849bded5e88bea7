// How a popup menu looks: item layout and drawing in the classic style.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

namespace user::menus {

// The menu fonts, made once per tracking and released with it.
class MenuFonts {
public:
    MenuFonts();
    ~MenuFonts();
    MenuFonts(const MenuFonts&) = delete;
    MenuFonts& operator=(const MenuFonts&) = delete;
    HFONT Normal() const { return normal_; }
    HFONT Bold() const { return bold_; }

private:
    HFONT normal_;
    HFONT bold_;
};

struct MenuLayout {
    SIZE size{};               // the popup window's client size
    std::vector<RECT> items;   // one per item, client coordinates
};

MenuLayout LayOutMenu(HMENU menu, const MenuFonts& fonts);
void PaintMenu(HDC dc, HMENU menu, const MenuLayout& layout, int highlighted, const MenuFonts& fonts);

}  // namespace user::menus
