// The steps the analysis front end and the stored-record analysis share: filling the resting
// analysis record from the wave settings, copying its results back, and running the arrhythmia
// monitor over a whole recording with the RR statistics of the beats it finds.
#pragma once

#include <ArrhythmiaMonitor.h>
#include <EcgCheckList.h>
#include <EcgResult.h>
#include <EcgStoredRecord.h>
#include <IEcgAnalyzer.h>
#include <RestEcgRecord.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

// Leads of a lead-set code: 1, 2, 5 -> 15; 3 -> 16; 4 -> 18; 6, 11 -> 3; 7 -> 1; other -> 12.
int LeadCountOfLeadSet(int leadSet);

// Monitor lead mode of a lead-set code: 2 for code 0, 1 for code 1, 0 for any other.
int MonitorLeadMode(int leadSet);

// Fills a zeroed analysis record (`recordSize` bytes, at least kRestEcgSampleOffset) from the wave
// settings: leads 0..leadCount-1, n = min(N - start, 60000) samples from `start`, the pacing
// mode, and the patient's sex and age in days when `patient` is given. Returns n, or 0 when
// nothing can be analysed (no samples, a start outside the recording, or a record too small).
int32_t FillRestRecord(uint8_t* record, std::size_t recordSize, const SEcgWaveSettings& wave, int leadCount,
                       int32_t start, int paceMode, const tagECGPatient* patient);

// Copies the median beats (M samples per lead, at most 1500, into wave.Templates when set), the
// measurements and the first ten statements of an analysed record back.
void CopyRestResults(const uint8_t* record, SEcgWaveSettings& wave, int leadCount, tagECGResult& results);

// Runs `detect` (may be null: no beats) over leads 1..3 of the recording, sample by sample, and
// fills the summary: last heart rate, beat count, RR statistics, ORed rhythm and event bits.
void RunMonitor(ArrhymiaDetectFn detect, const SEcgWaveSettings& wave, int leadCount, SArrhythmiaSummary& summary);

// RR statistics of beat positions (samples, ascending): mean, longest, shortest, deviation.
void RrStatistics(const std::vector<int32_t>& beats, SArrhythmiaSummary& summary);

}  // namespace frontend
