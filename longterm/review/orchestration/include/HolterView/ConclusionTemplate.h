// Expansion of a conclusion template: the lead names of the report page take the place of the
// first three "%s", and every report field token "[#<label>-<N>]" becomes the current value of
// field N (0 to 101) of the open case. The template text is user input: it is never used as a
// format; "%" signs other than the first three "%s" stay exactly as written.
//
// The values come from one snapshot of the case and its analysis results (SReportFieldData),
// read once per expansion; the expansion itself reads nothing else but language texts.
#pragma once

#include <CaseRecords.h>
#include <HolterResults.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace holter_view {

// One arrhythmia event as the fields use it.
struct SReportFieldEvent {
    int Begin = 0;
    int End = 0;
    int Count = 0;     // the last integer of the event record (beats of the event)
    int BeginHR = 0;   // heart rate at the event's begin
};

// A fastest or slowest heart-rate event.
struct SReportHREvent {
    int HR = 0;
    int Begin = 0;
};

// Everything the 102 fields read, taken from the open case at one moment.
struct SReportFieldData {
    SDiagnosisInfo Case;                 // patient, case number, doctors, recording record
    SWaveInfo Wave;                      // channel count and sample rate of the data file
    int64_t AnalysisBegin = 0;           // begin of the analysed period (long-term time)
    int64_t DataFileBytes = 0;           // length of the recording's data file
    int SampleRate = 0;                  // sample rate of the open case
    SOverViewInfo Overview;
    SReportHREvent Slowest;
    SReportHREvent Fastest;
    std::map<int, std::vector<SReportFieldEvent>> Events;  // arrhythmia events by event type
    std::optional<std::vector<SHourHRInfo>> Hours;         // none: the hour records are missing
    std::optional<int64_t> STSamples;    // summed length of the ST events of the report's ST
                                         // channel; none: the ST results are missing
    int SlowHR = 0;                      // arrhythmia limits of the settings
    int FastHR = 0;
};

// The snapshot of the open case (CPatientManager), its analysis results (CHolterDataManager,
// CHolterDataGetSingleton) and the settings (CEnvSingleton): the data file's length is read
// once, the ST sum is taken over the channel that stands for the third strip lead.
SReportFieldData ReadReportFieldData();

// The value text of field `n` (UTF-8); empty for n outside 0 to 101.
std::string ReportFieldValue(const SReportFieldData& data, int n);

// Replaces every "[#<name>-<number>]" token of `text` by the value of field <number> (a number
// that is no number counts as 0). Bracketed parts of any other form stay as written.
std::string ExpandTemplateFields(const std::string& text, const SReportFieldData& data);

// Puts the lead names in place of the first three "%s" of `text` (a missing name reads as an
// empty one); every other "%" stays as written.
std::string InsertLeadNames(const std::string& text, const std::array<std::string, 3>& leads);

// The whole expansion of a fetched template text: lead names, then field tokens.
std::string ExpandTemplate(const std::string& text, const std::array<std::string, 3>& leads,
                           const SReportFieldData& data);

// A share of the beats as the report writes it: x of `beats` times `scale` with at most two
// significant digits, never in exponent form ("100", "5.5", "0.12"); "0" when beats is 0.
std::string ShareText(int x, int beats, float scale);

}  // namespace holter_view
