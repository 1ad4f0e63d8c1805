// Text conversion and folder helpers.
#include <WorkstationCommon/TextHelpers.h>

#include "TestFolder.h"

#include <platform/Folders.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace workstation {
namespace {

using test::TestFolder;

// The tests drive the text conversions between UTF-8, UTF-16 and the legacy code page, then the
// small helpers for buffers and folders built on them. Conversion cases run in both directions, so
// a fault on one side cannot hide behind the other. The folder tests use the same conversions to
// build UTF-16 paths from a TestFolder, which each such test creates for itself. No state passes
// between the tests, so they may run in any order.
TEST(TextHelpers, EmptyTextConvertsToEmptyInEveryDirection)
{
    EXPECT_EQ(Utf8ToWString(""), u"");
    EXPECT_EQ(WideToUtf8String(u""), "");
    EXPECT_EQ(AnsiToWString(""), u"");
    EXPECT_EQ(WideToAnsiString(u""), "");
    EXPECT_EQ(AnsiToUtf8String(""), "");
    EXPECT_EQ(Utf8ToAnsiString(""), "");
    auto wide = Utf8ToWideNew("");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide[0], u'\0');
    auto narrow = WideToAnsiNew(u"");
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow[0], '\0');
    // Null input gives a null result, while empty input gives an allocated buffer holding just the
    // terminator, so callers can tell the two apart.
    EXPECT_FALSE(Utf8ToWideNew(nullptr));
    EXPECT_FALSE(WideToUtf8New(nullptr));
}

TEST(TextHelpers, LegacyCodePageIsGb18030AndRoundTrips)
{
    // "中文" in GB18030 is D6 D0 CE C4.
    const std::string legacy = "\xD6\xD0\xCE\xC4";
    EXPECT_EQ(Utf8ToAnsiString("中文"), legacy);
    EXPECT_EQ(AnsiToUtf8String(legacy), "中文");
    EXPECT_EQ(WideToAnsiString(u"中文"), legacy);
    EXPECT_EQ(AnsiToWString(legacy), u"中文");
    // A character outside the BMP survives UTF-8 -> UTF-16 -> UTF-8.
    EXPECT_EQ(WideToUtf8String(Utf8ToWString("a\U0001F600b")), "a\U0001F600b");
    auto raw = WideToUtf8New(u"心电");
    ASSERT_TRUE(raw);
    EXPECT_STREQ(raw.get(), "心电");
}

TEST(TextHelpers, InvalidInputIsReplacedNotDropped)
{
    // A truncated UTF-8 sequence becomes U+FFFD, the text around it is kept.
    EXPECT_EQ(Utf8ToWString("a\xE4\xB8" "b").front(), u'a');
    // The literal is split because a hex escape takes as many hex digits as follow: "\xB8b" would
    // swallow the b that this line looks for.
    EXPECT_EQ(Utf8ToWString("a\xE4\xB8" "b").back(), u'b');
    // A lone surrogate is replaced; the characters around it stay.
    const std::u16string lone = {u'x', char16_t(0xD800), u'y'};
    const std::string legacy = WideToAnsiString(lone);
    // The x and y alone make two bytes, so a size above 2 proves that something stands in for the
    // surrogate.
    ASSERT_GT(legacy.size(), 2u);
    EXPECT_EQ(legacy.front(), 'x');
    EXPECT_EQ(legacy.back(), 'y');
}

TEST(TextHelpers, DropFirstCharacter)
{
    struct Case {
        std::u16string text;
        int result;
        std::u16string after;
    };
    const Case cases[] = {
        {u"abc", 0, u"bc"},
        {u"a", 0, u""},
        {u"", -1, u""},
        {u"心电图", 0, u"电图"},
    };
    for (const Case& c : cases) {
        // In a buffer with a guard after the terminator that must not be touched.
        char16_t buffer[8];
        // For "abc" the text and terminator fill indexes 0 to 3, and index 4 must still hold #
        // afterwards.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        std::copy(c.text.begin(), c.text.end(), buffer);
        buffer[c.text.size()] = u'\0';
        EXPECT_EQ(DropFirstCharacter(buffer), c.result);
        EXPECT_EQ(std::u16string(buffer), c.after);
        EXPECT_EQ(buffer[c.text.size() + 1], u'#') << "wrote past the old terminator";

        std::u16string s = c.text;
        EXPECT_EQ(DropFirstCharacter(&s), c.result);
        EXPECT_EQ(s, c.after);
    }
    // The cast picks the overload, since a bare nullptr would fit both pointer types.
    EXPECT_EQ(DropFirstCharacter(static_cast<char16_t*>(nullptr)), -1);
    EXPECT_EQ(DropFirstCharacter(static_cast<std::u16string*>(nullptr)), -1);
}

TEST(TextHelpers, ListFolderFilesListsFilesOnlyAndKeepsTheListOnFailure)
{
    TestFolder folder;
    const std::u16string base = Utf8ToWString(folder.Path().string());

    // The entry already in the list shows that results are appended and that a failed call leaves
    // the list alone.
    std::vector<std::u16string> files = {u"kept"};
    EXPECT_EQ(ListFolderFiles(base, files), 1);  // empty folder
    EXPECT_EQ(files, std::vector<std::u16string>{u"kept"});

    test::WriteBytes(folder / "a.ecg", "x");
    test::WriteBytes(folder / "心电.txt", "y");
    std::filesystem::create_directory(folder / "sub");
    test::WriteBytes(folder / "sub" / "inner.ecg", "z");

    files = {u"kept"};
    EXPECT_EQ(ListFolderFiles(base, files), 1);
    // One kept entry plus two files; sub and the file inside it are not counted.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], u"kept");
    std::vector<std::u16string> found(files.begin() + 1, files.end());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0], base + u"/a.ecg");
    EXPECT_EQ(found[1], base + u"/心电.txt");

    files = {u"kept"};
    EXPECT_EQ(ListFolderFiles(base + u"/missing", files), 0);
    EXPECT_EQ(ListFolderFiles(base + u"/a.ecg", files), 0);  // a file is not a folder
    EXPECT_EQ(files, std::vector<std::u16string>{u"kept"});
}

TEST(TextHelpers, ProgramFolderEndsWithSeparator)
{
    char16_t folder[kProgramFolderChars];
    GetProgramFolder(folder);
    const std::u16string text(folder);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), u'/');
    // parent_path() of a path ending in a separator only drops that separator, "/x/" giving "/x".
    EXPECT_EQ(std::filesystem::path(WideToUtf8String(text)).parent_path(), platform::ProgramFolder());
    EXPECT_EQ(GetProgramFolder(), text);
}

}  // namespace
}  // namespace workstation
