// Rectangle and point helpers. Windows keeps them with the window
// system, but they are pure geometry and the painter needs them itself.
// Rectangles are half-open: right and bottom lie just outside.
#pragma once

#include "platform/base/wintypes.h"

BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rc);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL InflateRect(LPRECT rc, int dx, int dy);
BOOL OffsetRect(LPRECT rc, int dx, int dy);
// Empty result (and FALSE) when the two do not overlap.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
// An empty operand does not widen the result.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL IsRectEmpty(const RECT* rc);
BOOL EqualRect(const RECT* a, const RECT* b);
