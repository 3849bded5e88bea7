// What the behaviour table needs of the system it runs on: a display to make
// windows on (the stand-in's headless one, or the real desktop), and the
// system's name as the list of known differences spells it.
#pragma once

namespace conformance {

// "stand-in" or "win32".
const char* SystemName();
// Readies windows and the common controls; called once before any case.
void StartWindowSystem();

}  // namespace conformance
