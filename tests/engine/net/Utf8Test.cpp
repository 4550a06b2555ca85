#include "engine/net/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, AcceptsWellFormedAndRefusesMalformedText) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"True\n", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // 2, 3 and 4 byte forms
        {"\xF4\x8F\xBF\xBF", true},                           // U+10FFFF, the last code point
        {std::string("a\0b", 3), true},
        {"\x80", false},              // stray continuation byte
        {"\xC3", false},              // cut-off sequence
        {"\xE2\x82", false},          // cut-off sequence
        {"\xC0\xAF", false},          // overlong '/'
        {"\xE0\x80\xAF", false},      // overlong '/'
        {"\xF0\x80\x80\xAF", false},  // overlong '/'
        {"\xED\xA0\x80", false},      // surrogate U+D800
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xFF", false},
        {"\xC3\x28", false},  // lead byte followed by ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::net::isValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
}

}  // namespace
