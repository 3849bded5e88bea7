// The program's own resources: the ids the dialogs load them by (made from
// resources/resource_list.cmake), and the one call that puts them into the
// platform's resource registry.
#pragma once

#include "resources/program_resource_ids.h"

// Called once at start, before the first window loads an icon; the resources
// live in static libraries, where self-registering initialisers would be
// dropped by the linker. A second call registers the same data again.
void RegisterProgramResources();
