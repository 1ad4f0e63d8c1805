// The frequency-domain cardiogram runner: reads a 20-second stretch of two leads of the
// recording from a chosen sample and hands it to the algorithm library's frequency-domain
// functions (impulse response, phase, the two auto spectra, coherence, cross-correlation); their
// outputs fill the single FCG record of the result store. The FCG page creates the runner for one
// minute, sets the data file, calls InitParam and then SetRPos, which runs the analysis at once.
#pragma once

#include <HolterEngine/AlgorithmRecords.h>
#include <HolterEngine/FcgWindow.h>
#include <HolterEngine/HolterAnalyseInterface.h>

#include <cstdint>
#include <vector>

class HOLTERENGINE_EXPORT CHolterFCGAnalyse : public CHolterAnalyseInterface {
public:
    static constexpr int kWindowSeconds = holter_engine::kFcgWindowSeconds;
    // The leads the analysis reads (channel numbers from 0); a recording with fewer channels
    // gives its last channel instead.
    static constexpr int kFirstLead = holter_engine::kFcgFirstLead;
    static constexpr int kSecondLead = holter_engine::kFcgSecondLead;

    // Binds the five functions (each null when the library or the entry is missing).
    CHolterFCGAnalyse();
    ~CHolterFCGAnalyse() override;

    // Reads the case's rate, channel count and AD gain, binds the FCG record of the result
    // store and takes the display's pixels per millimetre.
    void InitParam() override;
    // 1 when nothing could be read (no file, a start before the first or past the last frame):
    // the record keeps its content. Else the record is refilled and 0.
    long Analyse() override;

    // Stores the window start and runs the analysis.
    long SetRPos(int start);
    void SetWaveGain(float gain) { m_fWaveGain = gain; }
    void SetPixsPerMM(float pixels) { m_fPixsPerMM = pixels; }

    int GetRPos() const { return m_nRPos; }
    // Frames of the last window read (0 before the first or after a failed read).
    int GetFrameCount() const { return m_nFrames; }
    // The two leads the last window used.
    int GetFirstLead() const { return m_nLeadX; }
    int GetSecondLead() const { return m_nLeadY; }

private:
    holter_alg::AutoPowerSpectrumFn m_pfnAutoPowerSpectrum = nullptr;
    holter_alg::RFFn m_pfnRF = nullptr;
    holter_alg::PhaseFrequencyFn m_pfnPhaseFrequency = nullptr;
    holter_alg::XcorrFn m_pfnXcorr = nullptr;
    holter_alg::PIHFn m_pfnPIH = nullptr;
    int m_nRPos = 0;
    float m_fWaveGain = 10.0f;
    float m_fPixsPerMM = 0.0f;
    SFCG* m_pFCGRst = nullptr;
    int m_nFrames = 0;
    int m_nLeadX = kFirstLead;
    int m_nLeadY = kSecondLead;
};
