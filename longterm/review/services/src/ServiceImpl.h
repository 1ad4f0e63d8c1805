// The state of the result-file service, shared by its source files.
#pragma once

#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <cstdint>
#include <string>
#include <vector>

struct CHolterRstFileReadAndWrite::Impl {
    void* owner = nullptr;
    HolterProgressFn callback = nullptr;
    int dayIndex = 0;
    COleDateTime exportTime;
    std::string exportFolder;
    std::string dataFilePath;
    int lastPercent = -1;  // the last running percentage reported
    bool lastTransferDone = false;  // the last package export or import finished whole
    bool lastWriteDone = false;     // the last write of the result files wrote them whole
    std::string lastPackagePath;    // the package the last export wrote

    CHolterMapData<tagDecResult>* beats = nullptr;
    HolterEventMap* events = nullptr;
    CHolterVectorData<SHREvent>* slowest = nullptr;
    CHolterVectorData<SHREvent>* fastest = nullptr;
    HolterUserEventMap* userAdded = nullptr;
    HolterUserEventMap* userDeleted = nullptr;
    CHolterVectorData<int>* pacePositions = nullptr;
    CHolterMapData<SPVCEvent>* paceEvents = nullptr;
    HolterSTEventMap* stEvents = nullptr;
    HolterTemplateClassMap* templateClasses = nullptr;
    HolterTemplateClassMap2* subTemplateClasses = nullptr;
    HolterTemplateClassMap2* channelTemplateClasses = nullptr;
    CHolterMapData<SHRTResult>* hrt = nullptr;
    CHolterVectorData<SHRInfo>* minutes = nullptr;
    CHolterVectorData<SHourHRInfo>* hours = nullptr;
    HolterSegmentMap* segments = nullptr;
    CHolterMapData<SPVCEvent>* afEvents = nullptr;
    CHolterMapData<SEvent>* patientEvents = nullptr;
    CHolterVectorData<STIBHourInfo>* tibHours = nullptr;
    SOverViewInfo* overview = nullptr;

    // Reports {owner, state, percent} when a callback is set. A running report whose
    // percentage equals the last one is left out; the final report always goes out.
    void Report(int state, int percent);
    void ReportRunning(int percent) { Report(kHolterStepRunning, percent); }
    void ReportFinished() { Report(kHolterStepFinished, 100); }
    // The open case's data-file path, refreshed.
    const std::string& RefreshDataFilePath();
    std::string RstPath() const { return dataFilePath + "Rst"; }
    std::string RstOrgPath() const { return dataFilePath + "RstOrg"; }
    // Empties every container a result file fills (the summary becomes zero).
    void ClearResults();
    // The next day index of a multi-day export or import.
    void AdvanceDay(int dayCount);
};

namespace holter_view {

// A running count of work done against a total, reported as percentages: in single precision
// (int(done x 100.0 / total)), or in integer arithmetic for the older file versions.
struct ProgressCount {
    CHolterRstFileReadAndWrite::Impl& d;
    int64_t total;
    bool integer = false;
    int64_t done = 0;

    void Set(int64_t count)
    {
        done = count;
        if (total <= 0)
            return;
        d.ReportRunning(integer ? static_cast<int>(done * 100 / total)
                                : static_cast<int>(static_cast<float>(done) * 100.0f / static_cast<float>(total)));
    }
    void Add(int64_t count) { Set(done + count); }
};

// Whole contents of a regular file; false when missing or unreadable.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace holter_view
