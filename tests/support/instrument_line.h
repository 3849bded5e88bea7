// A simulated, possibly hostile, instrument behind COMn for the tests that
// run on both systems: in this process on Linux, in instrument_service for
// the Windows build under Wine. The same calls either way:
//
//   testsupport::HostileInstrument line(1, {.kind = FIELDBUS_DEVICENET, .node = 12});
//   line.SetMode({testsupport::Hostility::StaleByOne});
//   line.instrument().SetParameter(sim::kRegNodeAddress, 7);
//   EXPECT_EQ(line.WrittenRegisters(), ...);
#pragma once

#ifdef _WIN32
#include "tests/support/remote_instrument.h"
#else
#include "tests/support/hostile_instrument.h"
#endif

namespace testsupport {

// What line.instrument() gives on this system.
#ifdef _WIN32
using InstrumentModel = RemoteInstrument;
#else
using InstrumentModel = sim::Instrument;
#endif

}  // namespace testsupport
