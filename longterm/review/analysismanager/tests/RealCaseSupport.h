// Shared by the real-data test and benchmark of the analysis manager: a recording made by the
// long-term recording support opened as the case, analysed on leads I and II over its whole
// length.
#pragma once

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <string>

namespace realcase {

// Opens the recording as the case, through the review's one opening; the result files are named
// after `dataFile` and read when `results` says so.
inline void OpenAsCase(const holtertest::LongTermRecording& recording, const std::string& dataFile,
                       holter_view::ECaseResults results = holter_view::ECaseResults::Leave)
{
    SRecordInfo record;
    record.SampleRate = recording.rate;
    record.LeadType = recording.channels;
    record.ADGain = recording.adGain;
    record.TimeLenth = static_cast<int32_t>(recording.frames / recording.rate);
    record.BeginRecordTime = (int64_t{45000} << 32) + 8 * 3600 * 1000;
    record.DataFilePath = dataFile;
    record.RstFilePath = dataFile + "Rst";
    record.RstOrgFilePath = dataFile + "RstOrg";
    SDiagnosisInfo info;
    info.Record = record;
    holter_view::OpenCaseForReview(info, results);
}

}  // namespace realcase
