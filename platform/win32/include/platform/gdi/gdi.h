// On Windows the system declares these itself.
#pragma once

#include "platform/win32/windows_api.h"
