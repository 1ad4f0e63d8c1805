#include "TestSupport.h"

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstring>

namespace platform {
namespace {

using test::ScopedEnv;

TEST(Text, Utf8AndUtf16RoundTrip)
{
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"ECG 12", u"ECG 12"},
        {"心电图", u"心电图"},
        {"Varsayılan", u"Varsayılan"},
        {"Привет", u"Привет"},
        {"\xF0\x9F\x92\x93 beat", u"\U0001F493 beat"},  // outside the BMP: a surrogate pair
        {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(Utf8ToUtf16(c.utf8, &ok), c.utf16) << c.utf8;
        EXPECT_TRUE(ok) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16, &ok), c.utf8) << c.utf8;
        EXPECT_TRUE(ok) << c.utf8;
    }
}

TEST(Text, InvalidUtf8IsReplacedPerMaximalSubpart)
{
    const struct {
        std::string input;
        std::u16string expected;
    } cases[] = {
        {"\xC3", u"\uFFFD"},                                 // truncated at the end
        {"\xE4\xB8", u"\uFFFD"},                             // truncated three-byte form
        {"a\xFF" "b", u"a\uFFFDb"},                          // never valid
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                       // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},             // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // above U+10FFFF
        {"\xE4\xB8" "x", u"\uFFFDx"},                        // cut by an ASCII byte
        {"\x80\x80", u"\uFFFD\uFFFD"},                       // lone continuation bytes
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(Utf8ToUtf16(c.input, &ok), c.expected);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(IsValidUtf8(c.input));
    }
}

TEST(Text, BrokenSurrogatesAreReplaced)
{
    const struct {
        std::u16string input;
        std::string expected;
    } cases[] = {
        {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},                                 // truncated pair at the end
        {std::u16string{u'\xD83D', u'A'}, "\xEF\xBF\xBD" "A"},                          // high without low
        {std::u16string{u'A', u'\xDC93'}, "A\xEF\xBF\xBD"},                             // low alone
        {std::u16string{u'\xDC93', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},             // reversed
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(Utf16ToUtf8(c.input, &ok), c.expected);
        EXPECT_FALSE(ok);
    }
}

TEST(Text, LegacyDefaultsToGb18030)
{
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    EXPECT_EQ(LegacyCodePage(), "GB18030");
    bool ok = false;
    EXPECT_EQ(Utf8ToLegacy("心电 ECG", &ok), "\xD0\xC4\xB5\xE7 ECG");
    EXPECT_TRUE(ok);
    EXPECT_EQ(LegacyToUtf8("\xD0\xC4\xB5\xE7 ECG", &ok), "心电 ECG");
    EXPECT_TRUE(ok);
    EXPECT_EQ(LegacyToUtf16("\xD6\xD0\xCE\xC4", &ok), u"中文");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Utf16ToLegacy(u"中文", &ok), "\xD6\xD0\xCE\xC4");
    EXPECT_TRUE(ok);
}

TEST(Text, InvalidMultibyteIsReplaced)
{
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"\xD6", "\xEF\xBF\xBD"},                        // lead byte cut at the end
        {"\xD6\xD0\xFF" "A", "中\xEF\xBF\xBD" "A"},      // 0xFF is never a GB18030 byte
        {"A\x80" "B", "A\xEF\xBF\xBD" "B"},              // 0x80 alone
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(LegacyToUtf8(c.input, &ok), c.expected);
        EXPECT_FALSE(ok);
    }
}

