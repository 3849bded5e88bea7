// The four-byte settings file both file tests load and save: loaded through
// CFile and CArchive, saved through CMirrorFile as the program does.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/afx/carchive.h"
#include "platform/afx/cmirrorfile.h"

namespace settingsfile {

inline std::optional<int> LoadPort(const std::filesystem::path& path) {
    CFile file;
    if (!file.Open(path.string().c_str(), CFile::modeRead)) return std::nullopt;
    CArchive ar(&file, CArchive::load, 4096);
    int port = 0;
    ar >> port;
    if (ar.IsError()) return std::nullopt;
    return port;
}

inline void SavePort(const std::filesystem::path& path, int port) {
    CMirrorFile file;
    if (!file.Open(path.string().c_str(), CFile::modeCreate | CFile::modeWrite)) return;
    CArchive ar(&file, CArchive::store, 4096);
    ar << port;
    ar.Close();
    if (ar.IsError()) {
        file.Abort();
        return;
    }
    file.Close();
}

// The file's bytes for port, least significant first.
inline std::string Bytes(int port) {
    const auto bits = static_cast<unsigned>(port);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF), static_cast<char>(bits >> 16 & 0xFF),
            static_cast<char>(bits >> 24)};
}

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace settingsfile
