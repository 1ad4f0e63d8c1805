// The ABP result file: the analysis settings the case was computed with, a header with the
// record counts, the summary, the twelve period records, the readings and the standard-deviation
// records, each record followed by 16 zero bytes. It is written whole through a temporary file
// and a rename, and read only when its counts fit its length.
#include "AbpContext.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <platform/Folders.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <filesystem>

namespace {

constexpr std::size_t kResultPad = 16;
constexpr std::size_t kResultSettingsBlock = 108;  // 88 setting bytes, 20 zero bytes
constexpr std::size_t kResultHeaderBlock = 32;
constexpr std::size_t kResultSummaryBlock = sizeof(SAbpSummaryResult) + kResultPad;
constexpr std::size_t kResultStatisticsBlock = sizeof(SAbpStatistics) + kResultPad;
constexpr std::size_t kResultReadingBlock = sizeof(SAbpBpInfo) + kResultPad;
constexpr std::size_t kResultDeviationBlock = sizeof(SAbpStdDeviation) + kResultPad;
constexpr std::size_t kResultFixedBytes =
    kResultSettingsBlock + kResultHeaderBlock + kResultSummaryBlock + 12 * kResultStatisticsBlock;
static_assert(kResultFixedBytes == 804);
static_assert(kResultReadingBlock == 56 && kResultDeviationBlock == 248);
constexpr int32_t kResultPeriodRecords = 12;
constexpr int32_t kResultVersion = 1;

template <typename T>
void ResultAppend(std::string& out, const T& record, std::size_t block)
{
    const std::size_t at = out.size();
    out.resize(at + block, '\0');
    std::memcpy(out.data() + at, &record, sizeof record);
}

template <typename T>
void ResultTake(const std::string& in, std::size_t& at, T& record, std::size_t block)
{
    std::memcpy(&record, in.data() + at, sizeof record);
    at += block;
}

struct ResultHeader {
    int32_t readings = 0;
    int32_t periodRecords = kResultPeriodRecords;
    int32_t version = kResultVersion;
    int32_t deviations = 0;
};

}  // namespace

int CAbpDataMgr::WriteResult()
{
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    SRecordInfo record;
    patients->GetRecordInfo(record);
    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    if (record.RstFilePath.empty())
        return 1;

    std::string bytes;
    bytes.reserve(kResultFixedBytes + m_readings.size() * kResultReadingBlock +
                  m_deviations.size() * kResultDeviationBlock);
    ResultAppend(bytes, ana, kResultSettingsBlock);
    ResultHeader header;
    header.readings = static_cast<int32_t>(m_readings.size());
    header.deviations = static_cast<int32_t>(m_deviations.size());
    ResultAppend(bytes, header, kResultHeaderBlock);
    ResultAppend(bytes, m_summary, kResultSummaryBlock);
    for (const SAbpStatistics& s : m_statistics)
        ResultAppend(bytes, s, kResultStatisticsBlock);
    for (const SAbpBpInfo& r : m_readings)
        ResultAppend(bytes, r, kResultReadingBlock);
    for (const SAbpStdDeviation& d : m_deviations)
        ResultAppend(bytes, d, kResultDeviationBlock);
    if (!platform::WriteFileAtomically(record.RstFilePath, bytes))
        return 1;

    record.BatteryInfo = 1;  // the result-written flag
    patients->SetRecordInfo(record);
    return 0;
}

int CAbpDataMgr::ReadResult()
{
    ReleaseData();
    CPatientManager* patients = CPatientManager::GetPatientInInstance();
    SRecordInfo record;
    patients->GetRecordInfo(record);
    record.BatteryInfo = 0;
    patients->SetRecordInfo(record);
    if (record.RstFilePath.empty())
        return ConverRepToLocal();

    std::ifstream in(record.RstFilePath, std::ios::binary);
    if (!in)
        return 1;
    std::error_code error;
    const auto size = std::filesystem::file_size(record.RstFilePath, error);
    if (error || size < kResultFixedBytes)
        return 1;
    std::string front(kResultFixedBytes, '\0');
    if (!in.read(front.data(), static_cast<std::streamsize>(front.size())))
        return 1;
    ResultHeader header;
    std::memcpy(&header, front.data() + kResultSettingsBlock, sizeof header);
    // Counts that are negative or announce more records than the file holds, or a period count
    // other than 12, mark no valid result file: refused before anything is allocated for them.
    if (header.periodRecords != kResultPeriodRecords || header.readings < 0 || header.deviations < 0)
        return 1;
    const uint64_t needed = kResultFixedBytes + uint64_t(header.readings) * kResultReadingBlock +
                            uint64_t(header.deviations) * kResultDeviationBlock;
    if (needed > size)
        return 1;
    std::string rest(needed - kResultFixedBytes, '\0');
    if (!rest.empty() && !in.read(rest.data(), static_cast<std::streamsize>(rest.size())))
        return 1;

    SAbpAnalysisArgu ana;
    std::size_t at = 0;
    ResultTake(front, at, ana, kResultSettingsBlock);
    at += kResultHeaderBlock;
    ResultTake(front, at, m_summary, kResultSummaryBlock);
    for (SAbpStatistics& s : m_statistics)
        ResultTake(front, at, s, kResultStatisticsBlock);
    at = 0;
    m_readings.resize(static_cast<std::size_t>(header.readings));
    for (SAbpBpInfo& r : m_readings)
        ResultTake(rest, at, r, kResultReadingBlock);
    m_deviations.resize(static_cast<std::size_t>(header.deviations));
    for (SAbpStdDeviation& d : m_deviations)
        ResultTake(rest, at, d, kResultDeviationBlock);
    // Every later computation on this case uses the settings it was saved with (memory only).
    CEnvSingleton::Instance()->SetCfgABPAna(ana);
    return 0;
}
