// The short-term HRV runner.
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>

#include "HrvDay.h"

#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Turns the beat list into short-term HRV results: a record per window, histograms and point
// series of the intervals, and day, night and total means. InitParam binds the stores and
// settings, then Analyse fills the histograms and series, cuts the recording into windows and
// averages them. The free functions in holter_engine do this work on plain vectors and callbacks,
// and the class methods feed them from the bound stores. Window records and the list of valid
// window indices are written side by side, and CalcMean reads both, so it has to run after
// HRVShortTimeAnalyse.
constexpr int64_t kShortWindowMs = 300000;
// Added when the next change between day and night falls after midnight, so that the distance to
// it stays positive.
constexpr int64_t kDayMs = 86400000;

// The two points of a triple of beats: two successive intervals, and two successive changes.
template <typename Beat>
SRRPeriod RRPoint(const Beat& a, const Beat& b)
{
    // The interval of a is the x value and that of b the y value, each kept with the sample
    // position of its beat.
    return {a.RRms, b.RRms, a.R, b.R};
}
template <typename Beat>
SRRPeriod DifferencePoint(const Beat& a, const Beat& b, const Beat& c)
{
    // Intervals of 800, 820 and 790 ms give the point (20, -30). The positions are those of the
    // beats that end each change, b and c.
    return {b.RRms - a.RRms, c.RRms - b.RRms, b.R, c.R};
}

// Adds the summed fields of one short-term record to another (the mean records' sums).
void AddRecord(HHRV_Out_Parameter& sum, const HHRV_Out_Parameter& piece)
{
    // Only values that can be summed are touched here. PSDMax and the point and band counts are
    // left alone, so the caller has to set the counts in the sum itself.
    HHRV_Timedomain_para& t = sum.Timedomain;
    const HHRV_Timedomain_para& p = piece.Timedomain;
    t.MeanNN += p.MeanNN;
    t.SDNN += p.SDNN;
    t.MeanHR += p.MeanHR;
    t.RMSSD += p.RMSSD;
    t.SDSD += p.SDSD;
    t.NN50 += p.NN50;
    t.pNN50 += p.pNN50;
    t.TriIndex += p.TriIndex;
    t.TINN += p.TINN;
    // The piece's own count decides how many spectrum points are added, held within 0 and
    // kHrvSpectrumPoints before it bounds the loop over PSD and Freq.
    const int points = std::clamp(piece.Fredomain.FreqCount, 0, kHrvSpectrumPoints);
    HHRV_Spectrum_para* blocks[] = {&sum.Fredomain.Welch, &sum.Fredomain.AR};
    const HHRV_Spectrum_para* pieces[] = {&piece.Fredomain.Welch, &piece.Fredomain.AR};
    for (int b = 0; b < 2; ++b) {
        HHRV_Spectrum_para& s = *blocks[b];
        const HHRV_Spectrum_para& q = *pieces[b];
        s.TP += q.TP;
        s.VLF += q.VLF;
        s.LF += q.LF;
        s.HF += q.HF;
        s.LF_HF += q.LF_HF;
        s.LFnorm += q.LFnorm;
        s.HFnorm += q.HFnorm;
        for (int k = 0; k < points; ++k) {
            s.PSD[k] += q.PSD[k];
            s.Freq[k] += q.Freq[k];
        }
    }
    HHRV_Nonlinear_para& n = sum.Nonlinear;
    const HHRV_Nonlinear_para& m = piece.Nonlinear;
    n.SD1 += m.SD1;
    n.SD2 += m.SD2;
    n.SD12 += m.SD12;
    n.RQA_Lmean += m.RQA_Lmean;
    n.RQA_Lmax += m.RQA_Lmax;
    n.RQA_REC += m.RQA_REC;
    n.RQA_DET += m.RQA_DET;
    n.RQA_ShanEn += m.RQA_ShanEn;
    n.ApEn += m.ApEn;
    n.SampEn += m.SampEn;
}