TEST(Text, CodePageFromEnvironment)
{
    ScopedEnv env("QUENTA_CODEPAGE", std::string("CP1251"));
    EXPECT_EQ(LegacyCodePage(), "CP1251");
    bool ok = false;
    EXPECT_EQ(Utf8ToLegacy("Привет", &ok), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_TRUE(ok);
    EXPECT_EQ(LegacyToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
    // A character the code page lacks becomes '?', once per character.
    EXPECT_EQ(Utf8ToLegacy("Ж中x", &ok), "\xC6?x");
    EXPECT_FALSE(ok);
    // Invalid UTF-8 going out is replaced too.
    EXPECT_EQ(Utf8ToLegacy("a\xFF" "b", &ok), "a?b");
    EXPECT_FALSE(ok);
}

TEST(Text, ConvertEncodingBetweenArbitraryEncodings)
{
    std::string out = "stale";
    EXPECT_FALSE(ConvertEncoding("NO-SUCH-ENCODING", "UTF-8", "abc", out));
    EXPECT_TRUE(out.empty());

    ASSERT_TRUE(ConvertEncoding("UTF-8", "UTF-16LE", "A中", out));
    EXPECT_EQ(out, std::string("A\0\x2D\x4E", 4));
    // A truncated UTF-16 unit at the end is replaced.
    ASSERT_TRUE(ConvertEncoding("UTF-16LE", "UTF-8", std::string("A\0\x2D", 3), out));
    EXPECT_EQ(out, "A\xEF\xBF\xBD");
    // Legacy output gets '?' for what it cannot hold.
    ASSERT_TRUE(ConvertEncoding("UTF-8", "ISO-8859-1", "é中", out));
    EXPECT_EQ(out, "\xE9?");
    ASSERT_TRUE(ConvertEncoding("UTF-8", "UTF-8", "", out));
    EXPECT_TRUE(out.empty());
}

TEST(Text, LongTextsConvert)
{
    // Exercises the output growth of the iconv loop.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "心电图ECG";
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    bool ok = false;
    const std::string legacy = Utf8ToLegacy(text, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(legacy.size(), 5000u * 9);
    EXPECT_EQ(LegacyToUtf8(legacy), text);
}

TEST(Text, Utf16Fields)
{
    char16_t field[6];
    std::memset(field, 0x55, sizeof field);
    EXPECT_TRUE(Utf8ToField("心电", field, 6));
    EXPECT_EQ(std::u16string(field, 6), std::u16string(u"心电\0\0\0\0", 6));
    EXPECT_EQ(FieldLength(field, 6), 2u);
    EXPECT_EQ(FieldToUtf8(field, 6), "心电");

    // Truncated to capacity - 1 units, never splitting a surrogate pair.
    EXPECT_FALSE(Utf8ToField("abcd\xF0\x9F\x92\x93", field, 6));
    EXPECT_EQ(std::u16string(field, 6), std::u16string(u"abcd\0\0", 6));
    EXPECT_FALSE(Utf8ToField("abcdefgh", field, 6));
    EXPECT_EQ(FieldToUtf8(field, 6), "abcde");

    // A field without terminator is read to its capacity.
    const char16_t full[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(FieldLength(full, 3), 3u);
    EXPECT_EQ(FieldToUtf8(full, 3), "xyz");
    EXPECT_EQ(FieldLength(static_cast<const char16_t*>(nullptr), 3), 0u);
    EXPECT_FALSE(Utf8ToField("a", field, 0));
}

// A caller's buffer with an optional length: the length bounds the text, so does the capacity,
// and a terminator ends it first. The buffer's fifth unit lies beyond its capacity of 4.
TEST(Text, BufferTextKeepsWithinLengthCapacityAndTerminator)
{
    const char16_t buffer[] = {u'a', u'b', u'c', u'd', u'e', 0};
    const char16_t early[] = {u'a', 0, u'c', u'd'};
    struct Case {
        const char16_t* buffer;
        int32_t length;
        int32_t capacity;
        std::u16string expected;
    } cases[] = {
        {buffer, 0, 4, u"abcd"},    // no length: up to the capacity
        {buffer, -1, 6, u"abcde"},  // no length: up to the terminator
        {buffer, 2, 4, u"ab"},      // the length bounds it
        {buffer, 9, 4, u"abcd"},    // a length beyond the capacity does not
        {early, 4, 4, u"a"},        // a terminator inside the length ends it
        {buffer, 3, 0, u""},        // no capacity, no text
        {buffer, 3, -5, u""},
        {nullptr, 3, 4, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BufferText(c.buffer, c.length, c.capacity), c.expected) << c.length << " " << c.capacity;
}

TEST(Text, LegacyFields)
{
    ScopedEnv env("QUENTA_CODEPAGE", std::nullopt);
    char field[6];
    std::memset(field, 'X', sizeof field);
    EXPECT_TRUE(Utf8ToLegacyField("中文", field, 6));
    EXPECT_EQ(std::string(field, 6), std::string("\xD6\xD0\xCE\xC4\0\0", 6));
    EXPECT_EQ(LegacyFieldToUtf8(field, 6), "中文");

    // Cut on a character boundary: "中文" needs 4 bytes, only 3 fit, so "文" goes whole.
    EXPECT_FALSE(Utf8ToLegacyField("中文", field, 4));
    EXPECT_EQ(std::string(field, 4), std::string("\xD6\xD0\0\0", 4));

    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldLength(full, 4), 4u);
    EXPECT_EQ(LegacyFieldToUtf8(full, 4), "abcd");
}

TEST(Text, CaseAndWhitespaceHelpers)
{
    EXPECT_TRUE(EqualsNoCase("Setting", "setting"));
    EXPECT_TRUE(EqualsNoCase("ABC_xyz1", "abc_XYZ1"));
    EXPECT_FALSE(EqualsNoCase("abc", "abd"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    EXPECT_FALSE(EqualsNoCase("[", "{"));  // 0x5B and 0x7B differ by 0x20 but are not letters
    EXPECT_TRUE(EqualsNoCase("心电", "心电"));
    EXPECT_EQ(ToLowerAscii("MixED 心 Z"), "mixed 心 z");
    EXPECT_EQ(TrimWhitespace(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimWhitespace("   "), "");
}

}  // namespace
}  // namespace platform
