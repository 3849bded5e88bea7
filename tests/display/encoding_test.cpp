// Desktop text (UTF-8) into the program's 8-bit characters.
#include <gtest/gtest.h>

#include "platform/display/text_encoding.h"

namespace {

TEST(TextEncodingTest, MapsUtf8ToWindows1252) {
    struct Case {
        const char* utf8;
        const char* expected;
    };
    const Case cases[] = {
        {"COM1", "COM1"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},      // é from the Latin-1 half
        {"\xE2\x82\xAC", "\x80"},                 // € from the 0x80-0x9F block
        {"\xE4\xB8\xAD", "?"},                    // a character it cannot hold
        {"\xF0\x9F\x98\x80!", "?!"},              // four bytes, one character
        {"a\xC3(b", "a?(b"},                      // a broken sequence keeps what follows
        {"\xFF", "?"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(display::ToWindows1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
