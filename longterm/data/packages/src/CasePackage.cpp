// The pieces of the case package that stand on their own: names, the header of a case record,
// the rescaling of position files and the choice of the activity length's offset.
#include <HolterPackages/CasePackage.h>

#include <HolterCases/CaseFiles.h>
#include <platform/Text.h>

#include <algorithm>
#include <fstream>
#include <cstring>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// Gives the text's length as UTF-16 bytes, two per code unit, cut to the low byte of the count:
// "Anna" gives 8, while 130 units make 260 and are stored as 4.
uint8_t PackageTextLength8(const std::string& utf8)
{
    return static_cast<uint8_t>((platform::Utf8ToUtf16(utf8).size() * 2) & 0xFFu);
}

// The same count for the longer texts, kept to 16 bits, so 130 units stay 260.
uint16_t PackageTextLength16(const std::string& utf8)
{
    return static_cast<uint16_t>((platform::Utf8ToUtf16(utf8).size() * 2) & 0xFFFFu);
}

// Splits a 64-bit time into two 32-bit halves. The shift works on the unsigned value, so a
// negative time keeps its bit pattern: -1 becomes -1 in both halves.
void PackagePutTime(int64_t value, int32_t& low, int32_t& high)
{
    low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
    high = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

// Puts the halves back together. The low half goes through uint32_t first, because a negative
// int32_t would otherwise widen with ones and overwrite the high half: low -1 with high 0 must
// give 4294967295.
int64_t PackageGetTime(int32_t low, int32_t high)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

}  // namespace

int64_t FileLength(const fs::path& path)
{
    // The error_code overloads keep a failed query from throwing; a folder, a missing file and a
    // file that vanishes between the two calls all come back as kNoFileLength.
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return kNoFileLength;
    const uintmax_t size = fs::file_size(path, error);
    return error ? kNoFileLength : static_cast<int64_t>(size);
}

// With suffix "_day2" a taken "20240105093000_day2.BBKP" leads to "20240105093000_day21.BBKP",
// then "..._day22.BBKP". Nothing is created here, so the name is free only as of the check.
fs::path CasePackagePath(const fs::path& folder, const COleDateTime& time, const std::string& suffix)
{
    const std::string stem = time.Format("%Y%m%d%H%M%S") + suffix;
    fs::path path = folder / (stem + ".BBKP");
    std::error_code error;
    // A failed query makes exists return false, which ends the search with the current name.
    for (int n = 1; fs::exists(path, error); ++n)
        path = folder / (stem + std::to_string(n) + ".BBKP");
    return path;
}

std::string CasePackageDaySuffix(const std::string& dataFilePath)
{
    std::string normal = dataFilePath;
    // Recorded paths may use backslashes, which are not separators on every platform; with slashes
    // the day number is read from the last component only. "D:\case\day3\rec_3.dat" gives "_day3".
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const int day = HolterDayNumber(normal);
    return day > 0 ? "_day" + std::to_string(day) : std::string();
}

