/*
 * Finds a recorder card among the given volumes, or recognizes a chosen folder, by the files in
 * it, and reads the card's set-up into a case record. Three layouts are told apart: the ini card
 * is tried first, then the set-up file, then the Zelo 3 list. The ini reader goes key by key and
 * keeps the record's value where a key is missing, while the set-up-file reader decodes fixed byte
 * offsets of a header. The day count of a set-up-file card comes from probing the recording
 * itself.
 */
#include <HolterHost/RecorderCard.h>

#include <HolterBase/IniReadWrite.h>
#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/CaseFiles.h>

#include <platform/RemovableMedia.h>
#include <platform/Text.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool RecorderCardExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// A text field of the header: legacy code page, cut at the first 0, trailing blanks removed.
std::string HeaderText(const SetupFileHeader& h, size_t offset, size_t width)
{
    std::string text = platform::LegacyFieldToUtf8(reinterpret_cast<const char*>(h.data() + offset), width);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The leading decimal digits of a header field (0 when there are none).
int HeaderDigits(const SetupFileHeader& h, size_t offset, size_t width)
{
    int value = 0;
    for (size_t i = offset; i < offset + width && h[i] >= '0' && h[i] <= '9'; ++i)
        value = value * 10 + (h[i] - '0');
    return value;
}

// True when the 512 bytes at `offset` are all 0x00 or all 0xFF, or lie (partly) beyond the end
// of the file: space the recorder never wrote.
bool IsUnrecordedSector(std::ifstream& in, uint64_t fileLength, uint64_t offset)
{
    if (offset > fileLength || fileLength - offset < 512)
        return true;
    char sector[512];
    // Makes the stream usable for a further call: a read that ran into the end leaves the fail bit
    // set, and seekg then does nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(sector, sizeof sector))
        return true;
    const char first = sector[0];
    if (first != 0 && first != static_cast<char>(0xFF))
        return false;
    return std::all_of(sector, sector + sizeof sector, [first](char c) { return c == first; });
}

bool ReadHeader(const fs::path& datFile, SetupFileHeader& header)
{
    std::ifstream in(datFile, std::ios::binary);
    if (!in)
        return false;
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // A file shorter than the header is refused, so the callers can rely on every header byte.
    return in.gcount() == static_cast<std::streamsize>(header.size());
}

}  // namespace

SRecorderCardScan ScanRecorderCards(const std::vector<fs::path>& roots)
{
    SRecorderCardScan scan;
    for (const fs::path& root : roots) {
        if (!RecorderCardExists(root / kCardIniFile))
            continue;
        if (RecorderCardExists(root / kCardIniSamples)) {
            scan.Layout = RECORDER_BRASK3;
            scan.Root = root;
            scan.HasRecording = true;
            return scan;
        }
        // An ini file without samples ends the search for ini cards, but the other two layouts are
        // still tried, so this flag can be set together with HasRecording.
        scan.CardWithoutRecording = true;
        break;
    }
    for (const fs::path& root : roots) {
        if (RecorderCardExists(root / kCardSetupSamples)) {
            scan.Layout = RECORDER_SETUP_FILE;
            scan.Root = root;
            scan.HasRecording = true;
            return scan;
        }
    }
    for (const fs::path& root : roots) {
        if (RecorderCardExists(root / kCardZelo3Folder / kCardZelo3List)) {
            scan.Layout = RECORDER_ZELO3;
            scan.Root = root;
            scan.HasRecording = true;
            return scan;
        }
    }
    return scan;
}

SRecorderCardScan ScanRecorderCards()
{
    std::vector<fs::path> roots;
    for (const platform::RemovableVolume& volume : platform::RemovableVolumes())
        roots.push_back(volume.root);
    return ScanRecorderCards(roots);
}

