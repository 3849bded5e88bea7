// What the installer leaves, checked under Wine right after a silent
// install (scripts/wine-test): the installer and its uninstaller show the
// program's own icon, which has the sizes Windows asks for, and the uninstall
// entry says who made the program, which version it is and how much room it
// takes. FIELDBUS_SETUP_EXE names the installer, FIELDBUS_INSTALLED_DIR the
// folder it installed into.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/wine/child_process.h"

namespace {

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
#pragma pack(pop)

// The images of a file's first icon group, the one Explorer shows for it, by
// size (256 for the entry's 0).
std::map<int, std::string> FileIcon(const std::string& path) {
    std::map<int, std::string> images;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return images;
    LPSTR first = nullptr;
    EnumResourceNamesA(
        module, RT_GROUP_ICON,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<LPSTR*>(found) = name;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    HRSRC group = first ? FindResourceA(module, first, RT_GROUP_ICON) : nullptr;
    const auto* directory = group ? static_cast<const BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    if (directory) {
        const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
        const auto* entries = reinterpret_cast<const GroupIconEntry*>(directory + 6);
        for (WORD i = 0; i < count; ++i) {
            HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(entries[i].nId), RT_ICON);
            if (!image) continue;
            const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, image)));
            images[entries[i].bWidth ? entries[i].bWidth : 256] = std::string(bytes, SizeofResource(module, image));
        }
    }
    FreeLibrary(module);
    return images;
}

std::string Installed(const char* name) { return winetest::ProgramFromEnvironment("FIELDBUS_INSTALLED_DIR") + "\\" + name; }

TEST(PackageUnderWine, TheInstallerAndTheUninstallerShowTheProgramsIconAtEverySize) {
    const std::map<int, std::string> program = FileIcon(Installed("fieldbus-configurator.exe"));
    std::string sizes;
    for (const auto& [size, image] : program) sizes += std::to_string(size) + " ";
    EXPECT_EQ(sizes, "16 32 48 256 ");
    EXPECT_TRUE(program == FileIcon(winetest::ProgramFromEnvironment("FIELDBUS_SETUP_EXE"))) << "the installer's icon";
    EXPECT_TRUE(program == FileIcon(Installed("uninstall.exe"))) << "the uninstaller's icon";
}

TEST(PackageUnderWine, TheUninstallEntrySaysWhoWhichVersionAndHowMuchRoom) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VORN FIELDBUS Configurator", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    auto text = [key](const char* name) {
        char value[512] = {};
        DWORD size = sizeof value;
        return RegGetValueA(key, nullptr, name, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS ? std::string(value)
                                                                                                      : std::string();
    };
    EXPECT_EQ(text("Publisher"), "VORN");
    EXPECT_EQ(text("DisplayVersion"), FIELDBUS_VERSION);
    EXPECT_EQ(text("DisplayIcon"), Installed("fieldbus-configurator.exe"));
    DWORD kib = 0;
    DWORD size = sizeof kib;
    EXPECT_EQ(RegGetValueA(key, nullptr, "EstimatedSize", RRF_RT_REG_DWORD, nullptr, &kib, &size), ERROR_SUCCESS);
    RegCloseKey(key);

    std::uintmax_t bytes = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Installed("")))
        if (file.is_regular_file()) bytes += file.file_size();
    EXPECT_NEAR(static_cast<double>(kib), static_cast<double>(bytes) / 1024, 4.0) << "the folder holds " << bytes << " bytes";
}

}  // namespace
