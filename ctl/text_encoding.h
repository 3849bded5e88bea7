// Text from the instrument into the UTF-8 that JSON and terminals expect.
#pragma once

#include <string>
#include <string_view>

namespace ctl {

// The instrument's texts are in the classic program's code page, Latin-1:
// every byte is a character, so nothing is lost ("PB\xE9" is "PBé").
std::string Latin1ToUtf8(std::string_view text);

}  // namespace ctl
