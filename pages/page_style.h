// Colours and sizes every page shares.
#pragma once

#include "platform/base/wintypes.h"

// Title banners: red fading to dark grey, white title.
constexpr COLORREF PAGE_BANNER_START = RGB(255, 0, 0);
constexpr COLORREF PAGE_BANNER_END = RGB(50, 50, 50);
constexpr COLORREF PAGE_BANNER_TITLE = RGB(255, 255, 255);

// Firmware fields: yellow on black.
constexpr COLORREF FIRMWARE_TEXT_COLOR = RGB(250, 250, 0);
constexpr COLORREF FIRMWARE_BACK_COLOR = RGB(0, 0, 0);
