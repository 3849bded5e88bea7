// fieldbus.dat holding arbitrary bytes, in one of the shapes a desktop
// leaves it (the first input byte picks the shape, the rest is the file):
// a plain file, one of mode 0600, a symbolic link into a subdirectory, a
// hard-linked file, a link to a name too long for a temporary file beside
// it (so the save falls back to writing in place), a dangling link, a FIFO
// and a directory. The main dialog's own LoadSettings and SaveSettings run
// on it. The port loaded must be the first four bytes, little-endian, or,
// for a shorter file or one that is not a regular file, the one the dialog
// had; the save must land where the shape says, keep links, hard links and
// mode, leave FIFOs and directories alone, leave no temporary file, and load
// back unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/app_resources.h"
#include "app/configurator_app.h"
#include "app/configurator_dlg.h"

namespace {

namespace fs = std::filesystem;

CConfiguratorApp g_app;

enum Shape { kPlain, kMode0600, kLink, kHardLink, kLongTarget, kDanglingLink, kFifo, kDirectory, kShapes };

// A name that leaves no room for a temporary name beside it.
const std::string kLongName = std::string(250, 'x');

class SettingsProbe : public CConfiguratorDlg {
public:
    int Load(int before) {
        m_nComPort = before;
        LoadSettings();
        return m_nComPort;
    }
    void Save(int port) {
        m_nComPort = port;
        SaveSettings();
    }
};

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Require(out.good());
}

struct stat StatOf(const fs::path& path) {
    struct stat info {};
    Require(lstat(path.c_str(), &info) == 0);
    return info;
}

// The file the shape's save lands in.
fs::path TargetOf(Shape shape) {
    switch (shape) {
        case kLink: return "store/real.dat";
        case kLongTarget: return kLongName;
        case kDanglingLink: return "store/new.dat";
        default: return kSettingsFileName;
    }
}

// Every name in the working directory and below, for the check that the
// save added nothing but its target.
std::set<std::string> Tree() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) names.insert(entry.path().lexically_normal());
    return names;
}

void Build(Shape shape, const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    fs::create_directory("store");
    switch (shape) {
        case kPlain: Put(kSettingsFileName, data, size); break;
        case kMode0600:
            Put(kSettingsFileName, data, size);
            Require(chmod(kSettingsFileName, 0600) == 0);
            break;
        case kLink:
        case kLongTarget:
        case kDanglingLink:
            if (shape != kDanglingLink) Put(TargetOf(shape), data, size);
            fs::create_symlink(TargetOf(shape), kSettingsFileName);
            break;
        case kHardLink:
            Put(kSettingsFileName, data, size);
            fs::create_hard_link(kSettingsFileName, "store/other.dat");
            break;
        case kFifo: Require(mkfifo(kSettingsFileName, 0600) == 0); break;
        case kDirectory: fs::create_directory(kSettingsFileName); break;
        case kShapes: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/fuzz-settings-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    RegisterConfiguratorResources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto shape = static_cast<Shape>(data[0] % kShapes);
    const std::uint8_t* contents = data + 1;
    const std::size_t length = size - 1;
    Build(shape, contents, length);
    const bool holdsFile = shape != kFifo && shape != kDirectory && shape != kDanglingLink;
    struct stat before {};
    if (holdsFile) before = StatOf(TargetOf(shape));

    constexpr int kBefore = 1;
    SettingsProbe dlg;
    const int port = dlg.Load(kBefore);
    std::int32_t expected = kBefore;
    if (holdsFile && length >= 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(contents[0]) |
                                   static_cast<std::uint32_t>(contents[1]) << 8 |
                                   static_cast<std::uint32_t>(contents[2]) << 16 |
                                   static_cast<std::uint32_t>(contents[3]) << 24;
        std::memcpy(&expected, &bits, 4);
    }
    Require(port == expected);

    const std::set<std::string> treeBefore = Tree();
    dlg.Save(port);
    std::set<std::string> treeAfter = Tree();
    if (shape == kDanglingLink) treeAfter.erase(TargetOf(shape).lexically_normal());
    Require(treeAfter == treeBefore);

    if (shape == kFifo) {
        Require(S_ISFIFO(StatOf(kSettingsFileName).st_mode));
        return 0;
    }
    if (shape == kDirectory) {
        Require(S_ISDIR(StatOf(kSettingsFileName).st_mode) && fs::is_empty(kSettingsFileName));
        return 0;
    }
    const fs::path target = TargetOf(shape);
    const auto bits = static_cast<std::uint32_t>(port);
    const char stored[] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 24)};
    Require(Contents(target) == std::string(stored, 4));
    if (target != kSettingsFileName) Require(fs::read_symlink(kSettingsFileName) == target);
    if (shape == kMode0600) Require((StatOf(target).st_mode & 07777) == 0600);
    if (shape == kHardLink || shape == kLongTarget) Require(StatOf(target).st_ino == before.st_ino);
    if (shape == kHardLink) Require(Contents("store/other.dat") == Contents(target));
    Require(dlg.Load(port == 0 ? 1 : 0) == port);
    return 0;
}
