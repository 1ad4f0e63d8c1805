// The heart-rate-turbulence runner.
#include <HolterEngine/HolterHRTAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include <HolterBase/Kinds.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// One beat as the window needs it.
struct BeatFacts {
    int32_t R;
    int32_t RR;
    int32_t Type;
};

int16_t ItemMilliseconds(int32_t samples, int rate)
{
    if (rate <= 0)
        return 0;
    const int64_t ms = static_cast<int64_t>(samples) * 1000 / rate;
    return static_cast<int16_t>(std::clamp<int64_t>(ms, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

int32_t Thousandths(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(value * 1000.0f);
}

}  // namespace

CHolterHRTAnalyse::CHolterHRTAnalyse() { m_pfnHrt = BindAlgorithm<HrtFn>(holter_alg::kHolterHrt); }

CHolterHRTAnalyse::~CHolterHRTAnalyse() = default;

void CHolterHRTAnalyse::InitParam()
{
    GetParamter();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    m_pQRSRst = store->GetQrsRst();
    m_pHRTRst = store->GetHRTRst();
}

void CHolterHRTAnalyse::Progress(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

long CHolterHRTAnalyse::Analyse()
{
    Progress(10);
    m_vPositions.clear();
    m_items.clear();
    if (m_pHRTRst != nullptr)
        m_pHRTRst->Clear();

    // One pass over the beat map in R order; the windows are then taken by index.
    std::vector<BeatFacts> beats;
    std::vector<int> ventricular;  // indexes into beats
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    beats.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        if (beat->TemplateType == TEMPLATE_V) {
            ventricular.push_back(static_cast<int>(beats.size()));
            m_vPositions.push_back(beat->R);
        }
        beats.push_back({beat->R, beat->RR, beat->TemplateType});
    }

    const int total = static_cast<int>(ventricular.size());
    int accepted = 0;
    for (int v : ventricular) {
        if (v < kBeatsBefore || v + kBeatsAfter >= static_cast<int>(beats.size()))
            continue;
        bool normal = true;
        for (int k = v - kBeatsBefore; k <= v + kBeatsAfter && normal; ++k)
            normal = k == v || beats[static_cast<size_t>(k)].Type == TEMPLATE_N;
        if (!normal)
            continue;
        for (int k = v - kBeatsBefore; k <= v + kBeatsAfter; ++k) {
            const BeatFacts& beat = beats[static_cast<size_t>(k)];
            m_items.push_back({beat.R, ItemMilliseconds(beat.RR, m_nSampleRate), static_cast<uint8_t>(beat.Type)});
        }
        ++accepted;
        Progress(10 + static_cast<int>(40.0f * static_cast<float>(accepted) / static_cast<float>(total)));
    }

    if (!m_items.empty()) {
        const size_t windows = m_items.size() / kWindowBeats;
        std::vector<int32_t> positions(windows, 0);
        std::vector<float> onsets(windows, 0.0f);
        std::vector<HrtSlope> slopes(windows, HrtSlope{});
        std::vector<std::array<int32_t, kHrtCurvePoints>> curves(windows);
        std::vector<int32_t*> curvePointers(windows);
        for (size_t w = 0; w < windows; ++w)
            curvePointers[w] = curves[w].data();
        HrtOutBlock out{};
        out.PosOut = positions.data();
        out.TOOut = onsets.data();
        out.SlopeOut = slopes.data();
        out.CurveOut = curvePointers.data();
        int b = m_pfnHrt != nullptr ? m_pfnHrt(static_cast<int>(m_items.size()), m_items.data(), &out) : 0;
        // The library answers at most one result per window it was given.
        b = std::clamp(b, 0, static_cast<int>(windows));
        Progress(80);
        for (int i = 0; i < b; ++i) {
            const size_t k = static_cast<size_t>(i);
            SHRTResult result;
            result.R = positions[k];
            result.TurbulenceOnset = Thousandths(onsets[k]);
            std::copy(curves[k].begin(), curves[k].end(), result.RRCurve);
            result.SlopeFirst = static_cast<float>(slopes[k].StartIndex);
            result.SlopeSecond = Thousandths(slopes[k].TS);
            result.SlopeThird = Thousandths(slopes[k].Intercept);
            if (m_pHRTRst != nullptr)
                m_pHRTRst->AddKey(result.R, result);
            Progress(80 + 20 * (i + 1) / b);
        }
    }
    ReportFinished();
    return 0;
}
