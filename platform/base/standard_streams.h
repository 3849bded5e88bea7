// The three standard streams kept in their places. A stream that was closed
// when the program started is held by a descriptor that refuses writes, so
// the next file the program opens (a trace, a port) cannot take its number
// and receive what was meant for the stream; writing to the stream then
// fails, as it should. One body per system.
#pragma once

namespace stdstreams {

void HoldClosedStreams();

}  // namespace stdstreams
