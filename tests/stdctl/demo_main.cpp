// Shows the standard controls' demo dialog on the desktop.
#include "platform/display/display.h"
#include "platform/user/user.h"
#include "tests/stdctl/demo_dialog.h"

int main() {
    auto display = display::OpenDefault();
    stdctl_demo::RegisterDemoPicture();
    user::DialogTemplate tmpl = stdctl_demo::DemoTemplate();
    INT_PTR result = DialogBoxIndirectParamA(nullptr, &tmpl, nullptr, stdctl_demo::DemoProc, 0);
    return result < 0 ? 1 : 0;
}
