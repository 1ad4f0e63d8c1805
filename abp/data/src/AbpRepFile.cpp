// The ABP recorder file (patient fields, recorder settings and the table of measurements, read
// at fixed offsets) and the case data file (one block of wave and cuff pressures per reading).
#include "AbpContext.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <platform/Text.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace {

constexpr std::size_t kRepCountAt = 260;
constexpr std::size_t kRepDurationAt = 265;
constexpr std::size_t kRepNameAt = 528;
constexpr std::size_t kRepAgeAt = 548;
constexpr std::size_t kRepHeightAt = 552;
constexpr std::size_t kRepWeightAt = 555;
constexpr std::size_t kRepNumberAt = 560;
constexpr std::size_t kRepStartAt = 610;
constexpr std::size_t kRepDayStartAt = 621;
constexpr std::size_t kRepDayIntervalAt = 624;
constexpr std::size_t kRepNightStartAt = 625;
constexpr std::size_t kRepNightIntervalAt = 628;
constexpr std::size_t kRepMeasuresAt = 24592;
constexpr std::size_t kRepMeasureBytes = 16;
// The most a recorder file holds that is read: 255 measurements after the table's offset.
constexpr std::size_t kRepReadBytes = kRepMeasuresAt + 255 * kRepMeasureBytes;
constexpr int kAbpBlockBytes = CAbpDataMgr::kWaveBlockBytes + CAbpDataMgr::kPressureBlockBytes;

// The bytes of a recorder file that are read; what the file lacks reads as zero.
// False when the file cannot be opened.
bool RepReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(kRepReadBytes, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return true;
}

// A text field with its trailing spaces and zero bytes removed, up to its first zero byte.
std::string RepTrimmedField(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t size)
{
    std::size_t end = size;
    while (end > 0 && (bytes[at + end - 1] == ' ' || bytes[at + end - 1] == 0))
        --end;
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), end);
    return text.substr(0, text.find('\0'));
}

// The leading decimal digits of a field (after leading spaces); 0 when there are none.
int RepDecimal(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t size)
{
    std::size_t i = 0;
    while (i < size && bytes[at + i] == ' ')
        ++i;
    int value = 0;
    for (; i < size && bytes[at + i] >= '0' && bytes[at + i] <= '9'; ++i)
        value = value * 10 + (bytes[at + i] - '0');
    return value;
}

// The review's interval list index of a recorder interval in minutes; other values stay as they are.
int16_t RepIntervalIndex(unsigned char minutes)
{
    static constexpr std::array<unsigned char, 10> kMinutes = {5, 10, 15, 30, 45, 60, 90, 120, 180, 240};
    const auto it = std::find(kMinutes.begin(), kMinutes.end(), minutes);
    return it == kMinutes.end() ? static_cast<int16_t>(minutes) : static_cast<int16_t>(it - kMinutes.begin());
}

// The reading's status from the recorder's result code: 0 and 18 as they are, else the low four
// bits, a code without them being a manual measurement.
int16_t RepStatus(unsigned char code)
{
    if (code == 0 || code == 18)
        return code;
    return (code & 0x0F) != 0 ? static_cast<int16_t>(code & 0x0F) : kAbpStatusManual;
}

unsigned RepLe16(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return bytes[at] | (unsigned{bytes[at + 1]} << 8);
}

}  // namespace

int CAbpDataMgr::ReadPatientFromRepFile()
{
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patients->GetDiagnosisInfo(info);
    const std::string repPath = CAbpDataMgr::RecorderPathOf(info.Record.DataFilePath);
    std::vector<unsigned char> bytes;
    if (!RepReadFile(repPath, bytes))
        return 0;
    info.Record.RstOrgFilePath = repPath;
    info.Record.RstFilePath.clear();

    info.Patient.Name = platform::LegacyToUtf8(RepTrimmedField(bytes, kRepNameAt, 20));
    const int age = RepDecimal(bytes, kRepAgeAt, 3);
    info.Patient.Age = static_cast<int16_t>(age);
    info.Patient.Sex = abpdata::RecorderSexCode(bytes[abpdata::kRecorderSexAt]);
    info.Patient.Height = static_cast<int16_t>(RepDecimal(bytes, kRepHeightAt, 3));
    info.Patient.Weight = static_cast<int16_t>(RepDecimal(bytes, kRepWeightAt, 5));
    info.Record.DayTimeInterval = RepIntervalIndex(bytes[kRepDayIntervalAt]);
    info.Record.NightTimeInterval = RepIntervalIndex(bytes[kRepNightIntervalAt]);
    // The patient number is UTF-8; a malformed sequence is replaced rather than kept.
    info.PatientNo = platform::Utf16ToUtf8(platform::Utf8ToUtf16(RepTrimmedField(bytes, kRepNumberAt, 16)));

    const int year = std::max<int>(1900, static_cast<int>(RepLe16(bytes, kRepStartAt)));
    const COleDateTime start(year, bytes[kRepStartAt + 2], bytes[kRepStartAt + 3], bytes[kRepStartAt + 4],
                             bytes[kRepStartAt + 5], bytes[kRepStartAt + 6]);
    // Fields that form no date and time leave the start unset (0).
    info.Record.BeginRecordTime = CVelmoraDateTime::OleTimeConvertToVelmoraTime(start);

    // The birth date: the clock's date and time, the age earlier; a 29 February lands on the
    // 28th in years without that day.
    const COleDateTime now = m_clock ? m_clock() : COleDateTime::GetCurrentTime();
    if (now.IsValid()) {
        const int birthYear = now.GetYear() - age;
        int day = now.GetDay();
        const bool leap = (birthYear % 4 == 0 && birthYear % 100 != 0) || birthYear % 400 == 0;
        if (now.GetMonth() == 2 && day == 29 && !leap)
            day = 28;
        const COleDateTime birth(birthYear, now.GetMonth(), day, now.GetHour(), now.GetMinute(), now.GetSecond());
        info.Patient.Birthdate = CVelmoraDateTime::OleTimeConvertToVelmoraTime(birth);
    }

    const auto duration = [&](std::size_t k) { return static_cast<int>(static_cast<signed char>(bytes[kRepDurationAt + k])); };
    info.Record.TimeLenth = duration(0) * 3600 + duration(1) * 60 + duration(2);
    info.Record.DeviceType = 5;
    patients->SetDiagnosisInfo(info);
    return 1;
}

