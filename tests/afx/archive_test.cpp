// CFile and CArchive: the exact bytes of stored values, buffering across
// the 4096-byte buffer, and files that end early or cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/carchive.h"
#include "platform/afx/cfile.h"

namespace {

// Gives every test a fresh temporary directory and one file path in it. Bytes and WriteBytes use
// plain streams, so what CFile and CArchive write or read is checked against the disk and not
// against themselves.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/afx_archive_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/fieldbus.dat";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty directory. Results are ignored,
        // since some tests may leave no file behind.
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }

    // A file that cannot be opened gives an empty vector too, so an empty result alone does not
    // prove that the file exists.
    std::vector<unsigned char> Bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string dir_;
    std::string path_;
};

TEST_F(ArchiveTest, StoresValuesLittleEndianAtTheirWidths) {
    {
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
        // Declared after the file on purpose: locals are destroyed in reverse order, so the
        // archive can still write its buffer to an open file.
        CArchive ar(&file, CArchive::store, 4096);
        EXPECT_TRUE(ar.IsStoring());
        // The casts pick the stored width, as a bare literal would go out as a four-byte int. The
        // sizes are 4 + 4 + 1 + 2 + 4 = 15 bytes, and -2 is stored in two's complement as FE FF FF
        // FF.
        ar << 1 << -2 << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<DWORD>(0xDEADBEEF);
    }  // the archive flushes as it goes, then the file closes
    const std::vector<unsigned char> expected = {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xAB,
                                                 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE};
    EXPECT_EQ(Bytes(), expected);

    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load, 4096);
    int a = 0, b = 0;
    BYTE c = 0;
    WORD d = 0;
    DWORD e = 0;
    // The expected bytes carry no type or length marks, so the reads must repeat the order and
    // widths of the writes.
    ar >> a >> b >> c >> d >> e;
    EXPECT_FALSE(ar.IsError());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0xAB);
    EXPECT_EQ(d, 0x1234);
    EXPECT_EQ(e, 0xDEADBEEFu);
}

TEST_F(ArchiveTest, RoundTripsAcrossManyBufferFills) {
    constexpr int kCount = 3000;  // 12000 bytes: three refills of a 4096-byte buffer
    {
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, 4096);
        // After this byte 4095 places are left in the first buffer: 1023 ints take 4092 of them,
        // and the int at i = 1023 is split, three bytes before the edge and one after it.
        ar << static_cast<BYTE>(7);  // misaligns every later int against the buffer edge
        // The values start at -50000 and turn positive at i = 7 (55433 - 50000 = 5433). The last
        // is 23699081, well within an int.
        for (int i = 0; i < kCount; ++i) ar << i * 7919 - 50000;
    }
    EXPECT_EQ(Bytes().size(), 1u + 4u * kCount);

    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load, 4096);
    BYTE first = 0;
    ar >> first;
    EXPECT_EQ(first, 7);
    for (int i = 0; i < kCount; ++i) {
        int value = 0;
        ar >> value;
        ASSERT_EQ(value, i * 7919 - 50000) << "at " << i;
    }
    EXPECT_FALSE(ar.IsError());
    // The file is used up exactly here, so this read finds no byte at all. The 42 shows that a
    // failed read does not overwrite its target.
    int beyond = 42;
    ar >> beyond;
    EXPECT_EQ(ar.GetError(), CArchive::errorEndOfFile);
    EXPECT_EQ(beyond, 42);
}

TEST_F(ArchiveTest, AShortFileFailsTheReadAndKeepsTheValue) {
    // All three sizes are short of the four bytes an int needs: an empty file, and two that hold
    // just a part of the value. Those parts must not leak into port.
    for (std::size_t size : {0u, 1u, 3u}) {
        WriteBytes(std::vector<unsigned char>(size, 0x05));
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
        CArchive ar(&file, CArchive::load, 4096);
        int port = 1;
        ar >> port;
        EXPECT_TRUE(ar.IsError()) << size << " bytes";
        EXPECT_EQ(ar.GetError(), CArchive::errorEndOfFile);
        EXPECT_EQ(port, 1) << size << " bytes";
        // The failure lasts: nothing more is handed out.
        BYTE next = 9;
        // With a size of 1 or 3 the file did hold enough bytes for a BYTE, so it is the earlier
        // error that stops this read.
        ar >> next;
        EXPECT_EQ(next, 9);
    }
}

