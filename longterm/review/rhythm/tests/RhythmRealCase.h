// Test support of the rhythm views over real recordings: a stored recording opened as the case
// (its result file beside it) and its beats found by the engine with the real algorithm library.
#pragma once

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <filesystem>

namespace rhythmtest {

// Opens `recording` as the case (begin 10:00, result file `rst`) and analyses its beats on
// leads I and II.
inline void OpenAndFindBeats(const holtertest::LongTermRecording& recording, const std::filesystem::path& rst)
{
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    SDiagnosisInfo info;
    info.Record.SampleRate = recording.rate;
    info.Record.LeadType = recording.channels;
    info.Record.ADGain = recording.adGain;
    info.Record.DataFilePath = recording.path.string();
    info.Record.RstFilePath = rst.string();
    info.Record.BeginRecordTime = (int64_t{45000} << 32) + 10 * 3600000LL;
    info.Record.TimeLenth = static_cast<int>(recording.frames / recording.rate);
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);

    CHolterQRSAndTempAnalyse qrs;
    qrs.SetFilePath(recording.path.string());
    qrs.InitParam();
    qrs.SetLeadType(recording.channels);
    qrs.SetSampleRate(recording.rate);
    qrs.SetADGain(recording.adGain);
    qrs.Analyse();
}

}  // namespace rhythmtest
