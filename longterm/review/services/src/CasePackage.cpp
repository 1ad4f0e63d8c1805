// The case package: export of one case day into a package file and import of a package into
// the files of a new case day.
#include <HolterServices/CasePackage.h>

#include <HolterServices/RstLayout.h>
#include "ServiceImpl.h"

#include <HolterCases/CaseFiles.h>
#include <platform/Text.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <limits>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// Copies exactly `length` bytes from the stream into the staged file in 2 MiB steps.
bool CopyPart(std::istream& in, int64_t length, StagedFile& out, std::vector<char>& buffer, ProgressCount& progress)
{
    while (length > 0) {
        const size_t step = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(buffer.size())));
        if (!in.read(buffer.data(), static_cast<std::streamsize>(step)) || !out.Write(buffer.data(), step))
            return false;
        length -= static_cast<int64_t>(step);
        progress.Add(static_cast<int64_t>(step));
    }
    return true;
}

uint8_t TextLength8(const std::string& utf8)
{
    return static_cast<uint8_t>((platform::Utf8ToUtf16(utf8).size() * 2) & 0xFFu);
}

uint16_t TextLength16(const std::string& utf8)
{
    return static_cast<uint16_t>((platform::Utf8ToUtf16(utf8).size() * 2) & 0xFFFFu);
}

void PutTime(int64_t value, int32_t& low, int32_t& high)
{
    low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu));
    high = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

int64_t GetTime(int32_t low, int32_t high)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

}  // namespace

int64_t FileLength(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return -1;
    const uintmax_t size = fs::file_size(path, error);
    return error ? -1 : static_cast<int64_t>(size);
}

fs::path CasePackagePath(const fs::path& folder, const COleDateTime& time, const std::string& suffix)
{
    const std::string stem = time.Format("%Y%m%d%H%M%S") + suffix;
    fs::path path = folder / (stem + ".BBKP");
    std::error_code error;
    for (int n = 1; fs::exists(path, error); ++n)
        path = folder / (stem + std::to_string(n) + ".BBKP");
    return path;
}

std::string CasePackageDaySuffix(const std::string& dataFilePath)
{
    std::string normal = dataFilePath;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const int day = HolterDayNumber(normal);
    return day > 0 ? "_day" + std::to_string(day) : std::string();
}

bool CaseFolderOfDataFile(const std::string& dataFilePath, int dayCount, fs::path& folder, std::string& name)
{
    std::string normal = dataFilePath;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    fs::path p = fs::path(normal).lexically_normal().parent_path();
    if (dayCount > 1)
        p = p.parent_path();
    if (p.empty() || !p.has_filename() || p == p.root_path())
        return false;
    folder = p;
    name = p.filename().string();
    return !name.empty();
}

