// The framework the program's classes derive from: windows, dialogs and
// data exchange, the application object, DCs and GDI objects, menus,
// control wrappers, files and archives, the wait cursor.
#pragma once

#include "platform/afx/carchive.h"
#include "platform/afx/cdc.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/cfile.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/cmirrorfile.h"
#include "platform/afx/cobject.h"
#include "platform/afx/control_wrappers.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/cwnd.h"
#include "platform/afx/ddx.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/message_map.h"
#include "platform/afx/resource_lookup.h"
#include "platform/base/arrays.h"
#include "platform/base/cstring.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