// Tries the layouts in the order of the card scan, but an ini file without samples is not reported
// separately: it ends as kNoRecording when no other layout fits.
int RecognizeRecordingFolder(const fs::path& folder)
{
    if (RecorderCardExists(folder / kCardIniSamples) && RecorderCardExists(folder / kCardIniFile))
        return RECORDER_BRASK3;
    if (RecorderCardExists(folder / kCardSetupSamples))
        return RECORDER_SETUP_FILE;
    if (RecorderCardExists(folder / kCardZelo3Folder) && RecorderCardExists(folder / kCardZelo3Folder / kCardZelo3List))
        return RECORDER_ZELO3;
    return kNoRecording;
}

bool ReadIniCard(const fs::path& root, SDiagnosisInfo& info, bool readPatient)
{
    const fs::path file = root / kCardIniFile;
    if (!RecorderCardExists(file))
        return false;
    // The path is held by the class, not by an object, so the loads below depend on this call.
    CIniReadWrite::SetPath(file.string());
    // A number whose text is "ERROR" (any case) is missing as well, as texts are.
    auto loadInt = [](const char* section, const char* key, int& value) {
        std::string text;
        return CIniReadWrite::LoadStringW(section, key, text, INI_CUSTOM) == 0
               && CIniReadWrite::LoadInt(section, key, value, INI_CUSTOM) == 0;
    };
    auto loadText = [](const char* section, const char* key, std::string& value) {
        return CIniReadWrite::LoadStringW(section, key, value, INI_CUSTOM) == 0;
    };
    SRecordInfo& r = info.Record;
    int value = 0;
    std::string text;
    if (readPatient) {
        if (loadText("RecordInfo", "PatientNum", text))
            info.PatientNo = text;
        if (loadText("PatientInfo", "PatientName", text))
            info.Patient.Name = text;
        if (loadInt("PatientInfo", "Sex", value))
            info.Patient.Sex = static_cast<int16_t>(value);
        if (loadInt("PatientInfo", "Age", value))
            info.Patient.Age = static_cast<int16_t>(value);
    }
    if (loadText("RecordInfo", "StartTime", text))
        r.BeginRecordTime = CVelmoraDateTime::StringToTime(text);
    if (loadInt("RecordInfo", "VLPSwitch", value))
        r.VlpSwitch = static_cast<int16_t>(value);
    // Has to be read before the pace switch, whose stored value depends on the lead type.
    if (loadInt("RecordInfo", "LeadType", value))
        r.LeadType = value == 0 ? 3 : 12;
    if (loadInt("RecordInfo", "PaceSwitch", value)) {
        // 3-lead cards store the pacing channel + 5, 12-lead cards + 1: the record holds + 1.
        if (r.LeadType == 3 && value != 0)
            value -= 4;
        // Pacing channel 2 is stored as 7 on a 3-lead card and as 3 on a 12-lead card; both end as
        // 3.
        r.PaceSwitch = static_cast<int16_t>(value);
    }
    if (loadInt("RecordInfo", "SampleRate", value))
        r.SampleRate = value == 1 ? 1024 : value == 2 ? 128 : 256;
    if (loadInt("RecordInfo", "TimeLength", value)) {
        r.TimeLenth = value == 2 ? 172800 : value == 3 ? 259200 : 86400;
        info.DayCount = HolterDayCount(r.TimeLenth);
    }
    if (loadInt("RecordInfo", "RecorderType", value))
        r.DeviceType = value;
    if (loadInt("RecordInfo", "BatteryInfo", value))
        r.BatteryInfo = value;
    r.ADGain = 328;
    return true;
}

// Bytes 384-390 hold the year (low byte first), month, day and time, and bytes 391-393 the hours,
// minutes and seconds to add. Example: 23:50:40 plus 0:15:30 gives 70 seconds, then 66 minutes,
// then 24 hours, which ends as 00:06:10 with one extra day. An invalid date gives 0.
int64_t SetupFileStartTime(const SetupFileHeader& h)
{
    const int year = h[384] | (h[385] << 8);
    const int month = h[386];
    const int day = h[387];
    int hour = h[388] + h[391];
    int minute = h[389] + h[392];
    int second = h[390] + h[393];
    minute += second / 60;
    second %= 60;
    hour += minute / 60;
    minute %= 60;
    // Hours past midnight belong to the following days.
    const int extraDays = hour / 24;
    hour %= 24;
    const COleDateTime date(year, month, day, hour, minute, second);
    if (!date.IsValid())
        return 0;
    const int64_t time = CVelmoraDateTime::OleTimeConvertToVelmoraTime(date);
    // The day number sits in the high 32 bits, so the extra days are added there after the
    // conversion and month ends need no handling. A time of 0 stays 0.
    return time == 0 ? 0 : time + (static_cast<int64_t>(extraDays) << 32);
}

