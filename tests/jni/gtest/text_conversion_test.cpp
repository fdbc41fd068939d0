/*
 * Runs a table of UTF-8 inputs through jni::utf16FromUtf8, expecting exact UTF-16 for well-formed
 * text and one U+FFFD for each byte of an ill-formed sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/JavaBridge.h"

namespace {

TEST(TextConversion, Utf8BecomesUtf16AndBrokenBytesBecomeReplacements) {
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    // The zero-byte case passes its length, since a plain literal would end at "a".
    const Case cases[] = {
        {"", u""},
        {"PRAWN", u"PRAWN"},
        {"Récif 海藻", u"Récif 海藻"},
        {"🐠", u"\U0001F420"},  // a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xFF" "a", u"\uFFFDa"},
        {"\xE6\xB5", u"\uFFFD\uFFFD"},              // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(jni::utf16FromUtf8(c.utf8), c.expected) << c.utf8;
}

}  // namespace
