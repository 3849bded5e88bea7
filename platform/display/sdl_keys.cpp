/*
 * Translates keys between SDL and Windows in both directions. Runs of consecutive codes (letters,
 * digits, function keys) are shifted by arithmetic, and what the ranges do not catch is looked up
 * in one table shared by both functions. The table is scanned from the top and the first match
 * wins.
 */
#include "platform/display/sdl_keys.h"

#include <utility>

#include "platform/user/input.h"

namespace display::sdl {
namespace {

// Where two SDL keys share a virtual key, the first listed is the one Keycode returns: VK_RETURN
// gives SDLK_RETURN, not the keypad's Enter, and VK_SHIFT gives the left Shift. Keep that order
// when adding rows.
constexpr std::pair<SDL_Keycode, UINT> kTable[] = {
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

}  // namespace

UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    // SDL numbers the keypad 1 to 9 and then 0, so 0 sits in the table. SDLK_KP_5 is 4 past
    // SDLK_KP_1 and gives VK_NUMPAD0 + 5.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(key - SDLK_KP_1);
    for (const auto& [sdlKey, vk] : kTable)
        if (sdlKey == key) return vk;
    return 0;
}

SDL_Keycode Keycode(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Keycode>(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return static_cast<SDL_Keycode>(SDLK_0 + (vk - '0'));
    if (vk >= VK_F1 && vk <= VK_F12) return static_cast<SDL_Keycode>(SDLK_F1 + (vk - VK_F1));
    for (const auto& [sdlKey, virtualKey] : kTable)
        if (virtualKey == vk) return sdlKey;
    return SDLK_UNKNOWN;
}

}  // namespace display::sdl