// Divides the summed fields by count; NN50 stays a sum, TINN and Lmax divide as integers. The
// spectra are averaged over the record's own point count and PSDMax is their largest value.
void DivideRecord(HHRV_Out_Parameter& r, int count)
{
    // The count must be above zero; HrvMeans checks that before each call.
    const float c = static_cast<float>(count);
    HHRV_Timedomain_para& t = r.Timedomain;
    for (float* v : {&t.MeanNN, &t.SDNN, &t.MeanHR, &t.RMSSD, &t.SDSD, &t.pNN50, &t.TriIndex})
        *v /= c;
    // Integer division drops the remainder: a sum of 1000 over 3 windows gives 333.
    t.TINN /= count;
    // The point count comes from the averaged record, so FreqCount has to be set before the call.
    // With a count of zero no spectrum is divided and PSDMax becomes 0.
    const int points = std::clamp(r.Fredomain.FreqCount, 0, kHrvSpectrumPoints);
    for (HHRV_Spectrum_para* s : {&r.Fredomain.Welch, &r.Fredomain.AR}) {
        for (float* v : {&s->TP, &s->VLF, &s->LF, &s->HF, &s->LF_HF, &s->LFnorm, &s->HFnorm})
            *v /= c;
        float largest = 0;
        for (int k = 0; k < points; ++k) {
            s->PSD[k] /= c;
            s->Freq[k] /= c;
            // The maximum starts from the first averaged point and not from 0, so it is one of the
            // spectrum's own values. It is found after the division because the peak of the mean
            // differs from the mean of the peaks.
            largest = k == 0 ? s->PSD[k] : std::max(largest, s->PSD[k]);
        }
        s->PSDMax = largest;
    }
    HHRV_Nonlinear_para& n = r.Nonlinear;
    for (float* v : {&n.SD1, &n.SD2, &n.SD12, &n.RQA_Lmean, &n.RQA_REC, &n.RQA_DET, &n.RQA_ShanEn, &n.ApEn,
                     &n.SampEn})
        *v /= c;
    n.RQA_Lmax /= count;
}

}  // namespace

CHolterHRVShortAnalyse::CHolterHRVShortAnalyse()
{
    m_pData = CHolterHRVDataManager::GetInstance();
    // The function pointer may be null. HrvShortWindows then still appends a zero record for each
    // window but marks none as valid.
    m_pfnHRV = BindAlgorithm<ShortHrvFn>(holter_alg::kHHRVAnalyse);
}

CHolterHRVShortAnalyse::~CHolterHRVShortAnalyse() = default;

// Has to run before Analyse, which refuses to start while either short-term result vector is
// unbound. Settings are copied into members here, so a later change of the settings has no effect
// until the next call.
void CHolterHRVShortAnalyse::InitParam()
{
    GetParamter();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    m_pQRSRst = store->GetQrsRst();
    m_pHRVRst = store->GetHRVRst();
    m_pValidRst = store->GetHRVValidRst();
    m_pData = CHolterHRVDataManager::GetInstance();
    // IsDay counts sample positions from this start time, so day and night depend on it as well as
    // on the sample rate.
    CPatientManager::GetPatientInInstance()->GetBeginTime(m_begin);
    const SCfgHRV settings = holter_engine::ReadHrvSettings();
    m_nDetrend = settings.DemethodMode;
    m_nResampleRate = settings.Rate;
    m_nAROrder = settings.ARModeLorder;
    m_fVLF = settings.VLF;
    m_fLF = settings.LF;
    m_fHF = settings.HF;
    m_nDayBegin = settings.BeginTime;
    m_nDayEnd = settings.EndTime;
}

void CHolterHRVShortAnalyse::InitDataStructure() { m_pData = CHolterHRVDataManager::GetInstance(); }

bool CHolterHRVShortAnalyse::IsDay(int sample) const
{
    // The sample is first turned into a time of day from the recording's start, then tested
    // against the configured day limits.
    return holter_engine::IsDayTime(holter_engine::SampleMsOfDay(m_begin, sample, m_nSampleRate), m_nDayBegin,
                                    m_nDayEnd);
}

void CHolterHRVShortAnalyse::Progress(int percent)
{
    if (m_pfnProgress != nullptr)
        ReportProgress(percent);
}

std::vector<CHolterHRVShortAnalyse::Beat> CHolterHRVShortAnalyse::ReadBeats() const
{
    std::vector<Beat> beats;
    const int n = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    beats.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Entries that can't be read are left out, so an index into the returned vector need not
        // be the index in the beat store. The position stays in samples while the interval is
        // converted to milliseconds.
        tagDecResult* beat = nullptr;
        if (m_pQRSRst->GetAt(i, nullptr, &beat) && beat != nullptr)
            beats.push_back({beat->R, holter_engine::NNMilliseconds(beat->RR, m_nSampleRate), beat->TemplateType});
    }
    return beats;
}

