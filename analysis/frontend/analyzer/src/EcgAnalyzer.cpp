// CAnalyseCalc: the analysis front end. Binds the resting analysis and the arrhythmia monitor by
// library name when it is made, links the QRS detector.
#include <EcgAnalyzer/EcgAnalyzer.h>

#include <AnalysisRun/AnalysisRun.h>

#include <QRS/CalHeartrate.h>
#include <platform/Library.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// Puts two libraries loaded at run time and one linked heart-rate function behind a single
// interface object. The constructor looks up four function pointers, and a pointer that stays null
// turns its operation into a fixed answer instead of a call. A resting analysis travels through a
// temporary byte record: it is filled from the caller's wave, analysed in place, then copied back
// into the wave's templates and the results.
class CAnalyseECG : public IEcgAnalyzer {};
class CAnalyseQRS : public CAnalyseECG {};

class CAnalyseCalc final : public CAnalyseQRS {
public:
    explicit CAnalyseCalc(const std::filesystem::path& folder)
        : interp_("EcgInterp", folder), monitor_("ArrhythmiaWatch", folder)
    {
        if (interp_) {
            analyse_ = interp_.Function<RestEcgAnalysisFn>("RestEcgAnalysis");
            everyBeat_ = interp_.Function<GetEveryBeatParFn>("GetEveryBeatPar");
            axis_ = interp_.Function<GetQrsAxisEXTFn>("GetQrsAxisEXT");
        }
        if (monitor_) detect_ = monitor_.Function<ArrhymiaDetectFn>("ArrhymiaDetect");
    }
    // This body runs before the library members are destroyed, so the pointers are cleared while
    // both libraries are still held.
    ~CAnalyseCalc() override
    {
        analyse_ = nullptr;
        everyBeat_ = nullptr;
        axis_ = nullptr;
        detect_ = nullptr;
    }

    void Release() override { delete this; }

    int AnalyseRestEcg(SEcgWaveSettings& wave, int leadCount, tagECGResult& results, int start, int paceMode,
                       const tagECGPatient* patient) override
    {
        if (analyse_ == nullptr) return -1;
        try {
            // Zero-filled so that what FillRestRecord leaves out reads as 0, such as the sex byte
            // when there is no patient.
            std::vector<uint8_t> record(kRestEcgRecordSizeSmall, 0);
            if (frontend::FillRestRecord(record.data(), record.size(), wave, leadCount, start, paceMode, patient) == 0) {
                std::fprintf(stderr, "AnalyseRestEcg: no samples to analyse from sample %d of %d\n", start,
                             wave.SampleCount);
                return -1;
            }
            const int rc = analyse_(reinterpret_cast<RESTECG_RECORD*>(record.data()), nullptr);
            // Copied before rc is judged, so a failed analysis delivers its results too, along
            // with the -1.
            frontend::CopyRestResults(record.data(), wave, leadCount, results);
            return rc == kRestEcgAnalysed ? 0 : -1;
        } catch (...) {
            return -1;
        }
    }

    int GetEveryBeatPar(EVERYBEATPAR* beats, int* count) override
    {
        return everyBeat_ != nullptr ? everyBeat_(beats, count) : -1;
    }

    int GetQrsAxis(const int16_t* leadI, const int16_t* leadIII, int onset, int end) override
    {
        if (axis_ == nullptr) return 0;
        int axis = 0;
        axis_(leadI, leadIII, onset, end, &axis);
        return axis;
    }

    int CalHeartrate(int sample, int sampleRate, QRSINFO* info) override
    {
        // The leading :: picks the linked global function; the bare name would find this member.
        return ::CalHeartrate(static_cast<int16_t>(sample), sampleRate, info);
    }

    int DetectArrhythmia(SArrhythmiaSummary& summary, const SEcgWaveSettings& wave, int) override
    {
        try {
            // detect_ may be null here; the call is still made, and the summary then comes back
            // zeroed.
            frontend::RunMonitor(detect_, wave, frontend::LeadCountOfLeadSet(wave.LeadSet), summary);
        } catch (...) {
            // An exception can leave the summary half filled, so it is reset as a whole.
            summary = SArrhythmiaSummary{};
        }
        return 0;
    }

private:
    platform::Library interp_;
    platform::Library monitor_;
    RestEcgAnalysisFn analyse_ = nullptr;
    GetEveryBeatParFn everyBeat_ = nullptr;
    GetQrsAxisEXTFn axis_ = nullptr;
    ArrhymiaDetectFn detect_ = nullptr;
};

}  // namespace

namespace ecganalyzer {
IEcgAnalyzer* MakeEcgAnalyzer(const std::filesystem::path& folder)
{
    try {
        return new CAnalyseCalc(folder);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace ecganalyzer

IEcgAnalyzer* GetEcgAnalyzer()
{
    return ecganalyzer::MakeEcgAnalyzer({});
}
