// Saving a small file so that the old contents survive any failure: the
// new contents go to a temporary file beside it, which is synced and then
// renamed over the old one. A full disk, a crash or a refused write leaves
// the old file whole.
#pragma once

#include <functional>

#include "platform/afx/afx.h"

// write fills a storing archive (buffer 4096 bytes). FALSE, with the file
// at fileName untouched and no temporary left behind, when anything fails
// or the file there may not be written.
BOOL SaveAtomically(LPCSTR fileName, const std::function<void(CArchive&)>& write);
