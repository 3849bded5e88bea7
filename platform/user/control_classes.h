// The standard control classes (platform/user/controls/) register with
// RegisterClassA from this function; the window system calls it once,
// before the first class lookup.
#pragma once

namespace user {
void RegisterStandardControls();
}
