// The frequency-domain cardiogram runner.
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include "RecordingFrames.h"

#include <HolterBase/HolterGlobalParam.h>

#include <algorithm>

namespace {

// How many values an output array must hold: the functions write a whole spectrum (at most 1023
// bins) or a whole lag axis (2L + 1 lags with L below twice the rate) whatever the input length,
// so the arrays are sized for the larger of that and the window.
size_t OutputCapacity(int count, int rate)
{
    const int64_t lags = 4 * static_cast<int64_t>(std::max(rate, 0)) + 1;
    return static_cast<size_t>(std::max<int64_t>({count, 1024, lags}));
}

// Copies the first n values of two outputs into a part of the record; n is held to the arrays.
template <typename First>
void Keep(SFCGPart& part, const First* first, const float* second, int32_t n, size_t capacity)
{
    const size_t kept = static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(capacity)));
    part.First.assign(first, first + kept);
    part.Second.assign(second, second + kept);
    part.Count = static_cast<int32_t>(kept);
}

void Empty(SFCGPart& part)
{
    part.First.clear();
    part.Second.clear();
    part.Count = 0;
}

}  // namespace

CHolterFCGAnalyse::CHolterFCGAnalyse()
{
    m_pfnAutoPowerSpectrum = BindAlgorithm<SpectrumFn>(holter_alg::kAutoPowerSpectrum);
    m_pfnRF = BindAlgorithm<PairFn>(holter_alg::kRF);
    m_pfnPhaseFrequency = BindAlgorithm<PairFn>(holter_alg::kPhaseFrequency);
    m_pfnXcorr = BindAlgorithm<CorrelationFn>(holter_alg::kXcorr);
    m_pfnPIH = BindAlgorithm<PairFn>(holter_alg::kPIH);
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

long CHolterFCGAnalyse::Analyse()
{
    m_nFrames = 0;
    if (m_pFCGRst == nullptr || m_nRPos < 0 || m_nSampleRate <= 0)
        return 1;
    const int channels = std::max(m_nLeadType, 1);
    holter_engine::RecordingFrames file(m_strFilePath, channels);
    if (!file.IsOpen())
        return 1;
    const int64_t window = static_cast<int64_t>(kWindowSeconds) * m_nSampleRate;
    std::vector<int16_t> frames;
    const int64_t got = file.Read(m_nRPos, window, frames);
    if (got <= 0)
        return 1;
    const int count = static_cast<int>(got);
    m_nFrames = count;
    m_nLeadX = std::min(kFirstLead, channels - 1);
    m_nLeadY = std::min(kSecondLead, channels - 1);
    std::vector<int16_t> x(static_cast<size_t>(count));
    std::vector<int16_t> y(static_cast<size_t>(count));
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = frames[i * static_cast<size_t>(channels) + static_cast<size_t>(m_nLeadX)];
        y[i] = frames[i * static_cast<size_t>(channels) + static_cast<size_t>(m_nLeadY)];
    }

    const size_t capacity = OutputCapacity(count, m_nSampleRate);
    std::vector<float> out1(capacity);
    std::vector<float> out2(capacity);
    SFCG& rst = *m_pFCGRst;
    int32_t n = 0;

    if (m_pfnPIH != nullptr) {
        n = 0;
        std::fill(std::begin(rst.PIH.Findings), std::end(rst.PIH.Findings), 0);
        m_pfnPIH(x.data(), y.data(), count, m_nSampleRate, out1.data(), out2.data(), &n, rst.PIH.Findings);
        Keep(rst.PIH, out1.data(), out2.data(), n, capacity);
        // The response is drawn in pixels: scaled by the display gain and the screen's density.
        const float scale = (m_fWaveGain != 0.0f ? 1.0f / m_fWaveGain : 0.0f) * m_fPixsPerMM * 10000.0f;
        for (float& value : rst.PIH.First)
            value *= scale;
    } else {
        Empty(rst.PIH);
        std::fill(std::begin(rst.PIH.Findings), std::end(rst.PIH.Findings), 0);
    }
    rst.PIH.Text.clear();

    const auto pair = [&](PairFn fn, SFCGFindingPart& part) {
        part.Finding = 0;
        if (fn == nullptr) {
            Empty(part);
            return;
        }
        n = 0;
        fn(x.data(), y.data(), count, m_nSampleRate, out1.data(), out2.data(), &n, &part.Finding);
        Keep(part, out1.data(), out2.data(), n, capacity);
    };
    pair(m_pfnPhaseFrequency, rst.PhaseFrequency);

    const auto spectrum = [&](const std::vector<int16_t>& s, int mode, SFCGSpectrumPart& part) {
        std::fill(std::begin(part.Findings), std::end(part.Findings), 0);
        if (m_pfnAutoPowerSpectrum == nullptr) {
            Empty(part);
            return;
        }
        n = 0;
        m_pfnAutoPowerSpectrum(s.data(), count, m_nSampleRate, m_nADGain, mode, out1.data(), out2.data(), &n,
                               part.Findings);
        Keep(part, out1.data(), out2.data(), n, capacity);
    };
    spectrum(y, 2, rst.Spectrum1);
    spectrum(x, 1, rst.Spectrum2);

    pair(m_pfnRF, rst.RF);

    if (m_pfnXcorr != nullptr) {
        std::vector<int32_t> correlation(capacity);
        n = 0;
        m_pfnXcorr(x.data(), y.data(), count, m_nSampleRate, correlation.data(), out2.data(), &n);
        Keep(rst.Xcorr, correlation.data(), out2.data(), n, capacity);
    } else {
        Empty(rst.Xcorr);
    }
    return 0;
}