// Clears the whole header before filling it, so a caller must set the part lengths after this
// call, not before. Numbers are masked to the width of their header field: an age of 300 would be
// stored as 44.
void FillCasePackageHeader(const SDiagnosisInfo& info, SCasePackageHeader& h)
{
    std::memset(&h, 0, sizeof h);
    h.HeaderSize = kCasePackageHeaderBytes;
    h.Version = kCasePackageVersion;
    // The length comes from the full text in UTF-16 bytes, while the slot receives the legacy
    // encoding within its own size, so the length does not tell how many slot bytes are used.
    const auto text8 = [](const std::string& utf8, uint8_t& length, char* slot, size_t size) {
        length = PackageTextLength8(utf8);
        platform::Utf8ToLegacyField(utf8, slot, size);
    };
    const auto text16 = [](const std::string& utf8, uint16_t& length, char* slot, size_t size) {
        length = PackageTextLength16(utf8);
        platform::Utf8ToLegacyField(utf8, slot, size);
    };
    text8(info.PatientNo, h.PatientNoLength, h.PatientNo, sizeof h.PatientNo);
    text8(info.Patient.Name, h.PatientNameLength, h.PatientName, sizeof h.PatientName);
    h.PatientType = static_cast<uint8_t>(info.Patient.Spare1 & 0xFF);
    h.Sex = static_cast<uint8_t>(info.Patient.Sex & 0xFF);
    h.Age = static_cast<uint8_t>(info.Patient.Age & 0xFF);
    PackagePutTime(info.Patient.Birthdate, h.BirthdateLow, h.BirthdateHigh);
    h.Height = static_cast<uint8_t>(info.Patient.Height & 0xFF);
    h.HeightUnit = static_cast<uint8_t>(info.Patient.HeightUnit & 0xFF);
    h.Weight = static_cast<uint8_t>(info.Patient.Weight & 0xFF);
    h.WeightUnit = static_cast<uint8_t>(info.Patient.WeightUnit & 0xFF);
    text8(info.ReportDoctor.DoctorNo, h.ReportDoctorNoLength, h.ReportDoctorNo, sizeof h.ReportDoctorNo);
    text8(info.ReportDoctor.DoctorName, h.ReportDoctorNameLength, h.ReportDoctorName, sizeof h.ReportDoctorName);
    text8(info.AdviceDoctor.DoctorNo, h.AdviceDoctorNoLength, h.AdviceDoctorNo, sizeof h.AdviceDoctorNo);
    text8(info.AdviceDoctor.DoctorName, h.AdviceDoctorNameLength, h.AdviceDoctorName, sizeof h.AdviceDoctorName);
    const SRecordInfo& r = info.Record;
    h.RecorderType = static_cast<uint8_t>(r.DeviceType & 0xFF);
    PackagePutTime(r.BeginRecordTime, h.BeginTimeLow, h.BeginTimeHigh);
    PackagePutTime(r.AnalysisTime, h.AnalysisTimeLow, h.AnalysisTimeHigh);
    PackagePutTime(r.PrintTime, h.ReportTimeLow, h.ReportTimeHigh);
    h.TimeLength = r.TimeLenth;
    h.LeadType = r.LeadType;
    h.SampleRate = r.SampleRate;
    h.Battery = r.BatteryInfo;
    h.ADGain = static_cast<int16_t>(r.ADGain & 0xFFFF);
    h.PaceSwitch = static_cast<uint8_t>(r.PaceSwitch & 0xFF);
    h.VlpSwitch = static_cast<uint8_t>(r.VlpSwitch & 0xFF);
    h.DayCount = static_cast<uint8_t>(info.DayCount & 0xFF);
    text16(info.ClinicalInfo, h.ClinicalInfoLength, h.ClinicalInfo, sizeof h.ClinicalInfo);
    text16(info.Diagnosis1, h.Diagnosis1Length, h.Diagnosis1, sizeof h.Diagnosis1);
    text16(info.Diagnosis2, h.Diagnosis2Length, h.Diagnosis2, sizeof h.Diagnosis2);
    text16(info.Diagnosis3, h.Diagnosis3Length, h.Diagnosis3, sizeof h.Diagnosis3);
    h.RecordSpare2 = static_cast<uint8_t>(r.Spare2 & 0xFF);
    h.RecordSpare3 = static_cast<uint8_t>(r.Spare3 & 0xFF);
}

// Takes each text from its whole slot and ignores the stored length fields. Record fields not
// assigned here, such as the file paths, keep their values, so the caller can fill in a record
// that already names its files.
void CaseRecordFromPackageHeader(const SCasePackageHeader& h, SDiagnosisInfo& info)
{
    const auto text = [](const char* slot, size_t size) { return platform::LegacyFieldToUtf8(slot, size); };
    info.PatientNo = text(h.PatientNo, sizeof h.PatientNo);
    info.Patient.Name = text(h.PatientName, sizeof h.PatientName);
    info.Patient.Spare1 = h.PatientType;
    info.Patient.Sex = h.Sex;
    info.Patient.Age = h.Age;
    info.Patient.Birthdate = PackageGetTime(h.BirthdateLow, h.BirthdateHigh);
    info.Patient.Height = h.Height;
    info.Patient.HeightUnit = h.HeightUnit;
    info.Patient.Weight = h.Weight;
    info.Patient.WeightUnit = h.WeightUnit;
    info.ReportDoctor.DoctorNo = text(h.ReportDoctorNo, sizeof h.ReportDoctorNo);
    info.ReportDoctor.DoctorName = text(h.ReportDoctorName, sizeof h.ReportDoctorName);
    info.AdviceDoctor.DoctorNo = text(h.AdviceDoctorNo, sizeof h.AdviceDoctorNo);
    info.AdviceDoctor.DoctorName = text(h.AdviceDoctorName, sizeof h.AdviceDoctorName);
    SRecordInfo& r = info.Record;
    r.DeviceType = h.RecorderType;
    r.BeginRecordTime = PackageGetTime(h.BeginTimeLow, h.BeginTimeHigh);
    r.AnalysisTime = PackageGetTime(h.AnalysisTimeLow, h.AnalysisTimeHigh);
    r.PrintTime = PackageGetTime(h.ReportTimeLow, h.ReportTimeHigh);
    r.TimeLenth = h.TimeLength;
    r.LeadType = h.LeadType;
    r.SampleRate = h.SampleRate;
    r.BatteryInfo = h.Battery;
    r.ADGain = h.ADGain;
    r.PaceSwitch = h.PaceSwitch;
    r.VlpSwitch = h.VlpSwitch;
    info.DayCount = h.DayCount;
    info.ClinicalInfo = text(h.ClinicalInfo, sizeof h.ClinicalInfo);
    info.Diagnosis1 = text(h.Diagnosis1, sizeof h.Diagnosis1);
    info.Diagnosis2 = text(h.Diagnosis2, sizeof h.Diagnosis2);
    info.Diagnosis3 = text(h.Diagnosis3, sizeof h.Diagnosis3);
}

