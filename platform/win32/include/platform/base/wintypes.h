// On Windows the system's headers declare the basic types, handles and macros.
#pragma once

#include "platform/win32/windows_api.h"
