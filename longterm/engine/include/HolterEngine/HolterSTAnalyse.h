// The ST and QT runners: measure every beat of the beat map with the algorithm library and
// write the results into the beat. The ST runner measures the ST level and slope of each
// channel from a one-second window around R; the QT runner measures QT, QTc and QT dispersion
// for batches of up to 80 beats. Both take their measuring settings (ST points, QT formula)
// from the settings store when they read the case parameters, and both measure single beats
// for the beat editing.
#pragma once

#include <HolterEngine/HolterAnalyseInterface.h>
#include <HolterBase/EnvSettings.h>

#include <memory>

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
    struct State;
    std::unique_ptr<State> m_state;
    SCfgAna m_cfgAna;
};
