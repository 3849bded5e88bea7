// fieldbus.dat holding arbitrary bytes, loaded as the main dialog loads it
// (CFile, a loading archive of 4096 bytes, the dialog's Serialize), then
// saved through the temporary file and loaded again. The port read must be
// the first four bytes, little-endian, or, for a shorter file, the one the
// dialog had; what is saved must load back unchanged.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app_resources.h"
#include "app/configurator_app.h"
#include "app/configurator_dlg.h"
#include "app/settings_file.h"

namespace {

CConfiguratorApp g_app;

int LoadPort(int before) {
    CConfiguratorDlg dlg;
    dlg.m_nComPort = before;
    CFile file;
    if (!file.Open(kSettingsFileName, CFile::modeRead)) return before;
    CArchive ar(&file, CArchive::load, 4096);
    dlg.Serialize(ar);
    return dlg.m_nComPort;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char dir[] = "/tmp/fuzz-settings-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    RegisterConfiguratorResources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(kSettingsFileName, "wb")) {
        if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
        std::fclose(f);
    } else {
        std::abort();
    }
    constexpr int kBefore = 1;
    const int port = LoadPort(kBefore);
    std::int32_t expected = kBefore;
    if (size >= 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                   static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        std::memcpy(&expected, &bits, 4);
    }
    if (port != expected) std::abort();

    CConfiguratorDlg saver;
    saver.m_nComPort = port;
    if (!SaveAtomically(kSettingsFileName, [&saver](CArchive& ar) { saver.Serialize(ar); })) std::abort();
    if (LoadPort(port == 0 ? 1 : 0) != port) std::abort();
    return 0;
}