int CAbpDataMgr::ConverRepToLocal()
{
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patients->GetDiagnosisInfo(info);
    const std::string repPath = CAbpDataMgr::RecorderPathOf(info.Record.DataFilePath);
    const int s0 = CVelmoraDateTime::MsOf(info.Record.BeginRecordTime) / 1000;
    std::vector<unsigned char> bytes;
    if (!RepReadFile(repPath, bytes))
        return 1;

    SAbpAnalysisArgu ana;
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->GetCfgABPAna(ana);
    ana.DayTimeStart = bytes[kRepDayStartAt] * 3600 + bytes[kRepDayStartAt + 1] * 60;
    ana.NightTimeStart = bytes[kRepNightStartAt] * 3600 + bytes[kRepNightStartAt + 1] * 60;
    ana.RecordDayTimeStart = ana.DayTimeStart - s0;
    ana.RecordNightTimeStart = ana.NightTimeStart - s0;

    ReleaseData();
    const int count = bytes[kRepCountAt];
    info.Record.MeasureCount = static_cast<int16_t>(count);
    m_readings.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::size_t at = kRepMeasuresAt + static_cast<std::size_t>(i) * kRepMeasureBytes;
        const unsigned char* m = bytes.data() + at;
        SAbpBpInfo r;
        r.hour = m[0];
        r.minute = m[1];
        r.sys = static_cast<int16_t>(m[2] + m[7]);
        r.map = static_cast<int16_t>(m[3] + m[7]);
        r.dia = static_cast<int16_t>(m[4] + m[7]);
        r.heartRate = m[5];
        r.pulsePressure = static_cast<int16_t>(r.sys - r.dia);
        r.status = RepStatus(m[6]);
        r.printMark = m[14];
        r.pressureBase = m[7];
        r.sysIndex = static_cast<int16_t>(RepLe16(bytes, at + 8));
        r.mapIndex = static_cast<int16_t>(RepLe16(bytes, at + 10));
        r.diaIndex = static_cast<int16_t>(RepLe16(bytes, at + 12));
        r.exclusion = m[15];
        m_readings.push_back(r);
    }

    info.Record.RstOrgFilePath = repPath;
    info.Record.RstFilePath = abpdata::WithExtension(repPath, "result");
    info.Record.RecordInfoId = -1;
    patients->SetDiagnosisInfo(info);
    env->SetCfgABPAna(ana);
    if (ReCalcAll() != 0) {
        // Not saved: the case names no result file, so its next opening converts it again
        // instead of failing on a file that was never written.
        SRecordInfo record;
        patients->GetRecordInfo(record);
        record.RstFilePath.clear();
        patients->SetRecordInfo(record);
    }
    return 0;
}

namespace {

// Reads `size` bytes at `offset` of the case data file into `to` (zero beyond the file's end).
// False when the file cannot be opened.
bool AbpReadBlock(const std::string& path, int64_t offset, char* to, std::size_t size)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::memset(to, 0, size);
    in.seekg(offset);
    if (in)
        in.read(to, static_cast<std::streamsize>(size));
    return true;
}

}  // namespace

int CAbpDataMgr::GetWave(std::vector<short>& out, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_readings.size())
        return 1;
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    unsigned char block[kWaveBlockBytes];
    if (!AbpReadBlock(record.DataFilePath, int64_t{index} * kAbpBlockBytes, reinterpret_cast<char*>(block),
                      sizeof block))
        return 1;
    std::vector<short> wave(kWaveBlockBytes, 0);
    for (int i = 0; i < kWaveBlockBytes / 2; ++i)
        wave[i] = static_cast<short>(block[2 * i] | (block[2 * i + 1] << 8));
    // The wave ends at its end marker: 0 for a wave starting low, else 0xFF00.
    const short marker = wave[0] <= 512 ? 0 : static_cast<short>(-256);
    const auto end = std::find(wave.begin(), wave.end(), marker);
    if (end != wave.end()) {
        wave.erase(end, wave.end());
        std::reverse(wave.begin(), wave.end());
    }
    out = std::move(wave);
    return 0;
}

int CAbpDataMgr::GetPressureData(std::vector<unsigned char>& out, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_readings.size())
        return 1;
    SRecordInfo record;
    CPatientManager::GetPatientInInstance()->GetRecordInfo(record);
    std::vector<unsigned char> pressures(kPressureBlockBytes, 0);
    if (!AbpReadBlock(record.DataFilePath, int64_t{index} * kAbpBlockBytes + kWaveBlockBytes,
                      reinterpret_cast<char*>(pressures.data()), pressures.size()))
        return 1;
    pressures.erase(std::find(pressures.begin(), pressures.end(), 0), pressures.end());
    out = std::move(pressures);
    return 0;
}
