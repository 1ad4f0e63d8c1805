// Text conversion and folder helpers over the platform text layer.
#include <WorkstationCommon/TextHelpers.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace workstation {
namespace {

// Converts text between UTF-8, UTF-16 and the legacy code page, lists folders and finds the
// program folder. UTF-16 is the hub: converting between the two 8-bit forms takes two steps
// through it. The raw converters check for null, call the platform conversion and copy the result
// into a new buffer; the string converters wrap them and copy once more. Nothing is kept between
// calls.
template <typename Char>
std::size_t TextLength(const Char* text)
{
    std::size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// Callers name Char explicitly because it can't be deduced from a std::basic_string argument. The
// view may refer to a temporary string, which lives until the call ends, after the copy is made.
template <typename Char>
std::unique_ptr<Char[]> NewBuffer(std::basic_string_view<Char> text)
{
    auto buffer = std::make_unique<Char[]>(text.size() + 1);  // value-initialised: zero-terminated
    std::copy(text.begin(), text.end(), buffer.get());
    return buffer;
}

}  // namespace

// Null gives null, but an empty text gives a buffer holding just the terminator, so callers can
// tell the two apart.
std::unique_ptr<char16_t[]> Utf8ToWideNew(const char* text)
{
    if (text == nullptr)
        return nullptr;
    return NewBuffer<char16_t>(platform::Utf8ToUtf16(text));
}

// The input must be zero-terminated, as TextLength scans for the zero without a limit.
std::unique_ptr<char[]> WideToUtf8New(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    return NewBuffer<char>(platform::Utf16ToUtf8(std::u16string_view(text, TextLength(text))));
}

std::unique_ptr<char16_t[]> AnsiToWideNew(const char* text)
{
    if (text == nullptr)
        return nullptr;
    return NewBuffer<char16_t>(platform::LegacyToUtf16(text));
}

std::unique_ptr<char[]> WideToAnsiNew(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    return NewBuffer<char>(platform::Utf16ToLegacy(std::u16string_view(text, TextLength(text))));
}

// The string converters go through the raw ones on a zero-terminated copy, so text after an
// embedded zero is cut exactly as the raw converters cut it.
std::u16string Utf8ToWString(std::string_view text)
{
    // A string_view need not end in a zero, hence the copy. The five characters "ab", zero, "cd"
    // come back as "ab".
    auto wide = Utf8ToWideNew(std::string(text).c_str());
    return wide ? std::u16string(wide.get()) : std::u16string();
}

std::string WideToUtf8String(std::u16string_view text)
{
    auto narrow = WideToUtf8New(std::u16string(text).c_str());
    return narrow ? std::string(narrow.get()) : std::string();
}

std::u16string AnsiToWString(std::string_view text)
{
    auto wide = AnsiToWideNew(std::string(text).c_str());
    return wide ? std::u16string(wide.get()) : std::u16string();
}

std::string WideToAnsiString(std::u16string_view text)
{
    auto narrow = WideToAnsiNew(std::u16string(text).c_str());
    return narrow ? std::string(narrow.get()) : std::string();
}

std::string AnsiToUtf8String(std::string_view text)
{
    auto wide = AnsiToWideNew(std::string(text).c_str());
    if (!wide)
        return {};
    auto narrow = WideToUtf8New(wide.get());
    return narrow ? std::string(narrow.get()) : std::string();
}

std::string Utf8ToAnsiString(std::string_view text)
{
    auto wide = Utf8ToWideNew(std::string(text).c_str());
    if (!wide)
        return {};
    auto narrow = WideToAnsiNew(wide.get());
    return narrow ? std::string(narrow.get()) : std::string();
}

int ListFolderFiles(std::u16string_view folder, std::vector<std::u16string>& files)
{
    const std::string folderUtf8 = platform::Utf16ToUtf8(folder);
    std::error_code error;
    // The error_code form reports a missing folder or a path that isn't a folder without throwing,
    // and `files` hasn't been touched yet.
    std::filesystem::directory_iterator it(std::filesystem::path(folderUtf8), error);
    if (error)
        return 0;
    std::vector<std::u16string> found;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            break;  // an entry vanished or the folder became unreadable: keep what was listed
        // If the type can't be read, is_directory returns false and the entry is listed as a file.
        // Symbolic links are followed, so a link to a folder is skipped.
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        // The folder text is used as passed, and the separator is added even if it already ends in
        // one: "/data/" and "a.txt" give "/data//a.txt".
        std::u16string path(folder);
        path += u'/';
        path += platform::Utf8ToUtf16(it->path().filename().string());
        found.push_back(std::move(path));
    }
    // Appends after whatever the caller already has in the list, which is neither cleared nor
    // checked for duplicates.
    files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return 1;
}

int DropFirstCharacter(char16_t* text)
{
    if (text == nullptr || text[0] == 0)
        return kNothingToDrop;
    // Move every character, the terminator included, one place towards the start.
    std::size_t i = 0;
    // The test looks at the unit just moved, so the loop ends once the terminator has been copied.
    // For "abc" it moves b, c and the zero. An empty text must be turned away beforehand, or the
    // first step would read past its terminator.
    do {
        text[i] = text[i + 1];
        ++i;
    } while (text[i - 1] != 0);
    return kCharacterDropped;
}

int DropFirstCharacter(std::u16string* text)
{
    if (text == nullptr || text->empty())
        return kNothingToDrop;
    text->erase(0, 1);
    return kCharacterDropped;
}

void GetProgramFolder(char16_t (&folder)[kProgramFolderChars])
{
    std::u16string path = platform::Utf8ToUtf16(platform::ProgramFolder().string());
    // Leaves room for a separator and the terminator: 258 units plus both fill the 260 exactly. A
    // path of 259 units falls back even if it already ends in '/'.
    if (path.empty() || path.size() + 1 >= kProgramFolderChars) {
        path = u".//";
    } else if (path.back() != u'/') {
        path += u'/';
    }
    // The zero fill supplies the terminator, since the copy below brings none.
    std::fill(std::begin(folder), std::end(folder), u'\0');
    std::copy(path.begin(), path.end(), folder);
}

std::u16string GetProgramFolder()
{
    char16_t folder[kProgramFolderChars];
    GetProgramFolder(folder);
    return std::u16string(folder);
}

}  // namespace workstation
