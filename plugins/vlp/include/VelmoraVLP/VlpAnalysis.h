// The late-potential plug-in's data side: the process-wide analysis state (the record and its
// leads, the beats, the RR series, the RR window, the spectra, the display mode and the
// criteria thresholds), the detection run that finds the beats on lead Y and averages them with
// SaecgCalc, the time-frequency spectra, and the language rule with its unit words.
#pragma once

#include <VelmoraVLP/VelmoraVLPExport.h>

#include <QRS/CalHeartrate.h>
#include <VlpRecord.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace vlp {

inline constexpr int kBeatCapacity = 3000;  // beats past this many are not stored
inline constexpr int kMinBeats = 22;        // fewer beats are not analysed
inline constexpr int kSegments = 200;       // spectra of a time-frequency view
inline constexpr int kBins = 1024;          // power values of a spectrum

// Everything one dialog reads, computes and shows. The plug-in keeps one per process
// (TheVlpState), shared by the dialog, its pages and the reports, like the libraries it calls.
struct VELMORAVLP_EXPORT VlpAnalysisState {
    VLPRECORD record{};
    std::vector<int32_t> x, y, z;  // the leads, n samples each
    int32_t rPositions[kBeatCapacity] = {};
    int32_t acceptFlags[kBeatCapacity] = {};
    int32_t rr[kBeatCapacity] = {};        // rr[0] = R[0]; rr[i] = R[i] - R[i-1], 1 <= i <= beatCount - 2 (samples)
    int32_t rrWindow[kBeatCapacity] = {};  // 1 for a beat inside the RR page's window
    int beatCount = 0;
    int maxRR = 0;
    int minRR = 0;
    int meanRR = 0;  // the intervals' sum over their count (samples)
    int insideWindow = 0;
    int lowerPercent = 7;
    int upperPercent = 7;
    std::vector<double> spectrum = std::vector<double>(static_cast<std::size_t>(kSegments) * kBins);
    int displayMode = 0;  // 0 time domain, 1 first time-frequency view, 2 second
    // Criteria thresholds of Vlp.ini [Constant].
    int qrstMs = 120;
    int las40Ms = 40;
    int rms40uV = 20;
    // Set while the detection runs on its worker: nothing paints or computes meanwhile.
    std::atomic<bool> busy{false};

    int Rate() const { return record.Get<uint16_t>(vlprec::kSampleRate); }
    uint32_t SampleCount() const { return record.Get<uint32_t>(vlprec::kSampleCount); }
    uint32_t Gain() const { return record.Get<uint32_t>(vlprec::kGain); }
    double (*Spectrum())[kBins] { return reinterpret_cast<double(*)[kBins]>(spectrum.data()); }
    const double (*Spectrum() const)[kBins] { return reinterpret_cast<const double(*)[kBins]>(spectrum.data()); }
    // A new dialog: record, leads, beats and spectra cleared, display mode 0, percentages 7.
    void Reset();
};

VELMORAVLP_EXPORT VlpAnalysisState& TheVlpState();

// Results of the detection run.
inline constexpr int kVlpAnalysed = 0;
inline constexpr int kVlpCannotAnalyse = -1;   // too short, too few beats, nothing to average
inline constexpr int kVlpRateOutOfRange = -2;  // a sampling rate the averaging does not take

// The detection run over the loaded record. A learning pass of the detector over the first
// 8 x rate samples of lead Y, then the detection pass over the whole lead from the learnt state:
// a beat at i - delay (when above 0) is stored, at most kBeatCapacity of them. Then the RR
// series and the averaging of X, Y and Z by SaecgCalc at the record's own rate, its results
// (verdict included) copied into the result block. kVlpRateOutOfRange, nothing run, for a rate
// of 0 or above the averaging's 1280 Hz; kVlpCannotAnalyse, the result block left as it was,
// when the record is shorter than 8 s (the detector is not called), fewer than kMinBeats beats
// are found, or the averaging finds no beat to average.
VELMORAVLP_EXPORT int AnalyseRecord(VlpAnalysisState& state, CalHeartrateFn detect = &CalHeartrate);

// The segments a time-frequency view analyses in the vector magnitude: mode 1 from the filtered
// QRS onset moved by 1 ms, mode 2 from the window's start moved by 2 ms, 80 ms long. Segments
// that would read past the kFilledEntries filled entries are left out (their spectra stay 0).
struct SpectrumPlan {
    int start = 0;
    int step = 0;
    int length = 0;
    int segments = 0;
};
VELMORAVLP_EXPORT SpectrumPlan PlanSpectrum(const VLPRECORD& record, int mode);
// Clears the spectra and computes those of the display mode (nothing in mode 0).
VELMORAVLP_EXPORT void ComputeSpectrum(VlpAnalysisState& state);

// Marks the beats 1 .. beatCount - 2 whose RR lies strictly inside (100 - lower) % and
// (100 + upper) % of the mean RR; returns their number (also kept in insideWindow).
VELMORAVLP_EXPORT int ComputeRrWindow(VlpAnalysisState& state);

// Samples a time in ms spans at `rate` (and back), rounded down; 0 for rate 0.
VELMORAVLP_EXPORT int SamplesToMs(int samples, int rate);

// Scroll bar codes of the two pages.
enum ScrollCode { kLineBack, kLineForward, kPageBack, kPageForward, kThumb };
// The analysis page's new position (steps of 100 samples) for `code` at position p, with m
// samples per row of n: back by 1 when p > 0, by 10 when p > 10; forward only while the row
// stays inside the record; the thumb as it comes.
VELMORAVLP_EXPORT int LeadScroll(ScrollCode code, int p, int thumb, int m, int n);
// The RR page's new strip position for `code` at strip s with m samples per strip.
VELMORAVLP_EXPORT int StripScroll(ScrollCode code, int s, int thumb, int m, int n);

// The language a name selects: index 0 "Chinese", 1 "English", 2 "German", 3 "Italian" (also
// the workstation's "Itanian"), 4 "Polish", 5 "Russian", 6 "Portuguese", 7 "Czech"; any other
// name gives 0. Every text of the plug-in comes from the section named as passed.
struct VlpLanguage {
    int index = 0;
    QString section = QStringLiteral("Chinese");
    bool Russian() const { return index == 5; }
};
VELMORAVLP_EXPORT VlpLanguage SelectVlpLanguage(const QString& name);

// Unit words: "mm/mV", "mm/s", "uV", "ms", "s", "Hz", or their Russian forms.
struct VlpUnits {
    QString mmPerMv, mmPerS, uV, ms, s, hz;
};
VELMORAVLP_EXPORT VlpUnits UnitsFor(const VlpLanguage& language);

}  // namespace vlp
