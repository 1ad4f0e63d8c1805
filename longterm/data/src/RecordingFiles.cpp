#include <HolterRecording/RecordingFiles.h>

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