// Rebuilds all short-term results in a fixed order. The window records must exist before CalcMean
// averages them, and the finished mark is set only after the means are in place.
long CHolterHRVShortAnalyse::Analyse()
{
    if (m_pHRVRst == nullptr || m_pValidRst == nullptr)
        return kResultsUnbound;
    SDiagnosisInfo analysed;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(analysed);
    // Marked unfinished before the old results are cleared, so the flag does not claim complete
    // data while the vectors are empty or half filled. The same case information is passed again
    // at the end.
    m_pData->SetFinished(false, analysed);
    m_pHRVRst->Clear();
    m_pValidRst->Clear();
    // The length of one window in samples. The two window calls below use it as the end position,
    // so the first view covers the start of the recording.
    const int window = m_nSampleRate * kPieceSeconds;
    Progress(10);
    CalcNNPeriod();
    Progress(20);
    CalcLorenzRR();
    Progress(30);
    CalcLorenzRR(0, window);
    Progress(40);
    CalcNNPeriod(0, window);
    Progress(50);
    // Reports its own progress from 50 to 70 while it walks the beats.
    HRVShortTimeAnalyse();
    CalcMean();
    m_pData->SetFinished(true, analysed);
    if (m_pfnProgress != nullptr)
        ReportFinished();
    return 0;
}

void holter_engine::HrvShortWindows(const HrvWindowSetup& setup, const std::vector<HrvWindowBeat>& beats,
                                    const HrvWindowSink& sink)
{
    using Runner = CHolterHRVShortAnalyse;
    const int n = static_cast<int>(beats.size());
    // Widened before the multiplication, so the sample count of a window is computed in 64 bits.
    const int64_t length = static_cast<int64_t>(setup.sampleRate) * Runner::kPieceSeconds;
    // Without a positive length no window can be cut, and the division in the loop would divide by
    // zero.
    if (length <= 0)
        return;
    std::vector<int> nn;
    nn.reserve(static_cast<size_t>(Runner::kPieceSeconds * 4));
    // Windows are measured from sample 0, not from the first beat.
    int64_t start = 0;
    // The index of the next record. It grows by one for each record handed to append, so it
    // matches the record's position if the receiving list was empty at the start.
    int k = 0;
    int32_t previousR = 0;
    HHRV_Out_Parameter record;
    for (int i = 0; i < n; ++i) {
        // Looks at the beat before this one, so the beat that reached the window's end has already
        // added its interval to that window. With a length of 60000 and start 0, a previous beat
        // at 60100 gives 1 and one at 130000 gives 2.
        const int64_t pieces = (previousR - start) / length;
        if (pieces >= 1) {
            // Cleared as raw bytes so that a window with too few intervals is appended as all
            // zeros and not with the values of an earlier one.
            std::memset(&record, 0, sizeof record);
            // A piece is valid only when it was analysed: with the function missing it stays a
            // zero record outside the valid set, so the means are not pulled to zero.
            if (static_cast<int>(nn.size()) >= Runner::kMinPieceIntervals && setup.analyse != nullptr) {
                // Only the accepted intervals are passed on, in beat order. Where one was
                // rejected, its neighbours stand next to each other in the array.
                setup.analyse(&record, setup.detrend, setup.resampleRate, setup.arOrder, setup.vlf, setup.lf,
                              setup.hf, nn.data(), static_cast<int>(nn.size()), 1);
                // Called before k moves on, so the index given is the one this record gets in
                // append.
                if (sink.evaluated)
                    sink.evaluated(k);
            }
            if (sink.append)
                sink.append(record);
            ++k;
            std::memset(&record, 0, sizeof record);
            // A long gap without beats spans several windows. The first got the record above and
            // the others get zero records, which keeps the index in step with time: 2 pieces give
            // one record and one zero record.
            for (int64_t gap = 1; gap < pieces; ++gap, ++k)
                if (sink.append)
                    sink.append(record);
            nn.clear();
            // The next window starts at the beat that closed this one, not at an exact multiple of
            // the length. In the example above that is 60100 and not 60000.
            start = previousR;
        }
        const HrvWindowBeat& beat = beats[static_cast<size_t>(i)];
        previousR = beat.R;
        // An interval counts only between two neighbouring normal beats and strictly inside the
        // two limits. The first beat has no predecessor to test, so its interval is left out.
        if (i > 0 && beat.normal && beats[static_cast<size_t>(i - 1)].normal && beat.RRms > Runner::kShortestNN &&
            beat.RRms < Runner::kLongestNN)
            nn.push_back(beat.RRms);
        if (sink.progress)
            sink.progress(i + 1, n);
    }
    // The open piece is not a whole one and is dropped.
}

