// Whether the stored results of a case are still valid for the current analysis settings: the
// settings block of the unedited result file ("RstOrg") read back as the five settings groups,
// and the field-by-field comparison with the groups in memory. Headless.
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>

#include <HolterBase/EnvSettings.h>

#include <CaseRecords.h>

#include <string>

// The five analysis settings groups as one value.
struct SAnalysisSettingsSet {
    SCfgAna ana;
    SCfgArrhythmia arrhythmia;
    SCfgST st;
    SCfgHRV hrv;
    SCfgPace pace;
};

// The settings the result file at `rstPath` was written with. The fields the block does not
// hold take the values the analysis had at that time by construction: the analysis group's
// QT formula 0, no range (-1, -1), maximum heart rate 300, sensitivities 1, APB auto-edit 0;
// bradycardia and tachycardia beat counts 8, the arrhythmia flag 1. ST thresholds are stored
// in hundredths. False (out untouched) when the file cannot be opened or is shorter than the
// version word and the block.
HOLTERVIEW_EXPORT bool ReadStoredAnalysisSettings(const std::string& rstPath, SAnalysisSettingsSet& out);

// The settings as the analysis would use them now (CEnvSingleton's five groups in memory).
HOLTERVIEW_EXPORT SAnalysisSettingsSet CurrentAnalysisSettings();

// True when an analysis with `current` gives the results stored with `stored`: every field of
// the five groups equal, floats within 0.00001, and the current J point at its default 100
// (the stored J point is not compared).
HOLTERVIEW_EXPORT bool AnalysisSettingsUnchanged(const SAnalysisSettingsSet& stored,
                                                 const SAnalysisSettingsSet& current);

// The result files of a recording record: its stored paths, or the data file path + "Rst" and
// + "RstOrg" when a path is empty.
HOLTERVIEW_EXPORT std::string ResultFilePath(const SRecordInfo& record);
HOLTERVIEW_EXPORT std::string OriginalResultFilePath(const SRecordInfo& record);

// Replaces `target` by a copy of `source` through a temporary file beside it: `target` is
// either the old file or the whole copy. False (target untouched) when anything fails.
HOLTERVIEW_EXPORT bool ReplaceFileByCopy(const std::string& source, const std::string& target);
