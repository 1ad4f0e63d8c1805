// What the engine takes from the open case: its recording record, the number of recorded
// days, the analysis day and the data file. The open case itself belongs to the case library
// (one per process); a case never filled in gives the recording record's defaults.
#pragma once

#include <CaseRecords.h>

#include <string>

namespace holter_engine {

struct SOpenCaseFacts {
    SRecordInfo Record;          // the recording record (lead type, rate, AD gain, recorder)
    SWaveInfo Wave;              // the wave description (its sample rate places the pace entries)
    int DayCount = 1;            // recorded days
    int AnalysisDay = 1;         // the day being analysed, 1-based
};

// Fills facts from the open case; false (facts untouched) when no case is open.
bool GetOpenCaseFacts(SOpenCaseFacts& facts);

}  // namespace holter_engine
