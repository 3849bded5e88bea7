// The desktop's text (UTF-8) in the program's 8-bit characters.
#pragma once

#include <string>

namespace display {

// UTF-8 text as Windows-1252 bytes, '?' for each character it cannot hold
// and for each broken sequence.
std::string ToWindows1252(const char* utf8);

}  // namespace display
