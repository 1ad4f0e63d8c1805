// Folder table, value table, bounded formatting and time-stamp text.
#include <WorkstationCommon/SharedValues.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace workstation {
namespace {

// Gives the rest of the program its folder paths, numbered layout values, bounded formatted text
// and time stamps. The folders are resolved once, on the first GetFolders call, and both
// DataFolderText and value indexes 47 to 49 read that stored table, so they agree for the whole
// run. The UTF-16 formatters share FormatWide through a macro, while FormatAnsi260 formats
// straight into its buffer. Both time functions go through LocalTimeText, which reports failure
// and leaves its output text alone.
std::filesystem::path WithTrailingSeparator(std::filesystem::path folder)
{
    // The empty test keeps an unresolved folder from turning into "/", the root. "/tmp" becomes
    // "/tmp/", and "/tmp/" stays as it is.
    if (!folder.empty() && !folder.native().ends_with('/'))
        folder += "/";
    return folder;
}

// The integer entries of the value table; indexes 44 and 46 to 49 are texts.
constexpr std::array<int, kValueTableSize> kValues = {
    16775150, 16109992, 20, 20, 28, 30, 20, 20, 48, 36,   // 0-9
    56, 54, 48, 24, 200, 30, 24, 12, 5, 2,                 // 10-19
    14, 16, 28, 80, 76, 200, 396, 710, 24, 5,              // 20-29
    3, 2, 8, 19, 13, 15, 9, 4, 11, 9,                      // 30-39
    16, 6, 100, 25, 0, 4, 0, 0, 0, 0,                      // 40-49
};

// Formats UTF-8 text, converts it to UTF-16 and copies what fits into `buffer`.
int FormatWide(char16_t* buffer, std::size_t capacity, const char* format, va_list args)
{
    // The text is formatted twice, first to measure and then to write. vsnprintf uses up the
    // argument list it is given, so the measuring pass must run on a copy.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string utf8;
    // A formatting error (negative) or an empty result leaves utf8 empty, so the buffer becomes an
    // empty text and the result is 0.
    if (needed > 0) {
        // vsnprintf also writes a terminator, so a 5-byte result needs room for 6; the second
        // resize drops that extra byte again.
        utf8.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(utf8.data(), utf8.size(), format, args);
        utf8.resize(static_cast<std::size_t>(needed));
    }
    // Utf8ToField cuts at a code point boundary, zero-terminates and zero-fills the rest.
    platform::Utf8ToField(utf8, buffer, capacity);
    // The length is taken after the cut. With capacity 64, 62 units followed by a surrogate pair
    // give 62, because the pair would need 64 units beside the terminator.
    return static_cast<int>(platform::FieldLength(buffer, capacity));
}

// Must be the whole body of a variadic function whose last named parameter is `format`, since it
// declares variables and returns. `buffer` has to be an array reference: std::size takes the
// capacity from its type and would not compile for a pointer.
#define WORKSTATION_FORMAT_WIDE(buffer)                                       \
    va_list args;                                                             \
    va_start(args, format);                                                   \
    const int written = FormatWide(buffer, std::size(buffer), format, args);  \
    va_end(args);                                                             \
    return written

bool LocalTimeText(std::time_t time, std::string& text)
{
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return false;
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &local);
    if (n == 0)
        return false;
    text.assign(buffer, n);
    return true;
}

}  // namespace

const WorkstationFolders& GetFolders()
{
    static const WorkstationFolders folders = [] {
        WorkstationFolders f;
        f.data = WithTrailingSeparator(platform::DataFolder());
        f.temp = WithTrailingSeparator(platform::TempFolder());
        f.program = WithTrailingSeparator(platform::ProgramFolder());
        return f;
    }();
    return folders;
}

std::string DataFolderText()
{
    return GetFolders().data.string();
}

// The text cases are tested before the table, so the zeros that kValues holds at 44 and 46 to 49
// are placeholders that are not returned. Index 45 gives 4; -1 and 50 give 0.
TableValue GetValue(int index)
{
    switch (index) {
    case 44: return std::string("PNG");
    case 46: return std::string("GIF");
    case 47: return GetFolders().data.string();
    case 48: return GetFolders().temp.string();
    case 49: return GetFolders().program.string();
    default:
        if (index < 0 || index >= kValueTableSize)
            return 0;
        return kValues[static_cast<std::size_t>(index)];
    }
}

// No integer entry of the table is 0, so a result of 0 means a text entry or an index outside the
// table.
int GetValueInt(int index)
{
    const TableValue value = GetValue(index);
    const int* number = std::get_if<int>(&value);
    return number ? *number : 0;
}

int FormatText4096(char16_t (&buffer)[4096], const char* format, ...) { WORKSTATION_FORMAT_WIDE(buffer); }
int FormatText1024(char16_t (&buffer)[1024], const char* format, ...) { WORKSTATION_FORMAT_WIDE(buffer); }
int FormatText512(char16_t (&buffer)[512], const char* format, ...) { WORKSTATION_FORMAT_WIDE(buffer); }
int FormatText260(char16_t (&buffer)[260], const char* format, ...) { WORKSTATION_FORMAT_WIDE(buffer); }
int FormatText64(char16_t (&buffer)[64], const char* format, ...) { WORKSTATION_FORMAT_WIDE(buffer); }

int FormatAnsi260(char (&buffer)[260], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // After an error the buffer's content can't be relied on, so it is made an empty text.
    if (needed < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the full text would have had. A 300-byte result is therefore
    // reported as 259, the bytes really stored before the terminator.
    return needed < static_cast<int>(sizeof buffer) ? needed : static_cast<int>(sizeof buffer) - 1;
}

std::string GetTimestampText()
{
    std::string text;
    LocalTimeText(std::time(nullptr), text);
    return text;
}

bool FormatTime64(int64_t time, std::string& text)
{
    text.clear();
    // The convertible range of 64-bit calendar times: 1970-01-01 to 3000-12-31 23:59:59 UTC.
    constexpr int64_t kLastConvertible = 32535215999;
    // Checked before the conversion so that out-of-range times fail the same way in any time zone.
    // Time 0 is accepted and gives "19700101080000" where local time is UTC+8.
    if (time < 0 || time > kLastConvertible)
        return false;
    if (!LocalTimeText(static_cast<std::time_t>(time), text)) {
        text.clear();
        return false;
    }
    return true;
}

}  // namespace workstation