void CHolterHRVShortAnalyse::HRVShortTimeAnalyse()
{
    // The result vectors are not cleared here. Analyse does that first, and the window indices
    // only match the record positions when the vectors start empty.
    if (m_pHRVRst == nullptr || m_pValidRst == nullptr)
        return;
    std::vector<holter_engine::HrvWindowBeat> windowBeats;
    {
        // The inner scope releases this copy of the beats before the analysis starts.
        const std::vector<Beat> beats = ReadBeats();
        windowBeats.reserve(beats.size());
        for (const Beat& beat : beats)
            windowBeats.push_back({beat.R, beat.RRms, beat.Type == TEMPLATE_N});
    }
    holter_engine::HrvWindowSetup setup;
    setup.analyse = m_pfnHRV;
    setup.sampleRate = m_nSampleRate;
    setup.detrend = m_nDetrend;
    setup.resampleRate = m_nResampleRate;
    setup.arOrder = m_nAROrder;
    setup.vlf = m_fVLF;
    setup.lf = m_fLF;
    setup.hf = m_fHF;
    int lastPercent = -1;
    holter_engine::HrvWindowSink sink;
    sink.append = [this](const HHRV_Out_Parameter& record) { m_pHRVRst->Add(record); };
    // Stores the index of the window and not a flag per window; CalcMean later asks with IndexOf
    // whether an index is in the list.
    sink.evaluated = [this](int window) { m_pValidRst->Add(window); };
    sink.progress = [this, &lastPercent](int done, int total) {
        // Integer arithmetic maps the beats to 50 up to 70: 500 of 1000 beats give 60. The
        // comparison with the last value keeps the callback from running for every beat.
        const int percent = 50 + 20 * done / total;
        if (percent != lastPercent) {
            lastPercent = percent;
            Progress(percent);
        }
    };
    holter_engine::HrvShortWindows(setup, windowBeats, sink);
}