void FillCasePackageHeader(const SDiagnosisInfo& info, SCasePackageHeader& h)
{
    std::memset(&h, 0, sizeof h);
    h.HeaderSize = kCasePackageHeaderBytes;
    h.Version = kCasePackageVersion;
    const auto text8 = [](const std::string& utf8, uint8_t& length, char* slot, size_t size) {
        length = TextLength8(utf8);
        platform::Utf8ToLegacyField(utf8, slot, size);
    };
    const auto text16 = [](const std::string& utf8, uint16_t& length, char* slot, size_t size) {
        length = TextLength16(utf8);
        platform::Utf8ToLegacyField(utf8, slot, size);
    };
    text8(info.PatientNo, h.PatientNoLength, h.PatientNo, sizeof h.PatientNo);
    text8(info.Patient.Name, h.PatientNameLength, h.PatientName, sizeof h.PatientName);
    h.PatientType = static_cast<uint8_t>(info.Patient.Spare1 & 0xFF);
    h.Sex = static_cast<uint8_t>(info.Patient.Sex & 0xFF);
    h.Age = static_cast<uint8_t>(info.Patient.Age & 0xFF);
    PutTime(info.Patient.Birthdate, h.BirthdateLow, h.BirthdateHigh);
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
    PutTime(r.BeginRecordTime, h.BeginTimeLow, h.BeginTimeHigh);
    PutTime(r.AnalysisTime, h.AnalysisTimeLow, h.AnalysisTimeHigh);
    PutTime(r.PrintTime, h.ReportTimeLow, h.ReportTimeHigh);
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

void CaseRecordFromPackageHeader(const SCasePackageHeader& h, SDiagnosisInfo& info)
{
    const auto text = [](const char* slot, size_t size) { return platform::LegacyFieldToUtf8(slot, size); };
    info.PatientNo = text(h.PatientNo, sizeof h.PatientNo);
    info.Patient.Name = text(h.PatientName, sizeof h.PatientName);
    info.Patient.Spare1 = h.PatientType;
    info.Patient.Sex = h.Sex;
    info.Patient.Age = h.Age;
    info.Patient.Birthdate = GetTime(h.BirthdateLow, h.BirthdateHigh);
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
    r.BeginRecordTime = GetTime(h.BeginTimeLow, h.BeginTimeHigh);
    r.AnalysisTime = GetTime(h.AnalysisTimeLow, h.AnalysisTimeHigh);
    r.PrintTime = GetTime(h.ReportTimeLow, h.ReportTimeHigh);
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
    if (factor <= 1)
        return;
    const size_t words = bytes.size() / 4;
    const auto get = [&](size_t i) {
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[4 * i]) | static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                                    static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
                                    static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    };
    const auto set = [&](size_t i, int32_t v) {
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFFu);
    };
    const bool pairs = diaryFile && words >= 2 && get(0) == -1 && get(1) == 2;
    const size_t first = pairs ? 2 : 0;
    const size_t step = pairs ? 2 : 1;
    for (size_t i = first; i < words; i += step)
        set(i, get(i) / factor);
}

}  // namespace holter_view

using namespace holter_view;

static bool ExportCaseDay(CHolterRstFileReadAndWrite::Impl* d, SDiagnosisInfo* info)
{
    d->lastPercent = -1;
    d->lastPackagePath.clear();
    const auto fail = [&] {
        d->ReportFinished();
        return false;
    };
    if (info == nullptr)
        return fail();
    const bool multiDay = info->DayCount > 1;
    const COleDateTime stamp = multiDay ? d->exportTime : COleDateTime::GetCurrentTime();
    if (multiDay)
        d->AdvanceDay(info->DayCount);
    fs::path caseFolder;
    std::string caseName;
    const SRecordInfo& r = info->Record;
    if (!CaseFolderOfDataFile(r.DataFilePath, info->DayCount, caseFolder, caseName))
        return fail();
    const fs::path side = caseFolder / caseName;
    // Part sources in package order; a missing side file gives an empty part and is not created.
    const fs::path sources[6] = {r.RstFilePath, r.DataFilePath, side.string() + ".Pac",
                                 side.string() + ".Evt", side.string() + ".ZVlp", side.string() + ".Act"};
    int64_t lengths[6];
    for (int i = 0; i < 6; ++i)
        lengths[i] = std::max<int64_t>(FileLength(sources[i]), 0);
    if (FileLength(sources[1]) < 0)
        return fail();  // no recording, no package
    if (r.PaceSwitch == 0)
        lengths[2] = 0;
    if (r.DeviceType != 2 || !LatePotentialsOn(r.VlpSwitch))
        lengths[4] = 0;
    int64_t total = kCasePackageHeaderBytes;
    for (int64_t length : lengths) {
        if (length > std::numeric_limits<int32_t>::max())
            return fail();  // the header holds 32-bit lengths
        total += length;
    }

    SCasePackageHeader header;
    FillCasePackageHeader(*info, header);
    header.RstLength = static_cast<int32_t>(lengths[0]);
    header.DataLength = static_cast<int32_t>(lengths[1]);
    header.PaceLength = static_cast<int32_t>(lengths[2]);
    header.EventLength = static_cast<int32_t>(lengths[3]);
    header.VlpLength = static_cast<int32_t>(lengths[4]);
    header.ActLength = static_cast<int32_t>(lengths[5]);
    std::vector<unsigned char> headerBytes(kCasePackageHeaderBytes);
    EncodeCasePackageHeader(header, headerBytes.data());

    const fs::path target = CasePackagePath(d->exportFolder, stamp, multiDay ? CasePackageDaySuffix(r.DataFilePath) : "");
    StagedFile out(target);
    ProgressCount progress{*d, total};
    if (!out.Write(headerBytes.data(), headerBytes.size()))
        return fail();
    progress.Add(kCasePackageHeaderBytes);
    std::vector<char> buffer(kPackageChunkBytes);
    for (int i = 0; i < 6; ++i) {
        if (lengths[i] == 0)
            continue;
        std::ifstream in(sources[i], std::ios::binary);
        if (!in || !CopyPart(in, lengths[i], out, buffer, progress))
            return fail();
    }
    const bool done = out.Commit();
    if (done)
        d->lastPackagePath = target.string();
    d->ReportFinished();
    return done;
}

