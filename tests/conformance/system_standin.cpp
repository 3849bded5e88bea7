#include <memory>

#include "platform/display/headless.h"
#include "tests/conformance/system.h"

namespace conformance {

const char* SystemName() { return "stand-in"; }

void StartWindowSystem() {
    static std::unique_ptr<display::HeadlessDisplay> display;
    if (display) return;
    // The stand-in's controls are there from the start.
    display = std::make_unique<display::HeadlessDisplay>();
}

}  // namespace conformance
