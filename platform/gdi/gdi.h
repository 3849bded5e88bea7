// Everything the program draws with.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rect_ops.h"
#include "platform/gdi/text.h"
