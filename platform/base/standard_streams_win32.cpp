#include "platform/base/standard_streams.h"

namespace stdstreams {

// A handle the system gives a port or a file never takes a standard
// stream's place on Windows: nothing to hold.
void HoldClosedStreams() {}

}  // namespace stdstreams
