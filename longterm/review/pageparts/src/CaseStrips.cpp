/*
 * Formats a sample position as clock time and reads one strip per requested lead from the current
 * patient's recording. ReadCaseStrips lends a local file object to the shared reader and detaches
 * it before returning.
 */
#include <HolterPageParts/CaseStrips.h>

#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <filesystem>

namespace holter_templates {

QString CaseClockText(int r, int sampleRate)
{
    // A negative position stands for no time and gives an empty text.
    if (r < 0)
        return {};
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    const int64_t ms = holter_review::SampleToMs(r, sampleRate);
    return QString::fromStdString(
        CVelmoraDateTime::TimeToString(CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), ms), "%H:%M:%S"));
}

std::vector<SWaveData> ReadCaseStrips(const SWaveInfo& wave, const std::vector<EWaveType>& leads, int start,
                                      int milliseconds, int points, double gain, bool centred, float preFraction)
{
    std::vector<SWaveData> strips;
    const std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    std::error_code error;
    // An absent or unopenable file gives an empty result, whereas a lead that yields nothing still
    // gets an entry.
    if (!std::filesystem::is_regular_file(path, error))
        return strips;
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen())
        return strips;
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
    reader.SetWaveInfo(wave);
    for (EWaveType lead : leads) {
        std::vector<SWaveData> one;
        reader.ReadMultiWaveData(one, lead, {std::max(0, start)}, milliseconds, points, gain, centred, preFraction);
        // Strips are matched to leads by index, so an empty strip holds the place of a lead
        // without data. A negative start was read from sample 0.
        strips.push_back(one.empty() ? SWaveData{} : std::move(one.front()));
    }
    reader.SetFileInterface(nullptr);
    return strips;
}

}  // namespace holter_templates
