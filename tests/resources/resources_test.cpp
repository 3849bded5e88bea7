// The program's resources as the dialogs will find them: every id present,
// every image the committed file byte for byte, at its size and colour depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/program_resources.h"
#include "platform/base/resources.h"

namespace {

using Rgb = std::array<unsigned char, 3>;

// What the chunks of a palette PNG say, read without a decoder.
struct PngFacts {
    // Stays false on an early return, so a caller checks it before trusting the other fields,
    // which may then be half filled.
    bool wellFormed = false;  // signature, IHDR first, every CRC right, IEND last
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    // The value -1 is no PNG colour type, so a file whose header was not read cannot pass for one
    // of type 0.
    int colourType = -1;
    std::vector<Rgb> palette;
    // The list may be shorter than the palette; entries past its end are opaque, and an image
    // without the chunk leaves it empty.
    std::vector<unsigned char> alpha;  // tRNS: one entry per leading palette entry
};

// The CRC that PNG puts after each chunk: bits reflected, register started at all ones and
// complemented at the end. The nine bytes "123456789" give 0xCBF43926.
std::uint32_t Crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Each byte is widened before its shift, because a plain unsigned char would promote to signed int
// and a top byte of 0x80 or more would overflow it. The bytes 00 00 00 20 give 32.
std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks the chunks from the end of the signature to IEND, filling the facts on the way. Any return
// before IEND leaves wellFormed false, whatever has been collected by then.
PngFacts ReadPng(const res::PngBlob& blob) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngFacts facts;
    if (blob.data == nullptr || blob.size < 8 || !std::equal(kSignature, kSignature + 8, blob.data))
        return facts;
    std::size_t at = 8;
    bool first = true;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the
    // smallest possible; IEND with no data is just that.
    while (at + 12 <= blob.size) {
        std::uint32_t length = Be32(blob.data + at);
        // The loop condition guarantees at + 12 <= size, so this subtraction cannot wrap. Written
        // as a sum instead, a huge length could overflow where size_t has 32 bits.
        if (length > blob.size - at - 12) return facts;
        const unsigned char* type = blob.data + at + 4;
        const unsigned char* data = type + 4;
        // The CRC covers the type as well as the data, hence length + 4, but not the length field.
        // The stored value follows directly after the data.
        if (Crc32(type, length + 4) != Be32(data + length)) return facts;
        std::string name(type, type + 4);
        // Refuses two cases at once: a first chunk that is not IHDR, and an IHDR that turns up
        // again later.
        if (first != (name == "IHDR")) return facts;
        first = false;
        if (name == "IHDR" && length == 13) {
            facts.width = Be32(data);
            facts.height = Be32(data + 4);
            facts.bitDepth = data[8];
            facts.colourType = data[9];
        } else if (name == "PLTE") {
            // Three bytes make one colour; the bound i + 3 <= length drops an incomplete triple at
            // the end instead of reading past the data.
            for (std::uint32_t i = 0; i + 3 <= length; i += 3) facts.palette.push_back({data[i], data[i + 1], data[i + 2]});
        } else if (name == "tRNS") {
            facts.alpha.assign(data, data + length);
        } else if (name == "IEND") {
            // IEND must end exactly at the end of the blob, so bytes trailing after it make the
            // image malformed.
            facts.wellFormed = at + 12 + length == blob.size;
            return facts;
        }
        at += 12 + length;
    }
    return facts;
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to test for
// that. Binary mode keeps the bytes unchanged for the comparison.
std::vector<unsigned char> ReadFile(const std::string& name) {
    std::ifstream in(std::string(FB_PNG_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts only alpha 0; palette entries that tRNS does not reach are opaque and need no counting.
int TransparentEntries(const PngFacts& png) {
    return static_cast<int>(std::count(png.alpha.begin(), png.alpha.end(), 0));
}

bool InClassicPalette(const Rgb& c) {
    static const Rgb kClassic[16] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return std::find(std::begin(kClassic), std::end(kClassic), c) != std::end(kClassic);
}

// Gives null for an unknown icon and for an index past the group's last image, so one null check
// in the caller covers both.
const res::PngBlob* IconImage(WORD id, std::size_t index) {
    const res::IconGroup* group = res::FindIcon(id);
    return group != nullptr && index < group->images.size() ? &group->images[index] : nullptr;
}

struct ImageCase {
    const char* what;
    WORD id;
    bool icon;
    std::size_t index;  // image within the icon group
    const char* file;
    std::uint32_t size[2];
    // The see-through entry is not counted: 255 leaves room for a full palette of 256 with one
    // entry spent on transparency.
    int maxColours;     // opaque colours the palette may hold
    bool transparent;
};

const ImageCase kImages[] = {
    {"application icon, large", IDR_MAINFRAME, true, 0, "app_icon_32.png", {32, 32}, 16, true},
    {"application icon, small", IDR_MAINFRAME, true, 1, "app_icon_16.png", {16, 16}, 16, true},
    {"Apply", IDI_APPLY, true, 0, "apply_icon.png", {32, 32}, 255, true},
    {"Search Device", IDI_SEARCH_DEVICE, true, 0, "search_icon.png", {32, 32}, 255, true},
    {"Read", IDI_READ, true, 0, "read_icon.png", {32, 32}, 255, true},
    {"Exit", IDI_EXIT, true, 0, "exit_icon.png", {32, 32}, 255, true},
    {"maker's logo", IDB_VORN_LOGO, false, 0, "vorn_logo.png", {89, 31}, 16, false},
};

class ProgramResources : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so a test picked out by a filter still finds
    // the resources registered.
    static void SetUpTestSuite() { RegisterProgramResources(); }
};

TEST_F(ProgramResources, AboutMenuStringHasItsText) {
    const std::string* text = res::FindString(IDS_ABOUTBOX);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "&About FieldBus...");
}

TEST_F(ProgramResources, IconGroupsHoldTheirImagesOnly) {
    // The application icon's large image first: a load at the resource's own
    // size takes the first one.
    const struct {
        WORD id;
        std::size_t images;
    } groups[] = {{IDR_MAINFRAME, 2}, {IDI_APPLY, 1}, {IDI_SEARCH_DEVICE, 1}, {IDI_READ, 1}, {IDI_EXIT, 1}};
    for (const auto& g : groups) {
        const res::IconGroup* group = res::FindIcon(g.id);
        ASSERT_NE(group, nullptr) << "icon " << g.id;
        EXPECT_EQ(group->images.size(), g.images) << "icon " << g.id;
    }
}

TEST_F(ProgramResources, EveryImageIsTheCommittedPngAtItsSizeAndDepth) {
    for (const ImageCase& c : kImages) {
        SCOPED_TRACE(c.what);
        const res::PngBlob* blob = c.icon ? IconImage(c.id, c.index) : res::FindBitmap(c.id);
        ASSERT_NE(blob, nullptr);
        std::vector<unsigned char> file = ReadFile(c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        // Stops the test on a mismatch, because std::equal below reads file.size() bytes from the
        // blob and would run past the end of a shorter one.
        ASSERT_EQ(blob->size, file.size());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), blob->data)) << "embedded bytes differ from " << c.file;

        PngFacts png = ReadPng(*blob);
        ASSERT_TRUE(png.wellFormed);
        EXPECT_EQ(png.width, c.size[0]);
        EXPECT_EQ(png.height, c.size[1]);
        EXPECT_EQ(png.colourType, 3) << "palette image";
        EXPECT_EQ(static_cast<int>(png.palette.size()) - TransparentEntries(png) <= c.maxColours, true)
            << png.palette.size() << " palette entries";
        if (c.maxColours == 16) {
            EXPECT_EQ(png.bitDepth, 4);
            // With a see-through entry the check starts at index 1: that entry is expected first,
            // and its colour is never seen. An opaque image is checked from index 0.
            for (std::size_t i = TransparentEntries(png) ? 1 : 0; i < png.palette.size(); ++i)
                EXPECT_TRUE(InClassicPalette(png.palette[i])) << "palette entry " << i;
        }
        // Icons: exactly one see-through entry, which becomes the mask.
        EXPECT_EQ(TransparentEntries(png), c.transparent ? 1 : 0);
        // An empty list passes, which is how the logo gets through without a tRNS chunk.
        EXPECT_TRUE(std::all_of(png.alpha.begin(), png.alpha.end(), [](unsigned char a) { return a == 0 || a == 255; }))
            << "partial transparency has no place in an icon mask";
    }
}

