// The frequency-domain cardiogram runner.
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterEngine/FcgWindow.h>

#include <HolterBase/HolterGlobalParam.h>

#include <algorithm>

// Runs the frequency-domain analysis for one beat position at a time. The constructor binds the
// five library entries, InitParam fetches the result object and the screen density, and SetRPos
// stores the position and starts Analyse, which passes all of it to CalcFCG. InitParam has to run
// before SetRPos, because Analyse refuses to work without the result object.
CHolterFCGAnalyse::CHolterFCGAnalyse()
{
    m_pfnAutoPowerSpectrum = BindAlgorithm<holter_alg::AutoPowerSpectrumFn>(holter_alg::kAutoPowerSpectrum);
    m_pfnRF = BindAlgorithm<holter_alg::RFFn>(holter_alg::kRF);
    m_pfnPhaseFrequency = BindAlgorithm<holter_alg::PhaseFrequencyFn>(holter_alg::kPhaseFrequency);
    m_pfnXcorr = BindAlgorithm<holter_alg::XcorrFn>(holter_alg::kXcorr);
    m_pfnPIH = BindAlgorithm<holter_alg::PIHFn>(holter_alg::kPIH);
}

CHolterFCGAnalyse::~CHolterFCGAnalyse() = default;

void CHolterFCGAnalyse::InitParam()
{
    GetParamter();
    m_pFCGRst = CHolterDataManager::GetInstance()->GetFCGRst();
    velmora_def::CSizeF size;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(size);
    m_fPixsPerMM = static_cast<float>(size.cx);
}

long CHolterFCGAnalyse::SetRPos(int start)
{
    m_nRPos = start;
    return Analyse();
}

// Returns 0 when at least one frame was computed and 1 otherwise. The frame count is cleared
// first, so a failed run shows no frames, while the two leads keep their earlier values.
long CHolterFCGAnalyse::Analyse()
{
    m_nFrames = 0;
    if (m_pFCGRst == nullptr || m_nRPos < 0 || m_nSampleRate <= 0)
        return 1;
    const holter_engine::FcgEntries entries{m_pfnAutoPowerSpectrum, m_pfnRF, m_pfnPhaseFrequency, m_pfnXcorr,
                                            m_pfnPIH};
    // The response is drawn in pixels: scaled by the display gain and the screen's density.
    holter_engine::FcgScales scales;
    // A gain of 0 gives a scale of 0 and avoids the division. Gain 10 at 4 pixels per millimetre
    // gives 0.1 * 4 * 10000 = 4000.
    scales.pih = (m_fWaveGain != 0.0f ? 1.0f / m_fWaveGain : 0.0f) * m_fPixsPerMM * 10000.0f;
    const holter_engine::FcgWindowRead read = holter_engine::CalcFCG(
        m_strFilePath, std::max(m_nLeadType, 1), m_nRPos, m_nSampleRate, m_nADGain, entries, scales, *m_pFCGRst);
    if (read.frames <= 0)
        return 1;
    m_nFrames = read.frames;
    m_nLeadX = read.firstLead;
    m_nLeadY = read.secondLead;
    return 0;
}
