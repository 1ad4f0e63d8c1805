// The 24-hour recording of the test tree (MIT-BIH 100 and 208 in turn, stored form), or another
// stored recording, as the open case of the older controller's real-data tests: the engine's
// beat detection runs on it and its beats are handed to the controller in the older build's
// classes.
#pragma once

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <filesystem>
#include <vector>

namespace classictest {

// Opens a recording written into `dir` as the case, detects its beats (more than `minBeats`,
// else false) and sets the controller's recording, wave description and beat map.
inline bool OpenStoredRecording(const std::filesystem::path& dir, const holtertest::LongTermRecording& recording,
                                int minBeats)
{
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    SDiagnosisInfo info;
    info.Record.SampleRate = recording.rate;
    info.Record.LeadType = recording.channels;
    info.Record.ADGain = recording.adGain;
    info.Record.DataFilePath = recording.path.string();
    info.Record.RstFilePath = (dir / "day.rst").string();
    info.Record.BeginRecordTime = (int64_t{45000} << 32) + 20 * 3600000LL;
    info.Record.TimeLenth = static_cast<int>(recording.frames / recording.rate);
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);

    CHolterQRSAndTempAnalyse qrs;
    qrs.SetFilePath(recording.path.string());
    qrs.InitParam();
    qrs.SetLeadType(recording.channels);
    qrs.SetSampleRate(recording.rate);
    qrs.SetADGain(recording.adGain);
    qrs.Analyse();
    CHolterMapData<tagDecResult>* engineBeats = CHolterDataManager::GetInstance()->GetQrsRst();
    if (engineBeats->GetSize() <= minBeats)
        return false;

    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(recording.rate);
    wave.LeadType = static_cast<int16_t>(recording.channels);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(recording.path.string());
    controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& beats = controller->GetMapDecResult();
    beats.clear();
    for (int i = 0; i < engineBeats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        if (engineBeats->GetAt(i, nullptr, &beat) && beat != nullptr)
            beats[beat->R] = classic::FromEngineBeat(*beat);
    }
    return true;
}

// Writes the day into `dir` and opens it (at least 80000 beats).
inline bool OpenStoredDay(const std::filesystem::path& dir, holtertest::LongTermRecording& recording)
{
    std::vector<holtertest::JoinedPiece> pieces;
    return holtertest::MakeStoredDay(dir / "day.dat", &recording, &pieces) && OpenStoredRecording(dir, recording, 80000);
}

}  // namespace classictest
