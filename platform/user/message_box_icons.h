// The message box's four icons in the classic look, drawn from geometry so
// they stay crisp at any size and need no image files.
#pragma once

#include "platform/base/wintypes.h"

namespace user {

enum class BoxIcon { None, Error, Question, Warning, Information };

// The icon an MB_ICON* style asks for (the icon bits of a message box style).
BoxIcon BoxIconFromStyle(UINT style);

// A fresh icon of size × size pixels that the caller destroys; null for
// BoxIcon::None.
HICON CreateBoxIcon(BoxIcon icon, int size);

}  // namespace user