// Palettes and alpha lists are compared element by element, so the same colours in another order
// would fail too.
TEST_F(ProgramResources, ButtonIconsShareOnePalette) {
    PngFacts apply = ReadPng(*IconImage(IDI_APPLY, 0));
    for (WORD id : {IDI_SEARCH_DEVICE, IDI_READ, IDI_EXIT}) {
        PngFacts other = ReadPng(*IconImage(id, 0));
        EXPECT_EQ(other.palette, apply.palette) << "icon " << id;
        EXPECT_EQ(other.alpha, apply.alpha) << "icon " << id;
    }
}

// The logo's data pointer is kept from before the second call and compared as an address, so a
// fresh copy with equal bytes would fail. The count of 2 shows that the icon images were not
// appended again.
TEST_F(ProgramResources, RegisteringAgainChangesNothing) {
    const unsigned char* logo = res::FindBitmap(IDB_VORN_LOGO)->data;
    RegisterProgramResources();
    ASSERT_NE(res::FindIcon(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(res::FindIcon(IDR_MAINFRAME)->images.size(), 2u);
    EXPECT_EQ(res::FindBitmap(IDB_VORN_LOGO)->data, logo);
    EXPECT_EQ(*res::FindString(IDS_ABOUTBOX), "&About FieldBus...");
}

}  // namespace
