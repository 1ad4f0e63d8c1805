// restcore's entry: adapts one 10000-frame window of an ECGRECORD to the resting analysis (the
// same stages as EcgInterp), runs it and writes the results back into the record.
#include "restcore/RestCore.h"

#include <cstdio>
#include <cstring>

#include "RestState.h"
#include "Stages.h"
#include "StatementTables.h"

namespace ecginterp {
namespace {

constexpr int32_t kRestCoreCodeVentricularFibrillation = 85201;
constexpr int32_t kRestCoreFirstPacemakerCode = 8705;   // + pacing type 1..5
constexpr int kFinalStatementsInList = 20;
constexpr int kPacingClearedPairs = 15;
constexpr int kLeadRecordsWritten = 12;
constexpr int kLeadRecordFilledByte = 224;

void RestCoreMessage(const char* text)
{
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

void PutI16(ECGRECORD* record, std::size_t offset, int value)
{
    const int16_t v = static_cast<int16_t>(value);
    std::memcpy(record->measurements + offset, &v, sizeof v);
}

void PutF32(ECGRECORD* record, std::size_t offset, float value)
{
    std::memcpy(record->measurements + offset, &value, sizeof value);
}

// The areas the analysis writes: measurements, statements, Minnesota codes, lead records of the
// twelve leads and the median beats. The beat table keeps the last successful call's entries.
void ClearResultAreas(ECGRECORD* record)
{
    std::memset(record->measurements, 0, sizeof record->measurements);
    std::memset(record->statements, 0, sizeof record->statements);
    std::memset(record->analysisFlags, 0, sizeof record->analysisFlags);
    std::memset(record->leadRecords, 0, sizeof(record->leadRecords[0]) * kLeadRecordsWritten);
    std::memset(record->medianBeats, 0, sizeof record->medianBeats);
}

int Fail(ECGRECORD* record)
{
    ClearResultAreas(record);
    PutI16(record, kEcgMeasPr, kNotMeasured);
    PutI16(record, kEcgMeasPAxis, kNotMeasured);
    record->statements[0].code = kStatementCannotAnalyse;
    return 0;
}

// Up to 20 final statements in flag order, then the ST-T statements; at most 50 pairs. Values
// are the flags and lead masks as they stand (no reduction, no suppression).
void WriteStatementList(ECGRECORD* record)
{
    const RestState& s = State();
    int written = 0;
    int finals = 0;
    for (int i = 0; i <= kLastPublishedFinal && finals < kFinalStatementsInList; ++i) {
        if (i >= kFlagFirstPacemaker && i <= kFlagLastUnpublished) {
            continue;
        }
        if (s.finalFlags[i] != 0) {
            record->statements[written++] = ECGRECORD_STATEMENT{kFinalStatementTable[i].code, s.finalFlags[i]};
            ++finals;
        }
    }
    for (int j = kFirstStStatement; j < kMorphologyStatementCount && written < kEcgRecordStatementCount; ++j) {
        if (s.morphologyCodes[j] != 0) {
            record->statements[written++] = ECGRECORD_STATEMENT{
                PublishedStCode(kMorphologyStatementTable[j].codeText),
                static_cast<int32_t>(s.morphologyLeadMasks[j] & 0xFFFF)};
        }
    }
}

void WriteResults(ECGRECORD* record)
{
    const RestState& s = State();
    const GLOBALPAR& g = s.global;
    PutI16(record, kEcgMeasHeartRate, g.HeartRate);
    PutI16(record, kEcgMeasPr, g.PrInterval);
    PutI16(record, kEcgMeasRrMedian, g.RrMedian);
    PutI16(record, kEcgMeasQrs, g.QrsDuration);
    PutI16(record, kEcgMeasQt, g.QtInterval);
    PutI16(record, kEcgMeasQtc, g.QtcInterval);
    PutI16(record, kEcgMeasPAxis, g.PAxis);
    PutI16(record, kEcgMeasQrsAxis, g.QrsAxis);
    PutI16(record, kEcgMeasTAxis, g.TAxis);
    PutF32(record, kEcgMeasRV5, g.RV5);
    PutF32(record, kEcgMeasSV1, g.SV1);

    std::memcpy(record->analysisFlags, s.minnesotaOut, sizeof record->analysisFlags);
    static_assert(sizeof record->analysisFlags == sizeof s.minnesotaOut);

    static_assert(sizeof(LEADRESULTPAR) == sizeof record->leadRecords[0]);
    for (int lead = 0; lead < kLeadRecordsWritten; ++lead) {
        std::memcpy(record->leadRecords[lead], &s.leadResults[lead], sizeof(LEADRESULTPAR));
        record->leadRecords[lead][kLeadRecordFilledByte] = 1;
    }

    for (int f = 0; f < kEcgRecordMedianFrames; ++f) {
        for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
            record->medianBeats[f][lead] = s.medianOut[lead][f];
        }
    }

    // The analysis keeps room for 60 beats; the remaining entries of the 120 are zero.
    static_assert(sizeof(EVERYBEATPAR) == sizeof(ECGRECORD_BEAT));
    static_assert(kRestEcgEveryBeatCount <= kEcgRecordBeatCount);
    std::memset(record->beatTable, 0, sizeof record->beatTable);
    std::memcpy(record->beatTable, s.everyBeat, sizeof(EVERYBEATPAR) * kRestEcgEveryBeatCount);
}

int RunRestCore(ECGRECORD* record, int start)
{
    // The caller is meant to keep the window inside the recording; it is checked here so that a
    // wrong start frame or frame count fails instead of reading beyond the record.
    const int32_t frames = static_cast<int32_t>(record->frameCount);
    if (start < 0 || frames < 0 || frames > kEcgRecordMaxFrames ||
        static_cast<int64_t>(start) + kRestCoreWindowFrames > frames) {
        return Fail(record);
    }

    ResetWorkingState();
    RestState& s = State();
    AnalysisSettings& set = s.settings;

    // Settings: rate and resolution as stored (no sample shift), twelve leads.
    set.resolution = record->countsPerMillivolt;
    set.shift = 0;
    set.amplitudeScale = static_cast<double>(set.resolution) / 1000.0;
    set.rate = record->sampleRate;
    set.windowSamples = kRestCoreWindowFrames;
    set.leadCount = kEcgRecordLeads;

    // Patient settings.
    set.male = record->sex == 0 ? 0 : 1;
    set.ageDays = record->ageDays;
    set.ageYears = set.ageDays / 365;
    if (set.ageYears == 0) {
        set.ageYears = 30;
        set.ageDays = 10950;
    }
    set.qtFormula = static_cast<uint8_t>(record->medication[1]);
    set.suppressCodes = 0;
    const int baselineSetting = (record->filterWord >> 5) & 3;
    set.baselineFilter = (baselineSetting == 2 || baselineSetting == 3) ? 4 : 0;
    set.paceMode = static_cast<uint16_t>((record->filterWord >> 8) & 3);

    ClearResultAreas(record);

    // Window length in whole seconds at the record's rate.
    const int seconds = set.rate > 0 ? kRestCoreWindowFrames / set.rate : kRestCoreWindowFrames;
    if (seconds > 15) {
        RestCoreMessage("数据量过长，无法分析！");
        return Fail(record);
    }
    if (seconds < 8) {
        RestCoreMessage("数据量过短，无法分析！");
        return Fail(record);
    }
    if (set.rate < kMinRate || set.rate > kMaxRate) {
        RestCoreMessage("数据采样率不对，无法分析！");
        return Fail(record);
    }
    if (set.amplitudeScale <= 0) {
        return Fail(record);
    }

    // Working buffer, lead-major, the samples as stored.
    for (int lead = 0; lead < kEcgRecordLeads; ++lead) {
        int16_t* dst = s.signal[lead];
        for (int i = 0; i < kRestCoreWindowFrames; ++i) {
            dst[i] = record->samples[start + i][lead];
        }
    }

    const int flow = AnalyseMainFlow();
    const int finished = FinishAnalysis(flow);
    const bool paced = !s.fibrillationIndicator && s.pacingType >= 1 && s.pacingType <= 5;
    if (s.fibrillationIndicator) {
        ClearResultAreas(record);
        record->statements[0].code = kRestCoreCodeVentricularFibrillation;
        return 1;
    }
    if (finished != 1 && !paced) {
        return Fail(record);
    }

    WriteResults(record);
    WriteStatementList(record);
    if (paced) {
        std::memset(record->statements, 0, sizeof(record->statements[0]) * kPacingClearedPairs);
        record->statements[0].code = kRestCoreFirstPacemakerCode + s.pacingType;
        std::memset(record->analysisFlags, 0, sizeof record->analysisFlags);
    }
    return 1;
}

}  // namespace
}  // namespace ecginterp

int RestEcgAnalysis(ECGRECORD* record, int startFrame)
{
    if (record == nullptr) {
        return 0;
    }
    try {
        return ecginterp::RunRestCore(record, startFrame);
    } catch (...) {
        return ecginterp::Fail(record);
    }
}
