/*
 * Turns the text files of a Zelo 3 card into a list of recordings and a case record.
 * LoadZelo3RecordList cuts fixed columns out of the entry lines, decodes the two packed times in
 * each and keeps the entries that last long enough and have a valid INFO.txt. ReadZelo3InfoFile
 * then fills the case record from that INFO.txt and from the times of a chosen entry, so the list
 * comes first. Times are held as a day number plus milliseconds of the day, and lengths are
 * computed from these two parts.
 */
#include <HolterHost/Zelo3Card.h>

#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLines = 100000;  // a list longer than this is no recorder's list

// The lines of a text file without their line ends ("\n" or "\r\n"); at most `maxLines`.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines, size_t maxLines)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    // The count is tested first, so no line past the limit is read. A last line without a line end
    // still counts, and an empty file gives no lines.
    while (lines.size() < maxLines && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return true;
}

// Characters [from, from + count) of a line, shorter where the line ends.
std::string Mid(const std::string& line, size_t from, size_t count)
{
    // substr throws when the start lies past the end, so the test lets a short line give an empty
    // text instead.
    return from < line.size() ? line.substr(from, count) : std::string();
}

// Parsing stops at the first character that is no hex digit; an empty text gives 0.
uint32_t Hex(const std::string& text)
{
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// Text that does not start with a number gives 0, so an empty line cannot be told from a "0".
int Number(const std::string& text)
{
    return std::atoi(text.c_str());
}

// Two is the least width, not a limit: 7 gives "07" and 100 gives "100".
std::string TwoDigits(int64_t value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

// From the lowest bit up: 6 bits second, 6 minute, 5 hour, 5 day, 4 month and 6 for the year
// counted from 2012, which ends the range at 2075. For example 0x30CAA51E gives "2024-3-5
// 10:20:30".
SZelo3Time DecodeZelo3PackedTime(uint32_t packed)
{
    const int second = static_cast<int>(packed & 0x3F);
    const int minute = static_cast<int>((packed >> 6) & 0x3F);
    const int hour = static_cast<int>((packed >> 12) & 0x1F);
    const int day = static_cast<int>((packed >> 17) & 0x1F);
    const int month = static_cast<int>((packed >> 22) & 0x0F);
    const int year = static_cast<int>((packed >> 26) & 0x3F) + 2012;
    SZelo3Time t;
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
    t.Text = text;
    const COleDateTime date(year, month, day, hour, minute, second);
    // The bits can hold fields that form no date, such as month 0. Text is then set, but Time,
    // Days and Milliseconds keep their initial values.
    if (!date.IsValid())
        return t;
    t.Time = CVelmoraDateTime::OleTimeConvertToVelmoraTime(date);
    // The low half of Time is the milliseconds of the day, the high half the day number.
    t.Milliseconds = static_cast<int32_t>(t.Time & 0xFFFFFFFF);
    t.Days = static_cast<int32_t>(t.Time >> 32);
    return t;
}

// The milliseconds part goes negative over midnight and the days make up for it: 23:00 to 01:00 on
// the next day is 86400 - 79200 = 7200 seconds.
int64_t Zelo3LengthSeconds(const SZelo3Entry& e)
{
    return static_cast<int64_t>(e.End.Days - e.Start.Days) * 86400
           + (static_cast<int64_t>(e.End.Milliseconds) - e.Start.Milliseconds) / 1000;
}

bool IsZelo3InfoFileValid(const fs::path& infoFile)
{
    std::vector<std::string> lines;
    if (!ReadLines(infoFile, lines, 30))
        return false;
    return lines.size() >= 30 && Number(lines[29]) >= 3;
}

std::vector<SZelo3Entry> LoadZelo3RecordList(const fs::path& ecgFolder)
{
    std::vector<SZelo3Entry> entries;
    std::vector<std::string> lines;
    if (!ReadLines(ecgFolder / "EcgRecordList.txt", lines, kMaxLines))
        return entries;
    // The first two lines and the last line are no entries.
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        SZelo3Entry e;
        e.Name = Mid(line, 0, 4);
        e.Start = DecodeZelo3PackedTime(Hex(Mid(line, 4, 8)));
        e.End = DecodeZelo3PackedTime(Hex(Mid(line, 12, 8)));
        // Each clock time is cut to whole minutes before the subtraction: 10:00:59 to 10:01:00
        // counts as one minute, while 10:00:00 to 10:00:59 counts as none and is dropped.
        const int64_t minutes = static_cast<int64_t>(e.End.Days - e.Start.Days) * 1440 + e.End.Milliseconds / 60000
                                - e.Start.Milliseconds / 60000;
        if (minutes < 1 || e.Start.Time == 0 || e.End.Time == 0)
            continue;
        // The name comes from the card: only a plain folder name may choose a folder.
        if (!platform::IsSafeFileName(e.Name) || !IsZelo3InfoFileValid(ecgFolder / e.Name / "INFO.txt"))
            continue;
        const int64_t total = static_cast<int64_t>(e.End.Days - e.Start.Days) * 86400000
                              + e.End.Milliseconds - e.Start.Milliseconds;
        // Hours run on past 24: a total of 90065000 ms gives 25 hours and s = 65, so the text is
        // "25:01:05".
        const int64_t hours = total / 3600000;
        const int64_t s = total / 1000 - hours * 3600;
        e.LengthText = TwoDigits(hours) + ":" + TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
        entries.push_back(std::move(e));
    }
    return entries;
}

bool ReadZelo3InfoFile(const fs::path& infoFile, const SZelo3Entry& entry, SDiagnosisInfo& info)
{
    std::vector<std::string> lines;
    if (!ReadLines(infoFile, lines, 30))
        return false;
    lines.resize(30);  // lines past the end read as empty
    auto line = [&lines](int number) -> const std::string& { return lines[static_cast<size_t>(number - 1)]; };
    // UTF-8 on the card; bytes that are no UTF-8 become replacement characters.
    info.Patient.Name = platform::Utf16ToUtf8(platform::Utf8ToUtf16(line(11)));
    info.PatientNo = Mid(line(12), 5, std::string::npos);
    // An empty line reads as 0 and so stores 2. Numbers outside 0 to 2 leave the caller's value in
    // place.
    switch (Number(line(13))) {
    case 0: info.Patient.Sex = 2; break;
    case 1: info.Patient.Sex = 1; break;
    case 2: info.Patient.Sex = 0; break;
    default: break;
    }
    info.Patient.Age = static_cast<int16_t>(Number(line(14)));
    info.Patient.Height = static_cast<int16_t>(Number(line(15)));
    info.Patient.HeightUnit = 0;
    info.Patient.Weight = static_cast<int16_t>(Number(line(16)));
    info.Patient.WeightUnit = 0;
    SRecordInfo& r = info.Record;
    r.ADGain = 3495;
    r.SampleRate = Number(line(25));
    r.PaceSwitch = Number(line(27)) != 0 ? 1 : 0;
    r.LeadType = 3;
    r.BeginRecordTime = entry.Start.Time;
    const int64_t seconds = Zelo3LengthSeconds(entry);
    r.TimeLenth = static_cast<int32_t>(seconds);
    // A recording over midnight is not a day longer: the days follow from its length.
    info.DayCount = HolterDayCount(seconds);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // The birth date is today's date less the age in years. On 29 February 2024 an age of 45 leads
    // to 29 February 1979, which does not exist, so -1 is stored.
    const COleDateTime birth(now.GetYear() - info.Patient.Age, now.GetMonth(), now.GetDay(), now.GetHour(),
                             now.GetMinute(), now.GetSecond());
    info.Patient.Birthdate = birth.IsValid() ? CVelmoraDateTime::OleTimeConvertToVelmoraTime(birth) : -1;
    r.DeviceType = 4;
    return true;
}
