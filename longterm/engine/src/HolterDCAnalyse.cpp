// The deceleration- and acceleration-capacity runner.
#include <HolterEngine/HolterDCAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>

#include <HolterBase/Kinds.h>

#include <algorithm>
#include <limits>

namespace {

// The half windows run 5, 10, up to 40, eight in all, which gives windows of 11 to 81 intervals.
constexpr int kFirstHalfWindow = 5;
constexpr int kLastHalfWindow = 40;
constexpr int kHalfWindowStep = 5;

// An interval in milliseconds as the int16 the capacity functions take; an interval longer
// than the type holds is kept at its largest value rather than wrapped to a negative one.
int16_t Milliseconds(int32_t samples, int rate)
{
    if (rate <= 0)
        return 0;
    // 200 samples at 250 Hz are 800 ms. 10000 samples would be 40000 ms and are held at 32767; the
    // clamp comes first because casting a float outside the int16 range is undefined.
    const float ms = static_cast<float>(samples) / static_cast<float>(rate) * 1000.0f;
    const float clamped = std::clamp(ms, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                     static_cast<float>(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(clamped);
}

}  // namespace

CHolterDCAnalyse::CHolterDCAnalyse()
{
    // Either entry may be null after binding; Analyse tests for that before each call.
    m_pfnDC = BindAlgorithm<CapacityFn>(holter_alg::kDc);
    m_pfnAC = BindAlgorithm<CapacityFn>(holter_alg::kAc);
}

CHolterDCAnalyse::~CHolterDCAnalyse() = default;

void CHolterDCAnalyse::InitParam()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    InitParam(store->GetQrsRst(), store->GetDCRst(), store->GetACRst());
}

void CHolterDCAnalyse::InitParam(CHolterMapData<tagDecResult>* beats, HolterDCACMap* dcResults,
                                 HolterDCACMap* acResults)
{
    // Must come first: it loads the sample rate that the conversion below divides by.
    GetParamter();
    m_pQRSRst = beats;
    m_pDCRst = dcResults;
    m_pACRst = acResults;

    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    // One slot per beat, and an unreadable beat keeps its 0, so index i means the same beat here
    // and in the map; DCGetRightRR relies on that.
    m_rr.assign(static_cast<size_t>(n), 0);
    m_nn.assign(static_cast<size_t>(n), 0);
    m_nNNCount = 0;
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        if (m_pQRSRst->GetAt(i, nullptr, &beat) && beat != nullptr)
            m_rr[static_cast<size_t>(i)] = Milliseconds(beat->RR, m_nSampleRate);
    }
}

bool CHolterDCAnalyse::DCGetRightRR(CHolterMapData<tagDecResult>* beats, const std::vector<int16_t>& rr,
                                    std::vector<int16_t>& nn, int& count)
{
    if (beats == nullptr)
        return false;
    count = 0;
    const int n = std::min({beats->GetSize(), static_cast<int>(rr.size())});
    // The array only grows, so `count` and not its size says how many intervals are valid.
    nn.resize(std::max(nn.size(), static_cast<size_t>(n)), 0);
    int32_t previousType = -1;
    for (int i = 0; i < n; ++i) {
        tagDecResult* beat = nullptr;
        const int32_t type = beats->GetAt(i, nullptr, &beat) && beat != nullptr ? beat->TemplateType : -1;
        // An interval counts only when the beats at both its ends are N. The types N N S N N keep
        // the intervals at 1 and 4; an unreadable beat reads as -1 and breaks the pair too.
        if (i > 0 && type == TEMPLATE_N && previousType == TEMPLATE_N)
            nn[static_cast<size_t>(count++)] = rr[static_cast<size_t>(i)];
        previousType = type;
    }
    return true;
}

long CHolterDCAnalyse::Analyse()
{
    if (!DCGetRightRR(m_pQRSRst, m_rr, m_nn, m_nNNCount))
        m_nNNCount = 0;
    if (m_pDCRst == nullptr || m_pACRst == nullptr)
        return 0;
    m_pDCRst->clear();
    m_pACRst->clear();
    for (int half = kFirstHalfWindow; half <= kLastHalfWindow; half += kHalfWindowStep) {
        const int32_t window = 2 * half + 1;
        const auto run = [&](CapacityFn fn, HolterDCACMap& results) {
            SDCACResult record;
            record.Anchors.assign(static_cast<size_t>(m_nNNCount), 0);
            if (fn != nullptr) {
                DcAcResult scratch{};
                // The answer is read through the returned pointer; null leaves the record's
                // default result.
                if (const DcAcResult* answer =
                        fn(&scratch, m_nNNCount, m_nn.data(), window, record.Anchors.data()))
                    record.Result = *answer;
            }
            // Stored even without an entry, so both maps hold all eight half windows after a run.
            results.emplace(half, std::move(record));
        };
        run(m_pfnDC, *m_pDCRst);
        run(m_pfnAC, *m_pACRst);
    }
    return 0;
}

void CHolterDCAnalyse::GetCurrAnchorPointsWave(int32_t** rows, int a, int length, const SDCACResult& result,
                                               const int16_t* series)
{
    if (rows == nullptr || series == nullptr || a < 0)
        return;
    const int anchors = std::min(result.Result.anchorCount, static_cast<int32_t>(result.Anchors.size()));
    for (int i = 0; i < anchors; ++i) {
        const int m = result.Anchors[static_cast<size_t>(i)];
        // Ascending anchors are never below their own index, so a smaller value marks a slot left
        // at 0.
        if (m < i || rows[i] == nullptr)
            continue;
        for (int j = std::max(0, m - a); j <= m + a && j < length; ++j) {
            // Column a is the anchor, so a row needs 2a + 1 cells. With a = 5 and m = 3, samples 0
            // to 8 land in columns 2 to 10. Zero samples are not written, and those cells keep the
            // caller's values.
            if (series[j] != 0)
                rows[i][j - (m - a)] = series[j];
        }
    }
}
