// CString: the operations the program's code leans on, with the edges
// where a naive string goes wrong (clamped counts, buffers, lookups).
#include <gtest/gtest.h>

#include "platform/base/cstring.h"
#include "platform/base/resources.h"

namespace {

TEST(CString, FormatsIntoAFreshText) {
    CString s("old text that is longer");
    s.Format("COM%d", 9);
    EXPECT_STREQ(s, "COM9");
    EXPECT_EQ(s.GetLength(), 4);
    // 2.25 is exact in binary and lies halfway, so it rounds to the even digit, 2.2. The width of
    // 5 then pads it with zeros to "002.2".
    s.Format("%s-%05.1f", "x", 2.25);
    EXPECT_EQ(s, "x-002.2");
}

TEST(CString, SubstringsClampTheirCounts) {
    const CString s("Profibus");
    // Counts beyond the end shrink to what is there and negative ones give nothing. A negative
    // start becomes 0 and the count stays whole: Mid(-2, 3) is "Pro", not "P".
    struct Case {
        CString got;
        const char* expected;
    } cases[] = {
        {s.Left(3), "Pro"},    {s.Left(99), "Profibus"}, {s.Left(-1), ""},   {s.Mid(3), "fibus"},
        {s.Mid(3, 2), "fi"},   {s.Mid(7, 10), "s"},      {s.Mid(20), ""},    {s.Mid(-2, 3), "Pro"},
        {s.Right(3), "bus"},   {s.Right(50), "Profibus"}, {s.Right(0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(CString, FindsAndReplaces) {
    CString s("a-b-c");
    EXPECT_EQ(s.Find('-'), 1);
    EXPECT_EQ(s.Find('-', 2), 3);
    EXPECT_EQ(s.Find("c"), 4);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.ReverseFind('-'), 3);
    // The new text contains the old one, so the search must go on behind each replacement; looking
    // at it again would never end.
    EXPECT_EQ(s.Replace("-", "--"), 2);
    EXPECT_EQ(s, "a--b--c");
    EXPECT_EQ(s.Replace("", "x"), 0);
}

TEST(CString, BufferAccessTakesTheLengthUpToTheTerminator) {
    CString s;
    // The 20 leaves out the terminator, so the buffer takes 21 bytes with it. ReleaseBuffer must
    // follow, as the length is not known until then.
    char* buffer = s.GetBuffer(20);
    std::snprintf(buffer, 21, "%s", "firmware");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 8);
    EXPECT_EQ(s, "firmware");

    // Asking for 0 does not shorten the text: "firmware" is still there to be cut at index 4.
    buffer = s.GetBuffer(0);
    buffer[4] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "firm");

    s.GetBufferSetLength(6);
    // A given length is taken as it stands, with no search for a terminator.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "fi");
}

TEST(CString, ComparesAndConcatenates) {
    const CString a("abc");
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_FALSE(a == CString("abd"));
    EXPECT_TRUE(a != "ABC");
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_LT(a.Compare("abd"), 0);
    EXPECT_EQ("x" + a + 'y' + CString("z"), "xabcyz");
    CString b;
    b += a;
    b += '!';
    // A null pointer counts as empty text, when appended as well as in the constructor.
    b += nullptr;
    EXPECT_EQ(b, "abc!");
    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_EQ(CString("abcdef", 3), "abc");
    EXPECT_EQ(CString('-', 7), "-------");
}

TEST(CString, IndexingOutsideTheTextReadsZero) {
    CString s("ab");
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s[2], '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    // A write outside the text is dropped; it neither lengthens the string nor pads it.
    s.SetAt(5, 'x');
    EXPECT_EQ(s, "ab");
}

TEST(CString, LoadsFromTheStringTable) {
    res::RegisterString(7101, "&About FieldBus...");
    CString s("unchanged");
    // A failed load must leave the old text alone, so callers can set a default first.
    EXPECT_FALSE(s.LoadString(7102));
    EXPECT_EQ(s, "unchanged");
    EXPECT_TRUE(s.LoadString(7101));
    EXPECT_EQ(s, "&About FieldBus...");
}

TEST(CString, TrimsAndChangesCase) {
    CString s("  Tahoma \t");
    // These calls change the string itself, so the case changes work on the trimmed text.
    EXPECT_EQ(s.Trim(), "Tahoma");
    EXPECT_EQ(s.MakeUpper(), "TAHOMA");
    EXPECT_EQ(s.MakeLower(), "tahoma");
}

}  // namespace
