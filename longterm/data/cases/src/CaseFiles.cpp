#include <HolterCases/CaseFiles.h>

#include <string>

std::filesystem::path HolterDayFolder(const std::filesystem::path& caseFolder, int day)
{
    return caseFolder / ("day" + std::to_string(day));
}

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
        if (end > at + 4 && end < path.size() && IsSeparator(path[end]))
            return at;
    }
    return std::string_view::npos;
}

} // namespace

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
