// Line breaking of DrawText over a fixed table of advances: letters 10 px,
// space 5 px, tab stops every 40 px.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "platform/gdi/text.h"
#include "platform/gdi/text_layout.h"

namespace {

std::array<int, 256> Advances() {
    std::array<int, 256> a{};
    a.fill(10);
    a[' '] = 5;
    return a;
}

struct Laid {
    std::vector<std::string> lines;
    std::vector<int> widths;
};

Laid Lay(std::string_view text, UINT format, int maxWidth = 1000) {
    static const std::array<int, 256> advances = Advances();
    gdi::TextLayoutInput in;
    in.text = text;
    in.format = format;
    in.maxWidth = maxWidth;
    in.advances = &advances;
    in.tabWidth = 40;
    Laid laid;
    for (const gdi::TextLine& line : gdi::LayoutText(in)) {
        std::string s;
        for (const gdi::TextCell& c : line.cells) s += static_cast<char>(c.c);
        laid.lines.push_back(s);
        laid.widths.push_back(line.width);
    }
    return laid;
}

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* text;
    int maxWidth;
    Lines expected;
};

class WordBreak : public testing::TestWithParam<WrapCase> {};

// Test names show the text (line ends by name) and the width, not the
// case's bytes.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << "'";
    for (const char* p = c.text; *p; ++p) *out << (*p == '\r' ? "<CR>" : *p == '\n' ? "<LF>" : std::string(1, *p));
    *out << "' in " << c.maxWidth << " px";
}

TEST_P(WordBreak, BreaksAtTheLastSpaceThatFits) {
    EXPECT_EQ(Lay(GetParam().text, DT_WORDBREAK, GetParam().maxWidth).lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordBreak,
    testing::Values(WrapCase{"aa bb cc", 45, {"aa bb", "cc"}},        // "aa bb" is exactly 45
                    WrapCase{"aa bb cc", 44, {"aa", "bb", "cc"}},
                    WrapCase{"aa   bb", 30, {"aa", "bb"}},             // spaces at a break vanish
                    WrapCase{"  aa bb", 40, {"  aa", "bb"}},           // leading spaces stay
                    WrapCase{"abcdefg", 30, {"abc", "def", "g"}},      // a word wider than a line
                    WrapCase{"aa abcdefg", 30, {"aa", "abc", "def", "g"}},
                    WrapCase{"aa bb", 0, {"a", "a", "b", "b"}},        // never stuck, one per line
                    WrapCase{"one\r\ntwo three", 50, {"one", "two", "three"}}));

TEST(LineBreaks, CrLfAndLfAndCrEachEndALine) {
    EXPECT_EQ(Lay("a\r\nb\nc\rd", 0).lines, (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(Lay("a\r\n", 0).lines, (Lines{"a", ""}));
    EXPECT_EQ(Lay("a\r\nb", DT_SINGLELINE).lines, (Lines{"ab"}));
    EXPECT_TRUE(Lay("", 0).lines.empty());
}

TEST(Prefix, AmpersandUnderlinesTheNextCharacterAndDoubledIsLiteral) {
    static const std::array<int, 256> advances = Advances();
    gdi::TextLayoutInput in;
    in.text = "&&a&bc&";
    in.advances = &advances;
    auto lines = gdi::LayoutText(in);
    ASSERT_EQ(lines.size(), 1u);
    std::string text;
    std::string marks;
    for (const auto& c : lines[0].cells) {
        text += static_cast<char>(c.c);
        marks += c.underlined ? '_' : ' ';
    }
    EXPECT_EQ(text, "&abc");
    EXPECT_EQ(marks, "  _ ");
    EXPECT_EQ(Lay("&&a&b", DT_NOPREFIX).lines, (Lines{"&&a&b"}));
}

TEST(Tabs, ExpandToTheNextStopOnlyWhenAsked) {
    Laid expanded = Lay("a\tb", DT_EXPANDTABS);
    EXPECT_EQ(expanded.widths[0], 50);  // b at the stop at 40
    Laid afterStop = Lay("aaaa\tb", DT_EXPANDTABS);
    EXPECT_EQ(afterStop.widths[0], 90);  // "aaaa" ends on the stop: next one at 80
    Laid plain = Lay("a\tb", 0);
    EXPECT_EQ(plain.widths[0], 30);  // a tab is then just a character
}

TEST(Tabs, CountAsSpaceForWrapping) {
    EXPECT_EQ(Lay("aa\tbb", DT_WORDBREAK | DT_EXPANDTABS, 45).lines, (Lines{"aa", "bb"}));
}

}  // namespace
