#include "platform/comm/open_failure.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace comm {
namespace {

// /proc/locks names a locked file as "MAJOR:MINOR:INODE" of the file system
// it lives on, major and minor in hex.
pid_t LockHolder(const struct stat& device) {
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) return 0;
    pid_t holder = 0;
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line
        // has "->" where the kind stands, and is not the holder.
        char kind[16] = {};
        long pid = 0;
        unsigned majorNumber = 0, minorNumber = 0;
        unsigned long inode = 0;
        // Skipped fields do not count, so a full match gives 5: for the line above, FLOCK, 1234,
        // 8, 1 and 5678. In a waiter's line the extra "->" shifts the fields, the number is looked
        // for in a word, and the line is passed over.
        if (std::sscanf(line, "%*s %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &majorNumber, &minorNumber, &inode) != 5)
            continue;
        if (std::strcmp(kind, "FLOCK") != 0) continue;
        // A lock belongs to the device node as a file, hence st_dev and st_ino here, not the
        // st_rdev that DescriptorHolder compares.
        if (majorNumber == major(device.st_dev) && minorNumber == minor(device.st_dev) && inode == device.st_ino &&
            pid != getpid())
            holder = static_cast<pid_t>(pid);
    }
    std::fclose(locks);
    return holder;
}

pid_t DescriptorHolder(const struct stat& device) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    pid_t found = 0;
    const pid_t self = getpid();
    while (found == 0) {
        dirent* entry = readdir(proc);
        if (entry == nullptr) break;
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        // Only the numeric entries of /proc are processes; a name like "self" stops strtol at its
        // first letter.
        if (*end != '\0' || pid <= 0 || pid == self) continue;
        std::string fdDir = std::string("/proc/") + entry->d_name + "/fd";
        DIR* fds = opendir(fdDir.c_str());
        // The process has ended or belongs to another user; the search goes on with the next one.
        if (fds == nullptr) continue;
        while (dirent* fd = readdir(fds)) {
            struct stat target {};
            // stat follows the descriptor's link to the open file. A descriptor closed in the
            // meantime fails here and is skipped.
            if (fd->d_name[0] == '.' || stat((fdDir + "/" + fd->d_name).c_str(), &target) != 0) continue;
            // Comparing device numbers also finds a holder that opened the same device through a
            // different node or link.
            if (S_ISCHR(target.st_mode) && target.st_rdev == device.st_rdev) {
                found = static_cast<pid_t>(pid);
                break;
            }
        }
        closedir(fds);
    }
    closedir(proc);
    return found;
}

}  // namespace

pid_t PortHolder(const std::string& path) {
    struct stat device {};
    if (stat(path.c_str(), &device) != 0 || !S_ISCHR(device.st_mode)) return 0;
    if (pid_t holder = LockHolder(device)) return holder;
    return DescriptorHolder(device);
}

std::string InUseReason(const std::string& path) {
    pid_t holder = PortHolder(path);
    if (holder == 0) return "in use by another program";
    return "in use by process " + std::to_string(holder);
}

std::string OpenFailureReason(const std::string& path, int error) {
    struct stat node {};
    const bool exists = stat(path.c_str(), &node) == 0;
    switch (error) {
        case ENXIO:
            // What opening a Unix socket gives; the name is there, but it is no device.
            if (exists && S_ISSOCK(node.st_mode)) return "a socket, not a serial device";
            return "no such device";
        case ENOENT:
        case ENODEV: return "no such device";
        case EACCES:
        case EPERM: return "permission denied: add yourself to the dialout group";
        case EBUSY: return InUseReason(path);
        default: return std::strerror(error);
    }
}

}  // namespace comm
