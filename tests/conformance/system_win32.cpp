#include <windows.h>
#include <commctrl.h>

#include "tests/conformance/system.h"

namespace conformance {

const char* SystemName() { return "win32"; }

void StartWindowSystem() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

}  // namespace conformance
