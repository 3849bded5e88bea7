// What CFile and CMirrorFile promise on both systems, from one source: built
// into afx_value_tests on Linux and into afx_wine_tests for Windows (run
// under Wine). A four-byte settings file loaded through CFile and saved
// through CMirrorFile, over the shapes a desktop leaves it in; then CFile's
// own opens. What only Linux can set up (FIFOs, symbolic links, other users,
// concurrent processes) is in mirror_file_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "tests/afx/settings_file.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace settingsfile;

constexpr char kName[] = "fieldbus.dat";
constexpr int kSaved = 6;
#ifdef _WIN32
constexpr char kNullDevice[] = "NUL";
#else
constexpr char kNullDevice[] = "/dev/null";
#endif

// Without write permission: the read-only attribute on Windows, which the
// C++ library's permissions leave alone there.
void SetReadOnly(const fs::path& path, bool readOnly) {
#ifdef _WIN32
    SetFileAttributesA(path.string().c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(path, write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
#endif
}

// A directory of its own under the system's temporary one.
class FileContractTest : public ::testing::Test {
public:
    fs::path Path(const char* name = kName) const { return dir_ / name; }
    std::set<std::string> Tree() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            names.insert(entry.path().lexically_relative(dir_).generic_string());
        }
        return names;
    }

protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("afx_contract_" + std::to_string(random()));
        fs::create_directory(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        if (fs::is_regular_file(Path())) SetReadOnly(Path(), false);
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

struct SaveCase {
    const char* name;
    std::function<void(FileContractTest&)> setup;
    std::optional<int> loaded;
    // What the save must have left, beyond the tree.
    std::function<void(FileContractTest&)> check;
    // Every name under the directory after the save: nothing temporary stays.
    std::set<std::string> tree;
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class MirrorFileContractTest : public FileContractTest, public ::testing::WithParamInterface<SaveCase> {};

void NoSetup(FileContractTest&) {}
void SavedInto(FileContractTest& t, const char* name = kName) { EXPECT_EQ(ReadAll(t.Path(name)), Bytes(kSaved)); }

const SaveCase kSaveCases[] = {
    {"NoFileIsMade", NoSetup, std::nullopt, [](FileContractTest& t) { SavedInto(t); }, {kName}},
    {"LongerFileIsCutToFourBytes", [](FileContractTest& t) { WriteAll(t.Path(), Bytes(3) + "\xAA\xBB"); }, 3,
     [](FileContractTest& t) { SavedInto(t); }, {kName}},
    {"ShortFileCountsAsAbsent", [](FileContractTest& t) { WriteAll(t.Path(), std::string("\x03\x00", 2)); },
     std::nullopt, [](FileContractTest& t) { SavedInto(t); }, {kName}},
    {"HardLinkedFileIsWrittenInPlace",
     [](FileContractTest& t) {
         WriteAll(t.Path(), Bytes(4) + "\xAA\xBB");
         fs::create_hard_link(t.Path(), t.Path("other.dat"));
     },
     4,
     [](FileContractTest& t) {
         // Both names hold the save: it went into the file they share.
         SavedInto(t);
         SavedInto(t, "other.dat");
     },
     {kName, "other.dat"}},
    {"DirectoryCountsAsAbsentAndStays", [](FileContractTest& t) { fs::create_directory(t.Path()); }, std::nullopt,
     [](FileContractTest& t) { EXPECT_TRUE(fs::is_directory(t.Path())); }, {kName}},
};

TEST_P(MirrorFileContractTest, LoadsWhatIsThereAndSavesWithoutLosingAnything) {
    const SaveCase& c = GetParam();
    c.setup(*this);
    EXPECT_EQ(LoadPort(Path()), c.loaded);
    SavePort(Path(), kSaved);
    EXPECT_EQ(Tree(), c.tree);
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MirrorFileContractTest, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A file without write permission (the read-only attribute on Windows,
// which holds for every user) is read and left as it is. Linux's root may
// write it, so there the case is skipped for root (mirror_file_test.cpp runs
// it as another user).
TEST_F(FileContractTest, ReadOnlyFileIsLoadedAndLeftAsItIs) {
    WriteAll(Path(), Bytes(2));
    SetReadOnly(Path(), true);
#ifndef _WIN32
    if (std::ofstream(Path(), std::ios::binary | std::ios::app)) GTEST_SKIP() << "this user writes read-only files";
#endif
    EXPECT_EQ(LoadPort(Path()), 2);
    SavePort(Path(), kSaved);
    EXPECT_EQ(ReadAll(Path()), Bytes(2));
    EXPECT_EQ(Tree(), std::set<std::string>{kName});
}

TEST_F(FileContractTest, OnlyRegularFilesOpen) {
    fs::create_directory(Path("folder"));
    const struct {
        const char* what;
        std::string path;
        UINT flags;
    } cases[] = {
        {"a directory", Path("folder").string(), CFile::modeRead},
        {"a directory, to create", Path("folder").string(), CFile::modeCreate | CFile::modeWrite},
        {"the null device", kNullDevice, CFile::modeRead},
        {"the null device, to create", kNullDevice, CFile::modeCreate | CFile::modeWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    EXPECT_TRUE(fs::is_directory(Path("folder")));
}

TEST_F(FileContractTest, OpenModes) {
    CFileException error;
    CFile missing;
    EXPECT_FALSE(missing.Open(Path().string().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    CFile nowhere;
    EXPECT_FALSE(nowhere.Open(Path("no/such/dir").string().c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    WriteAll(Path(), "12345");
    {
        CFile keep;
        ASSERT_TRUE(keep.Open(Path().string().c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(keep.GetLength(), 5u);
        EXPECT_EQ(keep.Seek(0, CFile::end), 5);
        EXPECT_TRUE(keep.Write("678", 3));
        EXPECT_TRUE(keep.SetLength(7));
        EXPECT_EQ(keep.GetLength(), 7u);
        keep.SeekToBegin();
        char bytes[16] = {};
        EXPECT_EQ(keep.Read(bytes, sizeof bytes), 7u);
        EXPECT_EQ(std::string(bytes, 7), "1234567");
        EXPECT_EQ(keep.GetPosition(), 7u);
    }
    CFile truncate;
    ASSERT_TRUE(truncate.Open(Path().string().c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(truncate.GetLength(), 0u);
}

// Whoever holds shareExclusive keeps out an opener that gives a sharing
// flag of its own, and the refused open truncates nothing.
TEST_F(FileContractTest, AnExclusiveHolderKeepsOutASecondSharingOpener) {
    WriteAll(Path(), Bytes(1));
    CFile first;
    ASSERT_TRUE(first.Open(Path().string().c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    for (UINT share : {CFile::shareExclusive, CFile::shareDenyWrite, CFile::shareDenyRead}) {
        SCOPED_TRACE(share);
        CFile second;
        CFileException error;
        EXPECT_FALSE(second.Open(Path().string().c_str(), CFile::modeCreate | CFile::modeWrite | share, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    }
    first.Close();
    EXPECT_EQ(ReadAll(Path()), Bytes(1));
    CFile after;
    EXPECT_TRUE(after.Open(Path().string().c_str(), CFile::modeRead | CFile::shareDenyWrite));
}

}  // namespace
