// The stand-in's start: the display, which prints its own line and exits
// when none can be opened.
#include "platform/afx/host.h"
#include "platform/display/display.h"

namespace afx::host {
namespace {

struct DisplaySession : RunningSystem {
    std::unique_ptr<user::DisplayPort> display = display::OpenDefault();
};

}  // namespace

std::unique_ptr<RunningSystem> StartSystem() { return std::make_unique<DisplaySession>(); }

}  // namespace afx::host