namespace {

// Copies the data part into the destination, averaged down to the base rate.
bool ConvertDataPart(std::istream& in, int64_t length, int rate, int leads, StagedFile& out, ProgressCount& progress)
{
    const int factor = rate / kPackageBaseRate;
    const size_t frameBytes = static_cast<size_t>(leads) * 2;
    const size_t chunkFrames = static_cast<size_t>(rate) * 1200;  // twenty minutes
    std::vector<int16_t> frames;
    std::vector<int16_t> averaged;
    std::vector<uint8_t> outBytes;
    std::vector<uint8_t> raw;
    while (length > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(length, static_cast<int64_t>(chunkFrames * frameBytes)));
        raw.resize(want);
        if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(want)))
            return false;
        length -= static_cast<int64_t>(want);
        progress.Add(static_cast<int64_t>(want));
        if (factor == 1) {
            if (!out.Write(raw.data(), raw.size()))
                return false;
            continue;
        }
        const size_t count = want / frameBytes;
        frames.resize(count * static_cast<size_t>(leads));
        for (size_t i = 0; i < count * static_cast<size_t>(leads); ++i)
            frames[i] = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        AverageFrames(frames.data(), count, leads, factor, averaged);
        outBytes.resize(averaged.size() * 2);
        for (size_t i = 0; i < averaged.size(); ++i) {
            outBytes[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(averaged[i]) & 0xFFu);
            outBytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(averaged[i]) >> 8);
        }
        if (!out.Write(outBytes.data(), outBytes.size()))
            return false;
    }
    return true;
}

// A small part read whole (its length is bounded by the package), optionally rescaled.
bool CopySmallPart(std::istream& in, int64_t length, const fs::path& target, int factor, int kind,
                   ProgressCount& progress)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
        return false;
    if (kind > 0)
        DividePositions(bytes, factor, kind == 2);
    progress.Add(length);
    StagedFile out(target);
    return out.Write(bytes.data(), bytes.size()) && out.Commit();
}

}  // namespace

