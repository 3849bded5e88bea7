// The window system, as the program sees it.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/user/control_codes.h"
#include "platform/user/dialog_api.h"
#include "platform/user/input.h"
#include "platform/user/message_api.h"
#include "platform/user/messages.h"
#include "platform/user/paint_api.h"
#include "platform/user/popup_api.h"
#include "platform/user/styles.h"
#include "platform/user/system_api.h"
#include "platform/user/types.h"
#include "platform/user/window_api.h"
