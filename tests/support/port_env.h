// Points FIELDBUS_COMn at a path for the life of the object, then restores
// whatever was there before.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class ScopedPortPath {
public:
    ScopedPortPath(int port, const std::string& path) : name_("FIELDBUS_COM" + std::to_string(port)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        setenv(name_.c_str(), path.c_str(), 1);
    }
    ~ScopedPortPath() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedPortPath(const ScopedPortPath&) = delete;
    ScopedPortPath& operator=(const ScopedPortPath&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace testsupport
