// Windows' start: the common controls the templates use (tab, up-down,
// tooltip); the system itself is there already.
#include "platform/afx/host.h"

namespace afx::host {

std::unique_ptr<RunningSystem> StartSystem() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    return std::make_unique<RunningSystem>();
}

}  // namespace afx::host