namespace {

using HrvStepBeat = holter_engine::HrvBeat;

void HrvShortFillHistograms(CHolterHRVDataManager& data, const std::vector<HrvStepBeat>& beats,
                            const std::function<bool(int)>& isDay)
{
    HolterHistogram* all[] = {&data.GetMapNNPeriod(),  &data.GetMapNNDiff(),      &data.GetMapDayNNPeriod(),
                              &data.GetMapDayNNDiff(), &data.GetMapNightNNPeriod(), &data.GetMapNightNNDiff()};
    // All six maps are emptied first, so a repeated run does not add to the old counts.
    for (HolterHistogram* h : all)
        h->clear();
    bool previousNormal = false;
    bool havePrevious = false;
    int previousNN = 0;
    for (const HrvStepBeat& beat : beats) {
        const bool normal = beat.Type == TEMPLATE_N;
        // The interval of a beat reaches back to the beat before it, so both must be normal. This
        // also leaves out the interval of the first beat.
        if (normal && previousNormal) {
            const bool day = isDay(beat.R);
            const int interval = CHolterHRVShortAnalyse::IntervalKey(beat.RRms);
            ++data.GetMapNNPeriod()[interval];
            ++(day ? data.GetMapDayNNPeriod() : data.GetMapNightNNPeriod())[interval];
            // The last counted interval is kept across abnormal beats. For N, N (800 ms), V, N, N
            // (820 ms) the second difference is taken as 820 - 800 = 20, although the two
            // intervals do not touch.
            if (havePrevious) {
                const int key = CHolterHRVShortAnalyse::DifferenceKey(beat.RRms - previousNN);
                ++data.GetMapNNDiff()[key];
                ++(day ? data.GetMapDayNNDiff() : data.GetMapNightNNDiff())[key];
            }
            previousNN = beat.RRms;
            havePrevious = true;
        }
        // Updated for every beat, so one abnormal beat excludes both its own interval and that of
        // the beat after it.
        previousNormal = normal;
    }
}

void HrvShortFillWindowHistograms(CHolterHRVDataManager& data, const std::vector<HrvStepBeat>& beats, int from,
                                  int to)
{
    HolterHistogram& period = data.GetMapSrtNNPeriod();
    HolterHistogram& diff = data.GetMapSrtNNDiff();
    period.clear();
    diff.clear();
    bool previousNormal = false;
    bool havePrevious = false;
    int previousNN = 0;
    for (const HrvStepBeat& beat : beats) {
        // Both ends of the window belong to it. Beats before it are skipped without touching the
        // state, so the first beat inside only serves as a predecessor.
        if (beat.R < from)
            continue;
        // Stopping here relies on the beats being in ascending order of position.
        if (beat.R > to)
            break;
        const bool normal = beat.Type == TEMPLATE_N;
        if (normal && previousNormal) {
            ++period[CHolterHRVShortAnalyse::IntervalKey(beat.RRms)];
            if (havePrevious)
                ++diff[CHolterHRVShortAnalyse::DifferenceKey(beat.RRms - previousNN)];
            previousNN = beat.RRms;
            havePrevious = true;
        }
        previousNormal = normal;
    }
}

void HrvShortFillSeries(CHolterHRVDataManager& data, const std::vector<HrvStepBeat>& beats,
                        const std::function<bool(int)>& isDay)
{
    HolterRRSeries* periods[] = {&data.GetWholeSeries(), &data.GetDaySeries(), &data.GetNightSeries()};
    for (HolterRRSeries* p : periods)
        for (std::vector<SRRPeriod>& s : *p)
            s.clear();
    // Checked after the clearing, so a recording with fewer than four beats ends with empty series
    // and not with old points.
    if (beats.size() < 4)
        return;
    // Written as i + 2 < size because size() - 2 would wrap around to a huge unsigned value for
    // fewer than two beats.
    for (size_t i = 0; i + 2 < beats.size(); ++i) {
        const HrvStepBeat& a = beats[i];
        const HrvStepBeat& b = beats[i + 1];
        const HrvStepBeat& c = beats[i + 2];
        // Normal points need three normal beats, while ventricular and supraventricular points are
        // chosen by the first beat alone. A triple that starts with a normal beat but holds
        // another type matches nothing and is skipped.
        int kind = -1;
        if (a.Type == TEMPLATE_N && b.Type == TEMPLATE_N && c.Type == TEMPLATE_N)
            kind = RR_N;
        else if (a.Type == TEMPLATE_V)
            kind = RR_V;
        else if (a.Type == TEMPLATE_S)
            kind = RR_S;
        if (kind < 0)
            continue;
        const SRRPeriod rr = RRPoint(a, b);
        const SRRPeriod diff = DifferencePoint(a, b, c);
        // The first beat of the triple decides between day and night, even when the other two lie
        // past the change.
        HolterRRSeries& part = isDay(a.R) ? data.GetDaySeries() : data.GetNightSeries();
        for (HolterRRSeries* p : {&data.GetWholeSeries(), &part}) {
            (*p)[static_cast<size_t>(kind)].push_back(rr);
            (*p)[static_cast<size_t>(kind + 1)].push_back(diff);
        }
    }
}

void HrvShortFillWindowSeries(CHolterHRVDataManager& data, const std::vector<HrvStepBeat>& beats, int from, int to)
{
    HolterRRSeries& window = data.GetSrtSeries();
    for (std::vector<SRRPeriod>& s : window)
        s.clear();
    for (size_t i = 0; i + 2 < beats.size(); ++i) {
        const HrvStepBeat& a = beats[i];
        const HrvStepBeat& b = beats[i + 1];
        const HrvStepBeat& c = beats[i + 2];
        // The last beat of the triple places it in the window, so a and b may lie before from. As
        // in the window histograms, the early stop needs ascending positions.
        if (c.R > to)
            break;
        if (c.R < from)
            continue;
        int kind = -1;
        if (a.Type == TEMPLATE_N && b.Type == TEMPLATE_N && c.Type == TEMPLATE_N)
            kind = RR_N;
        else if (b.Type == TEMPLATE_V)
            kind = RR_V;
        else if (b.Type == TEMPLATE_S)
            kind = RR_S;
        if (kind < 0)
            continue;
        window[static_cast<size_t>(kind)].push_back(RRPoint(a, b));
        window[static_cast<size_t>(kind + 1)].push_back(DifferencePoint(a, b, c));
    }
}

}  // namespace

