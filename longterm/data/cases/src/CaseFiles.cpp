/*
 * Works out where the files of a long-term case lie, from path text alone and without touching the
 * disk. A case of several days keeps each day in a folder "dayN" with "_N" at the end of the file
 * name; HolterDayDataPath builds such a path from the one-day path and HolterCaseFilePath leads
 * back to the case path. The day count and day length helpers cut a recording into days of 86400
 * seconds, the last of which may be shorter. Day numbers start at 1, while HolterDayDataPath takes
 * an index from 0.
 */
#include <HolterCases/CaseFiles.h>

#include <HolterBase/Globe.h>

#include <algorithm>
#include <string>
#include <vector>

std::filesystem::path HolterDayFolder(const std::filesystem::path& caseFolder, int day)
{
    return caseFolder / ("day" + std::to_string(day));
}

// Reads the digits between the last underscore and the first dot: "/c/rec_2.dat" gives 2 and
// "rec_12b.dat" gives 12. 0 means the name holds no day number.
int HolterDayNumber(std::string_view fileName)
{
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const size_t underscore = fileName.rfind('_');
    const size_t dot = fileName.find('.');
    if (underscore == std::string_view::npos || dot == std::string_view::npos || dot <= underscore)
        return 0;
    // Leading decimal digits of the text between them, as a whole-number conversion reads it.
    int day = 0;
    for (size_t i = underscore + 1; i < dot; ++i) {
        const char ch = fileName[i];
        if (ch < '0' || ch > '9')
            break;
        // Tested before the multiplication, so day ends at 1000009 at most and cannot overflow an
        // int.
        if (day > 100000)
            return 0;  // not a day number
        day = day * 10 + (ch - '0');
    }
    return day;
}

namespace {

bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

// Position of the first day folder: a separator, "day", one or more digits, a separator.
size_t FindDayFolder(std::string_view path)
{
    for (size_t at = 0; at < path.size(); ++at) {
        if (!IsSeparator(path[at]) || path.substr(at + 1, 3) != "day")
            continue;
        size_t end = at + 4;
        while (end < path.size() && path[end] >= '0' && path[end] <= '9')
            ++end;
        // At least one digit is required, so "/day/" is passed over and the search goes on.
        if (end > at + 4 && end < path.size() && IsSeparator(path[end]))
            return at;
    }
    return std::string_view::npos;
}

} // namespace

// "/c/day2/rec_2.dat" becomes "/c/rec.dat". A path without a day folder, or whose name has no
// underscore, comes back unchanged, so converting twice does no harm.
std::string HolterCaseFilePath(std::string_view dayFilePath)
{
    const size_t day = FindDayFolder(dayFilePath);
    const size_t slash = dayFilePath.find_last_of("/\\");
    if (day == std::string_view::npos || slash == std::string_view::npos)
        return std::string(dayFilePath);
    const std::string_view name = dayFilePath.substr(slash + 1);
    if (name.find('_') == std::string_view::npos)
        return std::string(dayFilePath);
    const size_t dot = name.find('.');
    std::string_view stem = name.substr(0, dot);
    stem = stem.substr(0, stem.find('_'));
    std::string path(dayFilePath.substr(0, day + 1));  // the case folder and its separator
    path += stem;
    if (dot != std::string_view::npos)
        path += name.substr(dot);
    return path;
}

// With two or more days "/a/c1/day1/c1_1.dat" gives the folder "/a/c1" and the name "c1"; with one
// day only the file name is dropped. Both results are empty when it answers false.
bool HolterCaseFolder(std::string_view dataFilePath, int dayCount, std::filesystem::path& caseFolder,
                      std::string& caseName)
{
    caseFolder.clear();
    caseName.clear();
    std::string text(dataFilePath);
    for (char& ch : text) {
        if (ch == '\\')
            ch = '/';
    }
    std::vector<std::string> parts;
    CGlobe::StringPartition(parts, text, "/");
    const size_t dropped = dayCount >= 2 ? 2 : 1;  // the file name and the day folder
    if (parts.size() < dropped + 1)
        return false;
    std::filesystem::path folder = !text.empty() && text.front() == '/' ? "/" : "";
    for (size_t i = 0; i + dropped < parts.size(); ++i)
        folder /= parts[i];
    caseFolder = std::move(folder);
    caseName = parts[parts.size() - dropped - 1];
    return true;
}

std::filesystem::path HolterCaseSideFile(std::string_view dataFilePath, int dayCount, std::string_view extension)
{
    std::filesystem::path folder;
    std::string name;
    if (!HolterCaseFolder(dataFilePath, dayCount, folder, name))
        return {};
    return folder / (name + std::string(extension));
}

std::string HolterDayDataPath(std::string_view oneDayPath, int dayIndex)
{
    const size_t slash = oneDayPath.find_last_of("/\\");
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : oneDayPath.substr(0, slash + 1);
    const std::string_view file = oneDayPath.substr(folder.size());
    const size_t dot = file.rfind('.');
    const std::string_view name = file.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
    const std::string number = std::to_string(dayIndex + 1);
    // Reuses the separator the path already has, so a backslash path does not become a mixed one.
    const char separator = folder.empty() ? '/' : folder.back();
    std::string path(folder);
    path += "day" + number + separator;
    path += name;
    path += "_" + number;
    path += extension;
    return path;
}

// Rounds up to whole days: 86400 seconds are one day, 86401 are two. Zero or less still counts as
// one.
int HolterDayCount(int64_t seconds)
{
    if (seconds <= 86400)
        return 1;
    return static_cast<int>((seconds + 86399) / 86400);
}

int64_t HolterDaySeconds(int64_t seconds, int day)
{
    // Within this range the day starts before the recording ends, so the result is at least 1: of
    // 90000 seconds, day 2 has 3600.
    if (day < 1 || day > HolterDayCount(seconds) || seconds <= 0)
        return 0;
    const int64_t from = static_cast<int64_t>(day - 1) * 86400;
    return std::min<int64_t>(86400, seconds - from);
}