void DividePositions(std::vector<uint8_t>& bytes, int factor, bool diaryFile)
{
    // Factor 1 would change nothing, and leaving here also keeps zero and negative factors away
    // from the division below.
    if (factor <= 1)
        return;
    const size_t words = bytes.size() / 4;
    // Words are put together byte by byte in little-endian order, so the result does not depend on
    // the machine's byte order or on the buffer's alignment.
    const auto get = [&](size_t i) {
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                                    static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
                                    static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    };
    const auto set = [&](size_t i, int32_t v) {
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFFu);
    };
    // Only a diary file can have the pair layout; a pacing file that happens to start with -1, 2
    // is divided throughout. With factor 4, a diary of -1, 2, 1000, 5, 2000, 1 becomes -1, 2, 250,
    // 5, 500, 1.
    const bool pairs = diaryFile && words >= 2 && get(0) == -1 && get(1) == 2;
    const size_t first = pairs ? 2 : 0;
    const size_t step = pairs ? 2 : 1;
    // In the pair layout a step of two passes over the flags. The division drops the remainder, so
    // position 1003 with factor 4 becomes 250.
    for (size_t i = first; i < words; i += step)
        set(i, get(i) / factor);
}

bool DecodeFittingPackageHeader(const unsigned char* bytes, size_t length, int64_t packageSize, int ownOffset,
                                SCasePackageHeader& header)
{
    const int other = ownOffset == kOlderCasePackageActivityOffset ? kCasePackageActivityOffset
                                                                   : kOlderCasePackageActivityOffset;
    // The caller's own offset is tried first and wins if both would fit. The second pass decodes
    // into the same header again, so nothing of the first reading is relied on. A header that
    // cannot be decoded ends the search at once.
    for (const int offset : {ownOffset, other}) {
        if (!DecodeCasePackageHeader(bytes, length, header, offset))
            return false;
        // The activity length counts only in version 1; for other versions it enters the sum as 0.
        const int64_t parts[6] = {header.RstLength,   header.DataLength, header.PaceLength, header.EventLength,
                                  header.VlpLength, header.Version == 1 ? header.ActLength : 0};
        int64_t sum = kCasePackageHeaderBytes;
        bool negative = false;
        for (const int64_t part : parts) {
            // The sum alone is not enough: parts of 500 and -500 would cancel out and still match
            // the package size.
            negative = negative || part < 0;
            sum += part;
        }
        if (!negative && sum == packageSize)
            return true;
    }
    // Clears the header so that a caller does not pick up lengths from the last offset tried.
    std::memset(&header, 0, sizeof header);
    return false;
}

bool ReadFittingPackageHeader(const std::string& path, SCasePackageHeader& header)
{
    // A file too short for a header is refused before it is opened.
    const int64_t size = FileLength(path);
    if (size < kCasePackageHeaderBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(kCasePackageHeaderBytes);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), kCasePackageHeaderBytes) ||
        !DecodeCasePackageHeader(bytes.data(), bytes.size(), header))
        return false;
    // The version is settled before the lengths are added, since it decides whether the activity
    // length counts.
    if (header.Version != 0 && header.Version != 1)
        return false;
    const int64_t act = header.Version == 1 ? header.ActLength : 0;
    const int64_t parts[6] = {header.RstLength, header.DataLength, header.PaceLength, header.EventLength,
                              header.VlpLength, act};
    int64_t sum = kCasePackageHeaderBytes;
    for (const int64_t part : parts) {
        if (part < 0)
            return false;
        sum += part;
    }
    // Unlike DecodeFittingPackageHeader, this accepts bytes after the last part: the lengths may
    // add up to less than the file's size, but not to more.
    return sum <= size && header.DayCount >= 1;
}

}  // namespace holter_view
