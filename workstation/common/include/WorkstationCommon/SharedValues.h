// Small shared services of the workstation: the data, temporary and program folders, the table
// of numbered layout values, bounded text formatting and the time-stamp text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace workstation {

// The three folders every part of the program builds paths from. Each ends with '/', so a path
// inside is made by appending a name.
struct WorkstationFolders {
    std::filesystem::path data;     // $XDG_DATA_HOME/TavrinNET/ (created when missing)
    std::filesystem::path temp;     // the system temporary folder
    std::filesystem::path program;  // folder of the running program
};

// The folder table, filled on first use and kept until exit.
const WorkstationFolders& GetFolders();

// The data folder as text, with its trailing '/'.
std::string DataFolderText();

// One entry of the value table: an integer, or a text for indexes 44, 46 and 47 to 49.
using TableValue = std::variant<int, std::string>;

inline constexpr int kValueTableSize = 50;

// Entry `index` (0..49) of the value table; indexes 47 to 49 give the data, temporary and
// program folders. An index outside the table is a programming error: it gives the integer 0.
TableValue GetValue(int index);
// The integer of an entry (0 for a text entry or a bad index).
int GetValueInt(int index);

// printf-style formatting into fixed UTF-16 buffers (the format and arguments are UTF-8).
// A result that does not fit is cut at a character boundary to capacity-1 units; the buffer is
// always zero-terminated. Returns the number of UTF-16 units written (without the terminator).
int FormatText4096(char16_t (&buffer)[4096], const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatText1024(char16_t (&buffer)[1024], const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatText512(char16_t (&buffer)[512], const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatText260(char16_t (&buffer)[260], const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatText64(char16_t (&buffer)[64], const char* format, ...) __attribute__((format(printf, 2, 3)));
// The same for 8-bit text in a 260-byte buffer; bytes are copied as formatted.
int FormatAnsi260(char (&buffer)[260], const char* format, ...) __attribute__((format(printf, 2, 3)));

// The local time now as "%Y%m%d%H%M%S" (14 digits).
std::string GetTimestampText();
// A calendar time (seconds since 1970-01-01 UTC) as local time in the same form. Returns false
// and an empty text when the time cannot be converted.
bool FormatTime64(int64_t time, std::string& text);

}  // namespace workstation
