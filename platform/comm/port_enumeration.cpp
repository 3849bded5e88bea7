// The ports of this machine, from the environment, /dev and sysfs.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/comm/port_info.h"
#include "platform/comm/port_path.h"

extern char** environ;

namespace portinfo {
namespace {

namespace fs = std::filesystem;

constexpr int ALWAYS_LOOKED_AT = 6;
constexpr char kVariablePrefix[] = "FIELDBUS_COM";

// The n of every FIELDBUS_COMn=... that names something.
std::set<int> NumbersInEnvironment() {
    std::set<int> numbers;
    const std::size_t prefix = std::strlen(kVariablePrefix);
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const char* text = *entry;
        if (std::strncmp(text, kVariablePrefix, prefix) != 0) continue;
        const char* digits = text + prefix;
        const char* equals = std::strchr(digits, '=');
        if (equals == nullptr || equals == digits || equals[1] == '\0' || *digits == '0') continue;
        long number = 0;
        bool ok = equals - digits <= 5;
        for (const char* p = digits; ok && p < equals; ++p) {
            ok = *p >= '0' && *p <= '9';
            number = number * 10 + (*p - '0');
        }
        if (ok && number <= 0xFFFF) numbers.insert(static_cast<int>(number));
    }
    return numbers;
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The by-id link that leads to the device, by its name there.
std::string ByIdName(const fs::path& device) {
    std::error_code error;
    for (const fs::directory_entry& link : fs::directory_iterator("/dev/serial/by-id", error)) {
        std::error_code ignored;
        if (fs::canonical(link.path(), ignored) == device) return link.path().filename().string();
    }
    return {};
}

}  // namespace

std::vector<PresentPort> PresentPorts(PortDetail detail) {
    std::set<int> numbers = NumbersInEnvironment();
    for (int n = 1; n <= ALWAYS_LOOKED_AT; ++n) numbers.insert(n);
    std::vector<PresentPort> ports;
    for (int n : numbers) {
        const std::string path = comm::ResolvePortName(("COM" + std::to_string(n)).c_str());
        struct stat info {};
        if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) continue;
        std::error_code error;
        const fs::path device = fs::canonical(path, error);
        if (error) continue;
        const fs::path sysfs = fs::path("/sys/class/tty") / device.filename();
        // The kernel makes ttyS nodes whether or not a UART is there; it
        // says which by the port's type, 0 for none.
        if (FirstLine(sysfs / "type") == "0") continue;
        PresentPort port;
        port.nPort = n;
        port.strDevice = path;
        if (detail == PortDetail::WhatEachIs) {
            port.strById = ByIdName(device);
            port.strDriver = fs::read_symlink(sysfs / "device" / "driver", error).filename().string();
            if (port.strDriver.empty() && device.parent_path() == "/dev/pts") port.strDriver = "pty";
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

}  // namespace portinfo
