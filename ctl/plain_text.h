// A report of fieldbus-ctl as aligned text for a person.
#pragma once

#include <string>

#include "ctl/commands.h"

namespace ctl {

// Everything but the error, which goes to standard error on its own.
std::string PlainText(const Report& report);

// A field as a person calls it: "node address" for "address".
std::string FieldLabel(const std::string& field);

}  // namespace ctl
