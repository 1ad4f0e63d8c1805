/*
 * Reads short ECG strips around a list of beats from the current patient's recording, and rescales
 * strips already read to another gain. ReadBeatStrips borrows the shared reader for one call,
 * while ScaledStrips works purely in memory, so a gain change needs no second read.
 */
#include <HolterPageParts/BeatStrips.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace holter_templates {

bool ReadBeatStrips(std::vector<SWaveData>& out, const SWaveInfo& info, EWaveType lead,
                    const std::vector<int>& rPositions, int milliseconds, int points, double gain,
                    float preFraction)
{
    out.clear();
    const std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    std::error_code error;
    if (points <= 0 || rPositions.empty() || !std::filesystem::is_regular_file(path, error))
        return false;  // never create a recording that is not there
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen())
        return false;
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
    reader.SetWaveInfo(info);
    reader.ReadMultiWaveData(out, lead, rPositions, milliseconds, points, gain, true, preFraction);
    // The reader outlives this call but file does not, so the pointer must be taken back before
    // returning.
    reader.SetFileInterface(nullptr);
    return true;
}

std::vector<SWaveData> ScaledStrips(const std::vector<SWaveData>& read, float readGain, float gain)
{
    // With readGain 10 and gain 20 the ratio is 2, so 100 becomes 200, while 20000 would give
    // 40000 and is held at 32767. A zero readGain flattens every point to 0.
    const double ratio = readGain != 0.0f ? static_cast<double>(gain) / readGain : 0.0;
    std::vector<SWaveData> scaled = read;
    for (SWaveData& wave : scaled)
        for (tagWaveData& point : wave)
            point.Value = static_cast<int16_t>(std::clamp(std::lround(point.Value * ratio), -32768L, 32767L));
    return scaled;
}

}  // namespace holter_templates
