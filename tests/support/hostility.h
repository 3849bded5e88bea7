// How a hostile instrument misbehaves (hostile_instrument.h on Linux,
// remote_instrument.h for the Windows build).
#pragma once

namespace testsupport {

enum class Hostility {
    None,
    Duplicate,   // every reply again, delayUs after the first
    StaleByOne,  // every request answered with the reply to the one before (the first gets none)
    Busy,        // requests whose first register is reg get exception 6, slave device busy
    IgnoreWrites,  // writes to reg are acknowledged and not kept, as by a card that refuses the value
};

struct HostileMode {
    Hostility kind = Hostility::None;
    int delayUs = 0;
    int reg = -1;
};

}  // namespace testsupport