void holter_engine::HrvFillSeries(CHolterHRVDataManager& data, const HrvBeatProvider& provider, int from, int to)
{
    // The beats are fetched once and shared by all four fills. Without a beats callback the list
    // is empty, and the fills then only clear their targets.
    const std::vector<HrvBeat> beats = provider.beats ? provider.beats() : std::vector<HrvBeat>{};
    // Without a day rule every beat counts as day, so the night maps and series stay empty.
    const std::function<bool(int)> isDay = provider.isDay ? provider.isDay : [](int) { return true; };
    HrvShortFillHistograms(data, beats, isDay);
    HrvShortFillSeries(data, beats, isDay);
    HrvShortFillWindowSeries(data, beats, from, to);
    HrvShortFillWindowHistograms(data, beats, from, to);
}

holter_engine::HrvBeatProvider CHolterHRVShortAnalyse::Provider() const
{
    holter_engine::HrvBeatProvider provider;
    // Both callbacks hold this runner by pointer, so the provider must not be used after the
    // runner is gone.
    provider.beats = [this] { return ReadBeats(); };
    provider.isDay = [this](int sample) { return IsDay(sample); };
    return provider;
}

// The temporary provider lives until the end of the full call, so its isDay member can be passed
// by reference.
void CHolterHRVShortAnalyse::CalcNNPeriod() { HrvShortFillHistograms(*m_pData, ReadBeats(), Provider().isDay); }

void CHolterHRVShortAnalyse::CalcNNPeriod(int from, int to)
{
    HrvShortFillWindowHistograms(*m_pData, ReadBeats(), from, to);
}

void CHolterHRVShortAnalyse::CalcLorenzRR() { HrvShortFillSeries(*m_pData, ReadBeats(), Provider().isDay); }

void CHolterHRVShortAnalyse::CalcLorenzRR(int from, int to)
{
    HrvShortFillWindowSeries(*m_pData, ReadBeats(), from, to);
}

void CHolterHRVShortAnalyse::CalcLorenzRRForPlot()
{
    CHolterHRVDataManager::GetInstance();
    auto& plot = m_pData->GetPlotAllRR();
    plot.clear();
    const std::vector<Beat> beats = ReadBeats();
    // Fewer than five beats leave the plot empty, but the state change below is still sent.
    if (beats.size() >= 5) {
        // Starts at the second beat, so the interval stored with the first one never becomes an x
        // value.
        for (size_t i = 1; i + 2 < beats.size(); ++i) {
            const Beat& a = beats[i];
            const Beat& b = beats[i + 1];
            const Beat& c = beats[i + 2];
            const SRRPeriod point = RRPoint(a, b);
            if (a.Type == TEMPLATE_N && b.Type == TEMPLATE_N && c.Type == TEMPLATE_N)
                plot[TEMPLATE_N].push_back(point);
            else if (a.Type != TEMPLATE_N)
                plot[static_cast<ETemplateType>(a.Type)].push_back(point);
        }
    }
    CHolterUpdate::GetInstance()->SetAnalysisState(ANALYSIS_LORENZ, 0);
}

void CHolterHRVShortAnalyse::CalcMean()
{
    std::vector<HHRV_Out_Parameter> windows;
    std::vector<bool> valid;
    if (m_pHRVRst != nullptr && m_pValidRst != nullptr) {
        const int w = m_pHRVRst->GetSize();
        windows.resize(static_cast<size_t>(w));
        valid.resize(static_cast<size_t>(w));
        for (int k = 0; k < w; ++k) {
            HHRV_Out_Parameter* piece = nullptr;
            if (m_pHRVRst->GetAt(k, nullptr, &piece) && piece != nullptr) {
                windows[static_cast<size_t>(k)] = *piece;
                // A window is valid if its index is in the list filled by HRVShortTimeAnalyse. A
                // record that can't be read keeps false and so stays out of the means.
                valid[static_cast<size_t>(k)] = m_pValidRst->IndexOf(k) >= 0;
            }
        }
    }
    // HrvMeans compares this with the day limits, so all three have to be milliseconds within a
    // day.
    const int64_t f = CVelmoraDateTime::MsOf(CPatientManager::GetPatientInInstance()->GetBeginRecordTime());
    holter_engine::HrvMeans(*m_pData, windows, [&valid](int k) { return valid[static_cast<size_t>(k)]; }, f,
                            m_nDayBegin, m_nDayEnd);
}

