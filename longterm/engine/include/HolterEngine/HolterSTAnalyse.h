// The ST and QT runners: measure every beat of the beat map with the algorithm library and
// write the results into the beat. The ST runner measures the ST level and slope of each
// channel from a one-second window around R; the QT runner measures QT, QTc and QT dispersion
// for batches of up to 80 beats. Both take their measuring settings (ST points, QT formula)
// from the settings store when they read the case parameters, and both measure single beats
// for the beat editing.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterBase/EnvSettings.h>
#include <HolterEngine/AlgorithmRecords.h>

#include <cstdint>
#include <functional>
#include <string>

#include <memory>

namespace holter_engine {

// The QT measurement both long-term builds run: the beats (R positions ascending, recording
// frames) in batches of CHolterQTAnalyse::kBatchBeats, each read as one window of all channels
// from rate x 300 / 1000 frames before its first R to rate x 1300 / 1000 frames after its last
// (frames outside the file read as zeros) and handed to the library's QT routine.
struct QTMeasureSetup {
    holter_alg::QTSynDetectFn detect = nullptr;  // null: no call, every value 0
    std::string path;                            // the recording
    int channels = 1;                            // interleaved channels of the recording
    int sampleRate = 256;
    int adGain = 328;
    int formula = 0;                             // QT correction formula
};
// After each batch: its first index into `positions`, its size, the QT, QTc and QT-dispersion
// values of its beats (ms; zeros when the routine is missing or failed) and whether the routine
// answered.
using QTBatchResult = std::function<void(int first, int count, const int32_t* qt, const int32_t* qtc,
                                         const int32_t* dispersion, bool measured)>;
// False (no batch) when the recording cannot be opened.
HOLTERENGINE_EXPORT bool MeasureQTBatches(const QTMeasureSetup& setup, const std::vector<int32_t>& positions,
                                          const std::vector<int32_t>& templateTypes, const QTBatchResult& result);

}  // namespace holter_engine

class HOLTERENGINE_EXPORT CHolterSTAnalyse : public CHolterAnalyseInterface {
public:
    CHolterSTAnalyse();
    ~CHolterSTAnalyse() override;

    // Case parameters, the ST settings of the settings store and the beat map.
    void InitParam() override;
    // Measures every beat that is no artifact and whose window starts in the recording.
    long Analyse() override;
    // Measures the ST levels of the beat at r (the slopes stay); nothing when no beat is there.
    void AnalysisShortST(int r, int unused);

private:
    bool Measure(int r, tagDecResult& beat, bool withSlopes);

    struct State;
    std::unique_ptr<State> m_state;
    SCfgST m_cfgST;
};

class HOLTERENGINE_EXPORT CHolterQTAnalyse : public CHolterAnalyseInterface {
public:
    // Beats per library call.
    static constexpr int kBatchBeats = 80;

    CHolterQTAnalyse();
    ~CHolterQTAnalyse() override;

    // Case parameters, the QT formula of the settings store and the beat map.
    void InitParam() override;
    long Analyse() override;
    // Measures the beat at r of the given template type.
    void AnalysisShortQT(int r, int templateType);

private:
    holter_engine::QTMeasureSetup Setup() const;

    struct State;
    std::unique_ptr<State> m_state;
    SCfgAna m_cfgAna;
};

