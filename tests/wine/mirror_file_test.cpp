// CMirrorFile on the real system's file calls (under Wine): a save replaces
// the file whole, writes a hard-linked file in place, leaves a read-only
// file and a directory alone, and leaves nothing temporary behind. (Wine on
// Linux keeps no DOS attributes through ReplaceFile, so they go untested.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/afx/carchive.h"
#include "platform/afx/cmirrorfile.h"
#include "platform/user/user.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a scratch directory named after the process id, which keeps parallel runs
// apart. SetUp deletes whatever an earlier run with the same id left there.
class MirrorFileUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mirror-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
    void TearDown() override {
        // Windows does not delete read-only files, so the attribute is cleared first in case a
        // test stopped before doing so.
        SetFileAttributesA(Path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path Path(const char* name = "fieldbus.dat") const { return dir_ / name; }
    void Put(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Get(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Stores one int, four bytes with the lowest first. If the file cannot be opened it returns
    // quietly, and the test judges by what is on disk. The archive must be closed before the file,
    // because closing it writes out its buffer.
    void Save(int port) const {
        CMirrorFile file;
        if (!file.Open(Path().string().c_str(), CFile::modeCreate | CFile::modeWrite)) return;
        CArchive ar(&file, CArchive::store, 4096);
        ar << port;
        ar.Close();
        file.Close();
    }
    // A temporary file left by a save would raise this count.
    int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

// The length is given because the string would otherwise end at the first zero byte.
const std::string kSix("\x06\x00\x00\x00", 4);

TEST_F(MirrorFileUnderWine, ReplacesALongerFileWithFourBytes) {
    // Six bytes shrink to four, so AA and BB must not survive as a tail.
    Put(Path(), std::string("\x03\x00\x00\x00\xAA\xBB", 6));
    Save(6);
    EXPECT_EQ(Get(Path()), kSix);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(MirrorFileUnderWine, MakesAMissingFile) {
    Save(6);
    EXPECT_EQ(Get(Path()), kSix);
    EXPECT_EQ(Entries(), 1);
}

TEST_F(MirrorFileUnderWine, WritesAHardLinkedFileInPlace) {
    Put(Path(), std::string("\x03\x00\x00\x00\xAA", 5));
    ASSERT_TRUE(CreateHardLinkA(Path("other.dat").string().c_str(), Path().string().c_str(), nullptr));
    Save(6);
    EXPECT_EQ(Get(Path()), kSix);
    // Both names share one file. Replacing it under the first name would leave the old five bytes
    // here.
    EXPECT_EQ(Get(Path("other.dat")), kSix);
    EXPECT_EQ(Entries(), 2);
}

TEST_F(MirrorFileUnderWine, LeavesAReadOnlyFileAndADirectoryAlone) {
    Put(Path(), std::string("\x03\x00\x00\x00", 4));
    SetFileAttributesA(Path().string().c_str(), FILE_ATTRIBUTE_READONLY);
    Save(6);
    EXPECT_EQ(Get(Path()), std::string("\x03\x00\x00\x00", 4));
    SetFileAttributesA(Path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove(Path());
    fs::create_directory(Path());
    Save(6);
    EXPECT_TRUE(fs::is_directory(Path()));
    // The one entry is the directory itself.
    EXPECT_EQ(Entries(), 1);
}

}  // namespace