static bool ImportCaseDay(CHolterRstFileReadAndWrite::Impl* d, SDiagnosisInfo* info)
{
    d->lastPercent = -1;
    const auto fail = [&] {
        d->ReportFinished();
        return false;
    };
    if (info == nullptr)
        return fail();
    const std::string package = info->Record.RstFilePath;
    const std::string data = info->Record.DataFilePath;
    info->Record.RstFilePath = data + "Rst";
    info->Record.RstOrgFilePath = data + "RstOrg";
    if (info->DayCount > 1)
        d->AdvanceDay(info->DayCount);
    fs::path caseFolder;
    std::string caseName;
    if (data.empty() || !CaseFolderOfDataFile(data, info->DayCount, caseFolder, caseName))
        return fail();

    std::ifstream in(package, std::ios::binary);
    const int64_t size = FileLength(package);
    std::vector<unsigned char> headerBytes(kCasePackageHeaderBytes);
    SCasePackageHeader h;
    if (!in || size < kCasePackageHeaderBytes ||
        !in.read(reinterpret_cast<char*>(headerBytes.data()), kCasePackageHeaderBytes) ||
        !DecodeCasePackageHeader(headerBytes.data(), headerBytes.size(), h))
        return fail();
    const int64_t act = h.Version == 1 ? h.ActLength : 0;
    const int64_t parts[6] = {h.RstLength, h.DataLength, h.PaceLength, h.EventLength, h.VlpLength, act};
    int64_t sum = kCasePackageHeaderBytes;
    for (int64_t part : parts) {
        if (part < 0)
            return fail();
        sum += part;
    }
    // The lengths must fit the package; the rate must allow the conversion to 128 Hz.
    if (sum > size || h.SampleRate < kPackageBaseRate || h.LeadType <= 0 || h.LeadType > kPackageMaxLeads)
        return fail();
    const int factor = h.SampleRate / kPackageBaseRate;
    ProgressCount progress{*d, 2 * parts[0] + parts[1] + parts[2] + parts[3] + parts[4] + parts[5]};

    // The result file follows the recording: its positions are converted with the samples. A
    // result file the reader refuses holds no position it could show and is kept as it came.
    std::vector<uint8_t> rstBytes(static_cast<size_t>(parts[0]));
    if (parts[0] > 0 && !in.read(reinterpret_cast<char*>(rstBytes.data()), static_cast<std::streamsize>(parts[0])))
        return fail();
    progress.Add(parts[0]);
    if (factor > 1)
        DivideRstPositions(rstBytes, factor);
    {
        StagedFile rst(info->Record.RstFilePath);
        if (!rst.Write(rstBytes.data(), rstBytes.size()) || !rst.Commit())
            return fail();
    }
    {
        StagedFile out(data);
        if (!ConvertDataPart(in, parts[1], h.SampleRate, h.LeadType, out, progress) || !out.Commit())
            return fail();
    }
    const std::string side = (caseFolder / caseName).string();
    if (info->Record.PaceSwitch != 0) {
        if (!CopySmallPart(in, parts[2], side + ".Pac", factor, 1, progress))
            return fail();
    } else {
        in.ignore(parts[2]);
    }
    if (!CopySmallPart(in, parts[3], side + ".Evt", factor, 2, progress))
        return fail();
    if (info->Record.DeviceType == 2 && LatePotentialsOn(info->Record.VlpSwitch)) {
        if (!CopySmallPart(in, parts[4], side + ".ZVlp", 1, 0, progress))
            return fail();
    } else {
        in.ignore(parts[4]);
    }
    if (h.Version == 1 && !CopySmallPart(in, parts[5], side + ".Act", 1, 0, progress))
        return fail();
    // "RstOrg" is the copy of the whole new "Rst".
    StagedFile org(info->Record.RstOrgFilePath);
    const bool done = org.Write(rstBytes.data(), rstBytes.size()) && org.Commit();
    progress.Add(parts[0]);
    // The recording now holds 128 samples per second; the record says so.
    info->Record.SampleRate = factor > 1 ? kPackageBaseRate : info->Record.SampleRate;
    d->ReportFinished();
    return done;
}

// No exception leaves the service (a package can ask for more memory than there is). The
// outcome is kept for the caller, who reads it once the job has returned.
bool CHolterRstFileReadAndWrite::ExportCase(SDiagnosisInfo* info)
{
    d->lastTransferDone = false;
    try {
        return d->lastTransferDone = ExportCaseDay(d.get(), info);
    } catch (...) {
        d->ReportFinished();
        return false;
    }
}

bool CHolterRstFileReadAndWrite::ImportCase(SDiagnosisInfo* info)
{
    d->lastTransferDone = false;
    try {
        return d->lastTransferDone = ImportCaseDay(d.get(), info);
    } catch (...) {
        d->ReportFinished();
        return false;
    }
}

bool CHolterRstFileReadAndWrite::LastTransferDone() const { return d->lastTransferDone; }

std::string CHolterRstFileReadAndWrite::LastPackagePath() const { return d->lastPackagePath; }
