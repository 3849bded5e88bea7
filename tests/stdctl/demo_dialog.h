// A dialog holding one of every standard control, in the styles the
// program's own dialogs use them: shown by the controls_demo program for
// the screenshot in docs/, and opened headless by the layout test.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/dialog/dialog_template.h"

namespace stdctl_demo {

enum : WORD {
    kOk = 1,
    kCancel = 2,
    kRadioFirst = 100,
    kRadioSecond,
    kCheck,
    kOwnerDrawn,
    kDisabled,
    kAddressLabel,
    kAddress,
    kSpin,
    kFirmwareLabel,
    kFirmware,
    kName,
    kPicture,
    kRightText,
    kTableList,
    kPortCombo,
    kModules,
    kTabs,
    kButtonsGroup,
    kTextGroup,
    kPage,
    kPictureBitmap = 900,
};

user::DialogTemplate DemoTemplate();
// Registers the picture the bitmap static shows.
void RegisterDemoPicture();
// The dialog procedure: fills the lists, tabs and fields, draws the
// owner-drawn button.
INT_PTR DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace stdctl_demo
