// The stand-in's own driver beneath the seam, for the few checks only the
// stand-in can make (the composed pixels of its headless display).
#pragma once

#include "platform/display/driver.h"
#include "tests/support/ui_driver.h"

namespace testui {

display::Driver& NativeDriver(Driver& driver);

}  // namespace testui
