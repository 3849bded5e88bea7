// The stand-in's terminals are already given back by the serial calls
// themselves (see port_restore.h): nothing to add to them here.
#include "platform/comm/port_restore.h"

namespace portrestore {

void KeepAsFound(HANDLE) {}

void GiveBack(HANDLE) {}

}  // namespace portrestore