void holter_engine::HrvMeans(CHolterHRVDataManager& data, const std::vector<HHRV_Out_Parameter>& windows,
                             const std::function<bool(int)>& evaluated, int64_t beginMs, int64_t dayBegin,
                             int64_t dayEnd)
{
    HHRV_Out_Parameter& day = data.GetDayResult();
    HHRV_Out_Parameter& night = data.GetNightResult();
    HHRV_Out_Parameter& total = data.GetTotalResult();
    // Cleared before anything else, so the three records are all zeros when no window was
    // evaluated.
    std::memset(&day, 0, sizeof day);
    std::memset(&night, 0, sizeof night);
    std::memset(&total, 0, sizeof total);

    const int64_t f = beginMs;
    const int64_t d = dayBegin;
    const int64_t e = dayEnd;
    const int64_t w = static_cast<int64_t>(windows.size());
    // The last 5-minute window that starts before x ms after the start.
    const auto c = [](int64_t x) { return x % kShortWindowMs == 0 ? x / kShortWindowMs - 1 : x / kShortWindowMs; };
    bool firstIsDay = false;
    int64_t h = 0;
    int64_t a = 0;
    // The day may lie within one calendar day (d < e) or run over midnight. Each branch finds the
    // kind of the first windows, the index h where the other kind begins and the index a where the
    // first kind returns.
    if (d < e) {
        if (d < f && f < e) {
            firstIsDay = true;
            // With a day from 07:00 to 22:00 and a start at 10:00, 12 hours remain, so h is 144 -
            // 1 = 143. The night lasts 9 hours or 108 windows, so a is 251: windows 143 to 250 are
            // night and the others day.
            h = c(e - f);
            a = h + (d - e + kDayMs) / kShortWindowMs;
        } else {
            // The recording starts at night. If today's day start is already past, the next one is
            // a day later, hence the added kDayMs.
            h = f < d ? c(d - f) : c(d - f + kDayMs);
            a = h + (e - d) / kShortWindowMs;
        }
    } else {
        if (e < f && f < d) {
            h = c(d - f);
            a = h + (e - d + kDayMs) / kShortWindowMs;
        } else {
            firstIsDay = true;
            h = f < e ? c(e - f) : c(e - f + kDayMs);
            a = h + (d - e) / kShortWindowMs;
        }
    }
    // Limited to the windows that exist, and a is never below h. A recording that ends before the
    // first change has h equal to w, so all its windows are of the first kind.
    h = std::clamp<int64_t>(h, 0, w);
    a = std::clamp<int64_t>(a, h, w);

    int dayCount = 0;
    int nightCount = 0;
    for (int k = 0; k < static_cast<int>(w); ++k) {
        const HHRV_Out_Parameter* piece = &windows[static_cast<size_t>(k)];
        if (!evaluated(k))
            continue;
        // The piece's point and band counts go into all three records.
        for (HHRV_Out_Parameter* r : {&day, &night, &total}) {
            r->Fredomain.FreqCount = piece->Fredomain.FreqCount;
            r->Fredomain.Welch.Count = piece->Fredomain.Welch.Count;
            r->Fredomain.AR.Count = piece->Fredomain.AR.Count;
        }
        const bool first = k < h || k >= a;
        // Equal flags mean day: a window of the first kind in a recording that starts by day, or
        // one of the second kind in a recording that starts at night.
        const bool isDay = first == firstIsDay;
        AddRecord(isDay ? day : night, *piece);
        ++(isDay ? dayCount : nightCount);
    }
    if (dayCount + nightCount > 0) {
        // The memset below wipes these counts, and DivideRecord needs FreqCount to know how many
        // spectrum points to average.
        const int32_t freqCount = total.Fredomain.FreqCount;
        const int32_t welchCount = total.Fredomain.Welch.Count;
        const int32_t arCount = total.Fredomain.AR.Count;
        // The sums of both periods; the total's own point counts stay those of the pieces.
        std::memset(&total, 0, sizeof total);
        AddRecord(total, day);
        AddRecord(total, night);
        total.Fredomain.FreqCount = freqCount;
        total.Fredomain.Welch.Count = welchCount;
        total.Fredomain.AR.Count = arCount;
        // The total is weighted by windows and is not the mean of the two means: 100 day and 50
        // night windows are summed and divided by 150. The sums must be taken before day and night
        // are divided below.
        DivideRecord(total, dayCount + nightCount);
    }
    // A period without windows keeps its zeros, which also avoids dividing by zero.
    if (dayCount > 0)
        DivideRecord(day, dayCount);
    if (nightCount > 0)
        DivideRecord(night, nightCount);
}
