// On Windows the serial calls are kernel32's own.
#pragma once

#include "platform/win32/windows_api.h"