// The hours in byte 343 only decide whether to look further. From 48 hours on, the count comes
// from testing one sector a step past the base and one two steps past it: at 128 Hz with base 1536
// these are offsets 111027200 and 222052864. A file that cannot be opened counts as one day.
int SetupFileDayCount(const fs::path& datFile, const SetupFileHeader& h)
{
    const int days = h[343] / 24;
    if (days <= 1)
        return 1;
    std::error_code error;
    const uint64_t length = fs::file_size(datFile, error);
    std::ifstream in(datFile, std::ios::binary);
    if (error || !in)
        return 1;
    const int16_t rate = static_cast<int16_t>(h[306] | (h[307] << 8));
    // The clamp matters because a rate with its top bit set is negative here and would turn into a
    // huge unsigned step.
    const uint64_t step = static_cast<uint64_t>(std::max(rate / 128, 0)) * 111025664ull;
    const uint64_t base = h[341] == 1 ? 5488128ull : 1536ull;
    if (IsUnrecordedSector(in, length, base + step))
        return 1;
    if (IsUnrecordedSector(in, length, base + 2 * step))
        return 2;
    return 3;
}

// The header is read whole before the record is touched, so a failure leaves the record as it was.
// The length comes from the hours in byte 343 (24 gives 86400 seconds), while the day count
// depends on the sectors found recorded.
bool ReadSetupFileCard(const fs::path& datFile, SDiagnosisInfo& info, bool readPatient)
{
    SetupFileHeader h{};
    if (!ReadHeader(datFile, h))
        return false;
    if (readPatient) {
        info.Patient.Name = HeaderText(h, 0, 20);
        info.Patient.Age = static_cast<int16_t>(HeaderDigits(h, 20, 3));
        info.Patient.Sex = h[23] <= 1 ? h[23] : 0;
        info.PatientNo = HeaderText(h, 32, 16);
        const int year = HeaderDigits(h, 128, 4);
        const int month = HeaderDigits(h, 132, 2);
        const int day = HeaderDigits(h, 134, 2);
        info.Patient.Birthdate = 0;
        if (year != 0 && month != 0 && day != 0) {
            const COleDateTime birth(year, month, day, 0, 0, 0);
            if (birth.IsValid())
                info.Patient.Birthdate = CVelmoraDateTime::OleTimeConvertToVelmoraTime(birth);
        }
    }
    SRecordInfo& r = info.Record;
    r.LeadType = h[305];
    r.SampleRate = static_cast<int16_t>(h[306] | (h[307] << 8));
    r.ADGain = h[309];
    r.VlpSwitch = h[341];
    r.TimeLenth = h[343] * 3600;
    r.BeginRecordTime = SetupFileStartTime(h);
    r.PaceSwitch = h[394];
    r.DeviceType = RECORDER_SETUP_FILE;
    info.DayCount = SetupFileDayCount(datFile, h);
    return true;
}

int64_t CardCopySpaceNeeded(const SDiagnosisInfo& info, const fs::path& sampleFile)
{
    constexpr int64_t kMargin = 10485760;
    const SRecordInfo& r = info.Record;
    if (r.DeviceType == RECORDER_SETUP_FILE)
        return static_cast<int64_t>(r.LeadType) * r.SampleRate * 172800 + kMargin;
    std::error_code error;
    const uintmax_t size = fs::file_size(sampleFile, error);
    int64_t bytes = error ? 0 : static_cast<int64_t>(size);
    // The card holds 8 channels of a 12-lead recording and the stored form holds 12, which makes
    // 3/2 of the size.
    if (r.LeadType == 12)
        bytes = bytes * 3 / 2;
    return bytes + kMargin;
}