TEST_F(ArchiveTest, ReadsOnlyTheFirstFourBytesOfALongerFile) {
    // The two extra bytes stay unread and are no error: an archive does not demand that its file
    // is used up.
    WriteBytes({0x09, 0x00, 0x00, 0x00, 0x77, 0x66});
    CFile file;
    ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
    CArchive ar(&file, CArchive::load, 4096);
    int port = 0;
    ar >> port;
    EXPECT_EQ(port, 9);
    EXPECT_FALSE(ar.IsError());
}

TEST_F(ArchiveTest, WrongDirectionAndFailedWritesAreReported) {
    WriteBytes({1, 0, 0, 0});
    {
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
        CArchive loading(&file, CArchive::load);
        loading << 5;
        EXPECT_EQ(loading.GetError(), CArchive::errorWrongMode);
    }
    {
        // A read-only descriptor: the bytes cannot leave the buffer.
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeRead));
        CArchive storing(&file, CArchive::store);
        storing << 5;
        // The error is looked at after an explicit Flush, because storing a value may do no more
        // than fill the buffer.
        storing.Flush();
        EXPECT_EQ(storing.GetError(), CArchive::errorWriteFailed);
    }
    // Neither the wrong-way store nor the failed write has altered the four bytes put there at the
    // start.
    EXPECT_EQ(Bytes(), (std::vector<unsigned char>{1, 0, 0, 0}));
}

TEST_F(ArchiveTest, NoFlushOnDeleteDropsTheBuffer) {
    {
        CFile file;
        ASSERT_TRUE(file.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
        // The flag is combined with the mode. As nothing calls Flush, the 3 is still in the buffer
        // when the archive is destroyed and goes with it.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << 3;
    }
    EXPECT_TRUE(Bytes().empty());
}

TEST_F(ArchiveTest, OpenModes) {
    CFileException error;
    CFile missing;
    // SetUp makes the directory but no file, so a plain read has nothing to open. The object must
    // then still hold the null handle.
    EXPECT_FALSE(missing.Open(path_.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(missing.m_hFile, CFile::hFileNull);

    WriteBytes({1, 2, 3, 4, 5});
    {
        CFile keep;
        // modeCreate alone empties an existing file, as the next block shows; modeNoTruncate keeps
        // the five bytes.
        ASSERT_TRUE(keep.Open(path_.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
        EXPECT_EQ(keep.GetLength(), 5u);
    }
    {
        CFile truncate;
        ASSERT_TRUE(truncate.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_EQ(truncate.GetLength(), 0u);
    }
    CFile other;
    // modeCreate makes a file but not the directories above it, and a missing directory is
    // reported with the same cause as a missing file.
    EXPECT_FALSE(other.Open((dir_ + "/no/such/dir").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST_F(ArchiveTest, AnExclusiveOpenRefusesASecondOneWithoutTruncating) {
    WriteBytes({1, 2, 3, 4});
    CFile first;
    ASSERT_TRUE(first.Open(path_.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    CFile second;
    CFileException error;
    // This open would empty the file if it were granted, so the sharing check has to come before
    // the truncation. Bytes can still look at the file because the plain stream is not held back
    // by the share mode.
    EXPECT_FALSE(second.Open(path_.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(Bytes().size(), 4u);
    first.Close();
    // The refused object is used again: a failed Open must leave it fit for another one once the
    // first holder has closed.
    EXPECT_TRUE(second.Open(path_.c_str(), CFile::modeRead | CFile::shareDenyWrite));
}

}  // namespace
