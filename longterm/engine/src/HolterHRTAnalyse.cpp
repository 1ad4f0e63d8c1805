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

// Measures heart-rate turbulence around ventricular beats that stand alone among normal ones.
// Analyse copies the beat map into a plain list, BuildHrtWindows appends the beats of each
// accepted window to one flat item list, and EvaluateHrtWindows passes that list to the library
// and returns one entry per answered window. The flat list carries no window marks: the evaluation
// divides its length by kHrtWindow, so both sides must agree on the window's length. Analyse then
// stores the results by R position.
int16_t ItemMilliseconds(int32_t samples, int rate)
{
    if (rate <= 0)
        return 0;
    // Multiplies in 64 bits before dividing, as samples times 1000 leaves 32 bits above about 2.1
    // million samples. 200 samples at 250 per second give 800.
    const int64_t ms = static_cast<int64_t>(samples) * 1000 / rate;
    // An interval of 40000 ms does not fit in 16 bits and is stored as 32767 instead of wrapping
    // to a negative number.
    return static_cast<int16_t>(std::clamp<int64_t>(ms, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

}  // namespace

// NaN and infinity become 0, because converting them to an integer is undefined. The fraction is
// cut towards zero: -0.0125 gives -12.
int32_t holter_engine::HrtThousandths(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(value * 1000.0f);
}

// Appends to items without clearing it, so the caller has to start with an empty list. The
// callback gets the running number of accepted windows.
int holter_engine::BuildHrtWindows(const std::vector<HrtBeat>& beats, int sampleRate, std::vector<HrtRRItem>& items,
                                   const std::function<void(int windows)>& taken)
{
    constexpr int before = CHolterHRTAnalyse::kBeatsBefore;
    constexpr int after = CHolterHRTAnalyse::kBeatsAfter;
    const int n = static_cast<int>(beats.size());
    int windows = 0;
    // The bounds leave room for a full window, so a ventricular beat too near either end of the
    // record is passed over, and a list shorter than one window gives none.
    for (int v = before; v + after < n; ++v) {
        if (!beats[static_cast<size_t>(v)].ventricular)
            continue;
        bool normal = true;
        // Each beat but the centre one must be normal; the first that is not ends the search and
        // rejects the window.
        for (int k = v - before; k <= v + after && normal; ++k)
            normal = k == v || beats[static_cast<size_t>(k)].normal;
        if (!normal)
            continue;
        for (int k = v - before; k <= v + after; ++k) {
            const HrtBeat& beat = beats[static_cast<size_t>(k)];
            items.push_back({beat.R, ItemMilliseconds(beat.RR, sampleRate), static_cast<uint8_t>(beat.templateType)});
        }
        ++windows;
        if (taken)
            taken(windows);
    }
    return windows;
}

// Returns an empty list when the library function is missing or the items do not fill one window.
std::vector<holter_engine::HrtWindowResult> holter_engine::EvaluateHrtWindows(HrtEntryFn hrt,
                                                                             const std::vector<HrtRRItem>& items)
{
    std::vector<HrtWindowResult> results;
    const size_t windows = items.size() / kHrtWindow;
    if (hrt == nullptr || windows == 0)
        return results;
    std::vector<int32_t> positions(windows, 0);
    std::vector<float> onsets(windows, 0.0f);
    std::vector<HrtSlope> slopes(windows, HrtSlope{});
    std::vector<std::array<int32_t, kHrtWindow>> curves(windows);
    std::vector<int32_t*> curvePointers(windows);
    // The library gets the curves as a table of pointers into this vector, so curves must not be
    // resized before the results are copied.
    for (size_t w = 0; w < windows; ++w)
        curvePointers[w] = curves[w].data();
    HrtOutBlock out{};
    out.PosOut = positions.data();
    out.TOOut = onsets.data();
    out.SlopeOut = slopes.data();
    out.CurveOut = curvePointers.data();
    // The library answers at most one result per window it was given.
    const int b = std::clamp(hrt(static_cast<int>(windows * kHrtWindow), items.data(), &out), 0,
                             static_cast<int>(windows));
    // The count is already held between 0 and the number of windows, so the copy stays inside the
    // arrays and a negative answer gives no results.
    results.resize(static_cast<size_t>(b));
    for (size_t k = 0; k < results.size(); ++k)
        results[k] = {positions[k], onsets[k], slopes[k], curves[k]};
    return results;
}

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

// Returns 0 even when no window is found. Old positions, items and results are cleared first, so
// such a run leaves the result map empty.
long CHolterHRTAnalyse::Analyse()
{
    Progress(10);
    m_vPositions.clear();
    m_items.clear();
    if (m_pHRTRst != nullptr)
        m_pHRTRst->Clear();

    // One pass over the beat map in R order; the windows are then taken by index.
    std::vector<holter_engine::HrtBeat> beats;
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    beats.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        // A beat of a third template type is neither ventricular nor normal, and so rejects the
        // windows it falls into.
        const bool ventricular = beat->TemplateType == TEMPLATE_V;
        if (ventricular)
            m_vPositions.push_back(beat->R);
        beats.push_back({beat->R, beat->RR, beat->TemplateType, beat->TemplateType == TEMPLATE_N, ventricular});
    }
    // Counts all ventricular beats, accepted or not. It cannot be 0 inside the callback, since an
    // accepted window needs one such beat. With 30 accepted out of 120 the progress is 10 + 10 =
    // 20.
    const int total = static_cast<int>(m_vPositions.size());
    holter_engine::BuildHrtWindows(beats, m_nSampleRate, m_items, [this, total](int accepted) {
        Progress(10 + static_cast<int>(40.0f * static_cast<float>(accepted) / static_cast<float>(total)));
    });

    if (!m_items.empty()) {
        const std::vector<holter_engine::HrtWindowResult> results =
            holter_engine::EvaluateHrtWindows(m_pfnHrt, m_items);
        Progress(80);
        const int b = static_cast<int>(results.size());
        for (int i = 0; i < b; ++i) {
            const holter_engine::HrtWindowResult& window = results[static_cast<size_t>(i)];
            SHRTResult result;
            result.R = window.R;
            result.TurbulenceOnset = holter_engine::HrtThousandths(window.onset);
            std::copy(window.curve.begin(), window.curve.end(), result.RRCurve);
            // The start index is stored as it is, while the onset and the other two slope values
            // are stored in thousandths.
            result.SlopeFirst = static_cast<float>(window.slope.StartIndex);
            result.SlopeSecond = holter_engine::HrtThousandths(window.slope.TS);
            result.SlopeThird = holter_engine::HrtThousandths(window.slope.Intercept);
            if (m_pHRTRst != nullptr)
                m_pHRTRst->AddKey(result.R, result);
            // Multiplying before the integer division brings the last result to exactly 100.
            Progress(80 + 20 * (i + 1) / b);
        }
    }
    ReportFinished();
    return 0;
}
