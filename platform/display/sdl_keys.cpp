#include "platform/display/sdl_keys.h"

#include <array>
#include <utility>

#include "platform/user/input.h"

namespace display::sdl {

UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
    static constexpr std::pair<SDL_Keycode, UINT> kTable[] = {
        {SDLK_BACKSPACE, VK_BACK},   {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},  {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
        {SDLK_PAGEUP, VK_PRIOR},     {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},
        {SDLK_HOME, VK_HOME},        {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},      {SDLK_DOWN, VK_DOWN},       {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},    {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},    {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},        {SDLK_PAUSE, VK_PAUSE},     {SDLK_CAPSLOCK, VK_CAPITAL},
        {SDLK_KP_0, VK_NUMPAD0},     {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
        {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL}, {SDLK_APPLICATION, VK_APPS},
        {SDLK_LGUI, VK_LWIN},        {SDLK_RGUI, VK_RWIN},       {SDLK_HELP, VK_HELP},
        {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    };
    for (const auto& [sdlKey, vk] : kTable)
        if (sdlKey == key) return vk;
    return 0;
}

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F (0 where the byte is unused).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ByteFor(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string ToWindows1252(const char* utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (p && *p) {
        char32_t code;
        int extra;
        if (*p < 0x80) { code = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { code = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { code = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { code = *p & 0x07; extra = 3; }
        else { out += '?'; ++p; continue; }
        ++p;
        bool broken = false;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) { broken = true; break; }
            code = (code << 6) | (*p & 0x3F);
        }
        out += broken ? '?' : ByteFor(code);
    }
    return out;
}

}  // namespace display::sdl
