/*
 * Builds recorder files in memory and gives each test an open ABP case in a folder of its own.
 * RepFile setters patch a zero-filled image and return the object, so calls chain until Write
 * hands the bytes to WriteBytes. SetUp resets the settings in CEnvSingleton, opens a case and
 * fixes the manager's clock; TearDown removes the clock, the data and the folder. Settings,
 * current case and manager are singletons that outlive a test, so a derived fixture calls
 * AbpCase::SetUp before it changes them. The helpers edit the case or the settings by copying them
 * out, changing fields and storing them back.
 */
#include "AbpCaseFixture.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace abptest {

// 24592 bytes come before the measurement rows; Measures appends the rows from there.
RepFile::RepFile() : bytes(24592, 0) {}

RepFile& RepFile::Text(std::size_t at, const std::string& text)
{
    // Copies no terminator and does not grow the image, so at + text.size() must stay within
    // bytes.
    std::memcpy(bytes.data() + at, text.data(), text.size());
    return *this;
}

RepFile& RepFile::Byte(std::size_t at, uint8_t value)
{
    bytes[at] = value;
    return *this;
}

RepFile& RepFile::Start(int year, int month, int day, int hour, int minute, int second)
{
    // The year is stored low byte first: 2026 is 0x07EA, so 610 gets 0xEA and 611 gets 0x07.
    bytes[610] = static_cast<uint8_t>(year & 0xFF);
    bytes[611] = static_cast<uint8_t>(year >> 8);
    bytes[612] = static_cast<uint8_t>(month);
    bytes[613] = static_cast<uint8_t>(day);
    bytes[614] = static_cast<uint8_t>(hour);
    bytes[615] = static_cast<uint8_t>(minute);
    bytes[616] = static_cast<uint8_t>(second);
    return *this;
}

RepFile& RepFile::DayNight(int dayHour, int dayMinute, int dayInterval, int nightHour, int nightMinute,
                           int nightInterval)
{
    // Bytes 623 and 627 are skipped and keep what they held.
    bytes[621] = static_cast<uint8_t>(dayHour);
    bytes[622] = static_cast<uint8_t>(dayMinute);
    bytes[624] = static_cast<uint8_t>(dayInterval);
    bytes[625] = static_cast<uint8_t>(nightHour);
    bytes[626] = static_cast<uint8_t>(nightMinute);
    bytes[628] = static_cast<uint8_t>(nightInterval);
    return *this;
}

RepFile& RepFile::Measures(const std::vector<RepMeasure>& measures)
{
    // The size follows from the row count: 6 rows give 24592 + 96 = 24688 bytes. A later call with
    // a shorter list cuts the surplus rows off.
    bytes.resize(24592 + 16 * measures.size());
    // The count has a single byte, so a list may hold at most 255 rows.
    bytes[260] = static_cast<uint8_t>(measures.size());
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const RepMeasure& m = measures[i];
        uint8_t* p = bytes.data() + 24592 + 16 * i;
        // The three positions are split low byte first: 300 becomes 0x2C, 0x01.
        const uint8_t row[16] = {m.hour, m.minute, m.sys, m.map, m.dia, m.rate, m.code, m.base,
                                 uint8_t(m.sysAt), uint8_t(m.sysAt >> 8), uint8_t(m.mapAt), uint8_t(m.mapAt >> 8),
                                 uint8_t(m.diaAt), uint8_t(m.diaAt >> 8), m.printMark, m.exclusion};
        std::memcpy(p, row, 16);
    }
    return *this;
}

void RepFile::Write(const fs::path& path) const
{
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened yields an empty string, just as an empty file does.
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SAbpBpInfo Reading(int hour, int minute, int sys, int dia, int map, int rate, int status, int exclusion)
{
    SAbpBpInfo r;
    r.hour = static_cast<int16_t>(hour);
    r.minute = static_cast<int16_t>(minute);
    r.sys = static_cast<int16_t>(sys);
    r.dia = static_cast<int16_t>(dia);
    r.map = static_cast<int16_t>(map);
    r.heartRate = static_cast<int16_t>(rate);
    r.status = static_cast<int16_t>(status);
    r.exclusion = static_cast<int16_t>(exclusion);
    return r;
}

void AbpCase::SetUp()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(home, nullptr) << "the tests run with a private data folder";
    static int counter = 0;
    // The process id keeps parallel test runs apart and the counter keeps the tests of one run
    // apart: the third test of process 812 gets case-812-3.
    folder = fs::path(home) / "TavrinNET" / "abp" / ("case-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(folder);
    dataPath = folder / "case.abp";
    repPath = folder / "case.rep";
    resultPath = folder / "case.result";
    CEnvSingleton* env = CEnvSingleton::Instance();
    // Default settings replace whatever the previous test stored.
    env->SaveCfgABPAna(SAbpAnalysisArgu{});
    env->SetCfgABPSys(SAbpSystemSetting{});
    SDiagnosisInfo info;
    info.Record.DataFilePath = dataPath.string();
    Mgr().OpenCase(info, CAbpDataMgr::kAbpCaseAsGiven);
    Mgr().ReleaseData();
    Mgr().SetClock([] { return COleDateTime(2026, 12, 19, 9, 30, 0); });
}

void AbpCase::TearDown()
{
    Mgr().SetClock({});
    Mgr().ReleaseData();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder, ignored);
}

SDiagnosisInfo AbpCase::Case() const
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info;
}

void AbpCase::SetCase(const SDiagnosisInfo& info) { CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info); }

void AbpCase::StartAt(int hour, int minute, int second)
{
    SDiagnosisInfo info = Case();
    // Only the time of day varies; the date is always 2 March 2026.
    info.Record.BeginRecordTime =
        CVelmoraDateTime::OleTimeConvertToVelmoraTime(COleDateTime(2026, 3, 2, hour, minute, second));
    SetCase(info);
}

void AbpCase::UseReadings(const std::vector<SAbpBpInfo>& readings)
{
    SDiagnosisInfo info = Case();
    // The record already names the result file when SetAbpBpInfo runs.
    info.Record.RstFilePath = resultPath.string();
    SetCase(info);
    Mgr().SetAbpBpInfo(readings);
}

SAbpAnalysisArgu AbpCase::Settings() const
{
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    return a;
}

void AbpCase::SetSettings(const SAbpAnalysisArgu& a) { CEnvSingleton::Instance()->SetCfgABPAna(a); }

void AbpCase::SetSystem(int allDayThreshold, int byCount, int printWithoutInvalid)
{
    SAbpSystemSetting s;
    // Starting from the stored settings keeps the fields that are not set here.
    CEnvSingleton::Instance()->GetCfgABPSys(s);
    s.AllDayThreshold = allDayThreshold;
    s.AnalysisByCount = byCount;
    s.PrintWithoutInvalidRecord = printWithoutInvalid;
    CEnvSingleton::Instance()->SetCfgABPSys(s);
}

}  // namespace abptest
