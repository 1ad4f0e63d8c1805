// An open ABP case for the data manager's tests, as its callers have one: a case record made
// current in CPatientManager whose data file lies in a folder of the test's private data
// folder, fresh ABP settings in CEnvSingleton, an emptied manager and a fixed clock. Recorder
// files are written at their fixed offsets by RepFile.
#pragma once

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <CaseRecords.h>
#include <HolterBase/EnvSettings.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace abptest {

// One measurement of a recorder file.
struct RepMeasure {
    uint8_t hour = 0, minute = 0, sys = 120, map = 95, dia = 80, rate = 70, code = 0, base = 0;
    uint16_t sysAt = 0, mapAt = 0, diaAt = 0;
    uint8_t printMark = 0, exclusion = 0;
};

// The bytes of a recorder file, laid out at the offsets the recorder writes.
class RepFile {
public:
    RepFile();
    RepFile& Text(std::size_t at, const std::string& bytes);
    RepFile& Byte(std::size_t at, uint8_t value);
    RepFile& Start(int year, int month, int day, int hour, int minute, int second);
    RepFile& DayNight(int dayHour, int dayMinute, int dayInterval, int nightHour, int nightMinute, int nightInterval);
    RepFile& Measures(const std::vector<RepMeasure>& measures);
    void Write(const std::filesystem::path& path) const;
    std::vector<uint8_t> bytes;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A reading for the statistics tests: time since the start, pressures and rate, status, exclusion.
SAbpBpInfo Reading(int hour, int minute, int sys, int dia = 80, int map = 95, int rate = 70, int status = 0,
                   int exclusion = 0);

class AbpCase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CAbpDataMgr& Mgr() { return *CAbpDataMgr::GetInstance(); }
    // The open case's record (copy) and changes to it.
    SDiagnosisInfo Case() const;
    void SetCase(const SDiagnosisInfo& info);
    // Makes the open case start at the given time of day (a day in 2026).
    void StartAt(int hour, int minute, int second = 0);
    // The open case with a result path in the case folder, and the readings handed to the manager.
    void UseReadings(const std::vector<SAbpBpInfo>& readings);
    SAbpAnalysisArgu Settings() const;
    void SetSettings(const SAbpAnalysisArgu& a);
    void SetSystem(int allDayThreshold, int byCount, int printWithoutInvalid);

    std::filesystem::path folder;    // the case folder
    std::filesystem::path dataPath;  // <folder>/case.abp
    std::filesystem::path repPath;   // <folder>/case.rep
    std::filesystem::path resultPath;  // <folder>/case.result
};

}  // namespace abptest
