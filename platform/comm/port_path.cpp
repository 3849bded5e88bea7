#include "platform/comm/port_path.h"

#include <cstdlib>
#include <cstring>

namespace comm {

std::string ResolvePortName(const char* name) {
    // The device namespace, as Windows programs must name COM10 and up.
    if (name != nullptr && std::strncmp(name, "\\\\.\\", 4) == 0) name += 4;
    if (name == nullptr || std::strncmp(name, "COM", 3) != 0) return {};
    const char* digits = name + 3;
    if (*digits < '1' || *digits > '9') return {};
    unsigned long number = 0;
    for (const char* p = digits; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return {};
        number = number * 10 + static_cast<unsigned long>(*p - '0');
        if (number > 0xFFFFFF) return {};
    }
    std::string variable = std::string("FIELDBUS_") + name;
    if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0') return path;
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace comm
