// Whole-recording beat detection: streams the recording in 30-second blocks, averages the
// analysed leads down to about 128 Hz, removes the baseline, runs the QRS detector and
// classifies each beat on line; after the recording it cleans up and classifies the templates,
// marks premature and escape beats and numbers the templates within each class.
#include <VelmoraZip/BaselineFilters.h>
#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/QrsDetect.h>

#include <HolterRecordingLayout.h>

#include "BeatClassifier.h"
#include "Refuse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace velmora::beat {

namespace {

constexpr int kSlots = 25;
constexpr int kRing = 7680;
constexpr int kMaxLeads = 3;
constexpr size_t kInitialBeats = 150000;
constexpr size_t kBeatGrowth = 2000;
constexpr int kReferenceMembers = 50;  // members of a normal template that others are judged against
constexpr double kEarly = 0.85;        // a beat is early below this share of the recent normal RR
constexpr double kPause = 1.1;         // and followed by a pause above this share
constexpr float kUnlikeNormal = 0.5f;  // correlation below which a beat does not have the normal shape
constexpr float kClearlyCloser = 0.05f;  // a shape closer to one template than to another by this much
constexpr int kRefractoryMs = 300;     // the refractory period after a beat at an ordinary rate

// A QRS (widths in samples at 128 Hz) wider than the normal one by more than 5 (about 40 ms)
// and over 14 (about 110 ms): the width the template rules also take for a ventricular shape.
bool WideQrs(int width, int normalWidth) { return width > normalWidth + 5 && width > 14; }

struct Detection {
    int k = 1, r = 128;
    int decCount = 0;
    int64_t decSum[kMaxLeads] = {};
    int32_t sample[kMaxLeads] = {};  // the current multi-lead sample handed out in word 7
    HighPass hp[kMaxLeads];
    LowPass lp[kMaxLeads];
    std::vector<int32_t> ring[kMaxLeads];
    int ringPos = 0;
    int64_t detCall = 0;  // detector calls so far (the initialising call is 1)
    int filterDelay = 0;
    SQrsDetParam qp;
    int64_t rHeld = 0, rBefore = 0;
    // The held beat, and the beat last handed out, were found by filling a gap of the
    // reporting lead with another detection (QrsDetect.h, kFilledBeat): the analysed lead was
    // disturbed there (a baseline jump, a dropout), and its window shows no QRS to go by.
    bool heldUnseen = false, lastUnseen = false;
    int rrHist[10] = {};
    int64_t beatCount = 0, sinceBeat = 0;
    int pauseLimit = 0;
    bool kept = false, firstAfterInit = true;
    int mergeSrc = -1, mergeDst = 24;  // the templates the last classified beat's match merged
    std::vector<int32_t> window, keptWindow;
};

struct BeatStore {
    bool allocated = false;
    std::vector<SBeatDetItem> beats;
    std::vector<uint8_t> widths;
    std::vector<uint8_t> leads;  // QRS onset to R, samples at 128 Hz
    std::vector<uint8_t> unseen;  // 1: a beat found by filling a gap (see Detection)
    std::vector<int> members[kSlots];
    int normals[kSlots] = {}, ventriculars[kSlots] = {};
    std::vector<int> classMembers[kSlots][5];
    int templateClass[kTemplates] = {};
    bool pruned[kTemplates] = {};  // gave its one or two beats up after the recording
    int otherCount = 0;
    int dominant = -1;
};

Detection g_det;
BeatStore g_store;

int CodeToClass(int code)
{
    switch (code) {
    case 5: return 1;
    case 6: return 3;
    case 8: return 2;
    case 13:
    case 30: return 8;
    default: return 0;
    }
}

void CutWindow(int64_t rSample, std::vector<int32_t>* out)
{
    Detection& d = g_det;
    out->assign(static_cast<size_t>(d.r), 0);
    const int64_t first = rSample - static_cast<int64_t>(0.4 * d.r);
    for (int i = 0; i < d.r; ++i) {
        const int64_t s = first + i;
        const int64_t idx = ((d.ringPos - 1 - (d.detCall - s)) % kRing + kRing) % kRing;
        (*out)[static_cast<size_t>(i)] = d.ring[0][static_cast<size_t>(idx)];
    }
}

// Cuts the window of the held beat (R at `r`, detector samples) and classifies it on line,
// filling the item's class, template and merge words.
void ClassifyHeldBeat(int64_t r, SBeatDetFileInfo* info, SBeatDetItem* item)
{
    Detection& d = g_det;
    d.mergeSrc = -1;
    if (d.heldUnseen) {
        // The analysed lead's window does not show this beat: it is left unclassified, and it
        // neither makes nor changes a template (a window of a flat or jumping baseline would).
        d.kept = false;
        item->beatClass = 8;
        item->templ = 24;
        return;
    }
    if (d.kept) {
        d.window.swap(d.keptWindow);
        d.kept = false;
    } else {
        CutWindow(r, &d.window);
    }
    SPvcInput in;
    in.samples = d.window.data();
    in.length = d.r;
    in.channels = 1;
    in.rate = d.r;
    in.preR = static_cast<int>(0.4 * d.r);
    in.adGain = info->adGain;
    in.rrAfter = d.rrHist[0];
    in.firstBeat = d.firstAfterInit ? 1 : 0;
    d.firstAfterInit = false;
    int code = 0;
    int t = 24;
    if (in.rate >= 100 && in.rate <= 1000)
        t = ClassifyBeat(&in, &code);
    item->beatClass = CodeToClass(code);
    item->templ = t;
    if (in.firstBeat == 0) {
        item->merged0 = LastMerged(0);
        item->receiver0 = LastReceiver(0);
        LastTemplateMerge(0, &d.mergeSrc, &d.mergeDst);
    }
}

SBeatDetItem DetectionStep(SBeatDetParam* p, SBeatDetFileInfo* info)
{
    Detection& d = g_det;
    SBeatDetItem item{};
    d.qp.maxHeartRate = p->maxHeartRate;
    d.qp.minHeartRate = p->minHeartRate;
    d.qp.mode = p->mode;
    d.qp.adGain = info->adGain;
    d.qp.fullScale = info->fullScale;
    d.qp.sampleRate = info->sampleRate;
    d.qp.channels = info->leadCount;
    d.qp.qrsRatio = p->qrsRatio;
    d.qp.tWaveRatio = p->tWaveRatio;
    d.qp.flag9 = p->flag5;
    d.qp.forceBeat = info->flush;
    int leadsDiffer = 0;
    for (int i = 1; i < info->leadCount; ++i)
        if (info->leads[i] != info->leads[0])
            leadsDiffer = 1;
    d.qp.leadsDiffer = leadsDiffer;
    const int leads = std::clamp(info->leadCount, 1, kMaxLeads);

    if (p->init == 1) {
        int zeros[kMaxLeads] = {};
        QrsdetHolter(zeros, &d.qp, 1);
        d.detCall = 1;
        d.pauseLimit = 8 * d.r;
        d.rHeld = d.rBefore = 0;
        std::memset(d.rrHist, 0, sizeof d.rrHist);
        d.beatCount = d.sinceBeat = 0;
        d.kept = false;
        d.heldUnseen = d.lastUnseen = false;
        d.firstAfterInit = true;
        const bool hpOn = info->recordingType == 0 || info->recordingType == 1;
        for (int l = 0; l < kMaxLeads; ++l) {
            d.hp[l].Setup(hpOn, d.r, true);
            d.lp[l].Setup(d.r);
            d.ring[l].assign(kRing, 0);
        }
        d.ringPos = 0;
        return item;
    }
    int filtered[kMaxLeads] = {};
    for (int l = 0; l < leads; ++l) {
        const int32_t y = d.lp[l].Process(d.hp[l].Process(d.sample[l]));
        filtered[l] = y;
        d.ring[l][static_cast<size_t>(d.ringPos)] = y;
    }
    d.filterDelay = d.hp[0].Delay() + d.lp[0].Delay();
    d.ringPos = (d.ringPos + 1) % kRing;
    const SQrsDetResult res = QrsdetHolter(filtered, &d.qp, 0);
    d.detCall += 1;
    if (res.rPosition <= 0) {
        d.sinceBeat += 1;
        if (d.sinceBeat == d.pauseLimit) {
            d.rrHist[0] = d.pauseLimit;
            CutWindow(d.rHeld, &d.keptWindow);
            d.kept = true;
        }
        return item;
    }
    const int64_t rNew = res.rPosition;
    d.beatCount += 1;
    d.sinceBeat = 0;
    std::memmove(d.rrHist + 1, d.rrHist, sizeof(int) * 9);
    d.rrHist[0] = static_cast<int>(rNew - d.rHeld);
    item.rPosition = static_cast<int32_t>(std::max<int64_t>(0, d.rHeld - d.filterDelay));
    item.rr = static_cast<int32_t>(d.rHeld - d.rBefore);
    item.merged0 = -1;
    item.receiver0 = 24;
    item.templ = 24;
    const int64_t classified = d.rHeld;
    d.rBefore = d.rHeld;
    d.rHeld = rNew;
    d.lastUnseen = d.heldUnseen;
    if (d.beatCount >= 2)
        ClassifyHeldBeat(classified, info, &item);
    d.heldUnseen = res.noisy == kFilledBeat;
    return item;
}

// The beat still held when the recording is done (the detector gives each beat only when the
// next one arrives): reported and classified like the others, with the last RR as its RR after.
SBeatDetItem LastHeldBeat(SBeatDetFileInfo* info)
{
    Detection& d = g_det;
    SBeatDetItem item{};
    if (d.beatCount < 1 || d.rHeld <= 0)
        return item;
    item.rPosition = static_cast<int32_t>(std::max<int64_t>(0, d.rHeld - d.filterDelay));
    item.rr = static_cast<int32_t>(d.rHeld - d.rBefore);
    item.merged0 = -1;
    item.receiver0 = 24;
    item.templ = 24;
    d.rrHist[0] = std::max(d.rrHist[0], 1);
    d.lastUnseen = d.heldUnseen;
    ClassifyHeldBeat(d.rHeld, info, &item);
    d.heldUnseen = false;
    d.rBefore = d.rHeld;
    d.rHeld = 0;
    d.beatCount = 0;
    return item;
}

// One recording sample of every analysed lead; reports a beat in recording samples.
bool DecimatingStep(SBeatDetParam* p, SBeatDetFileInfo* info, const int32_t* leadSamples, SBeatDetItem* out)
{
    Detection& d = g_det;
    const int leads = std::clamp(info->leadCount, 1, kMaxLeads);
    if (d.k == 1) {
        // A recording at the working rate: every sample goes through as it is, with no 64-bit
        // division by one per sample and lead.
        for (int l = 0; l < leads; ++l)
            d.sample[l] = leadSamples[l];
    } else {
        if (++d.decCount < d.k) {
            for (int l = 0; l < leads; ++l)
                d.decSum[l] += leadSamples[l];
            return false;
        }
        for (int l = 0; l < leads; ++l) {
            d.sample[l] = static_cast<int32_t>((d.decSum[l] + leadSamples[l]) / d.k);
            d.decSum[l] = 0;
        }
    }
    d.decCount = 0;
    SBeatDetItem item = DetectionStep(p, info);
    if (item.rPosition == 0)
        return false;
    item.rPosition *= d.k;
    item.rr *= d.k;
    *out = item;
    return true;
}

// Moves the members of template `src` to `dst`, except the beat `self` just stored.
void MoveMembers(int src, int dst, int self)
{
    BeatStore& s = g_store;
    if (src < 0 || src >= kTemplates || src == dst || dst < 0 || dst >= kSlots)
        return;
    std::vector<int>& from = s.members[src];
    std::vector<int>& to = s.members[dst];
    bool selfInSrc = false;
    for (int m : from) {
        if (m == self) {
            selfInSrc = true;
            continue;
        }
        s.beats[static_cast<size_t>(m)].templ = dst;
        to.push_back(m);
    }
    from.clear();
    if (selfInSrc)
        from.push_back(self);
}

// Stores a beat the steps reported (R in recording samples counted from the learning block);
// beats past `rangeLength` (found in the padding after the recording) are dropped.
void AppendBeat(const SBeatDetItem& it, int64_t blockLen, int64_t rangeLength)
{
    BeatStore& s = g_store;
    if (it.rPosition <= 1.04 * static_cast<double>(blockLen) || it.rPosition - blockLen >= rangeLength)
        return;
    SBeatDetItem b = it;
    b.rPosition = static_cast<int32_t>(b.rPosition - blockLen);
    if (s.beats.size() == s.beats.capacity()) {
        s.beats.reserve(s.beats.size() + kBeatGrowth);
        s.widths.reserve(s.beats.size() + kBeatGrowth);
        s.leads.reserve(s.beats.size() + kBeatGrowth);
        s.unseen.reserve(s.beats.size() + kBeatGrowth);
    }
    const int index = static_cast<int>(s.beats.size());
    const int slot = std::clamp(b.templ, 0, kSlots - 1);
    s.beats.push_back(b);
    const bool unseen = g_det.lastUnseen;
    s.widths.push_back(unseen ? 0 : static_cast<uint8_t>(std::clamp(LastWidth(0), 0, 255)));
    s.leads.push_back(unseen ? 0 : static_cast<uint8_t>(std::clamp(LastOnsetLead(0), 0, 255)));
    s.unseen.push_back(unseen ? 1 : 0);
    s.members[slot].push_back(index);
    // The classifier moved the members of one template to another: first a merge of two alike
    // templates, then a slot taken over by a new template (its earlier members go to slot 24).
    // A beat may do both; the beats follow each move, so no beat keeps naming a template it left.
    if (g_det.mergeSrc >= 0)
        MoveMembers(g_det.mergeSrc, g_det.mergeDst, index);
    if (b.merged0 != g_det.mergeSrc || b.receiver0 != g_det.mergeDst)
        MoveMembers(b.merged0, b.receiver0, index);
}

void Report(BeatDetProgressFn fn, void* user, int value)
{
    if (fn == nullptr)
        return;
    int v = value;
    SBeatDetProgress pr{&v, user};
    fn(&pr);
}

float CorrelateWithLag(const int32_t* a, const int32_t* b)
{
    int lag = 0;
    AlignWaveforms(a, b, &lag);
    auto corr = [&](int l) {
        const int s = kR - 8 + l;
        if (s < 0 || s + 38 > kWin)
            return -1.0f;
        return WaveCorrelation(a + kR - 8, b + s, 38);
    };
    float c = corr(lag);
    if (lag == 8)
        c = std::max({c, corr(9), corr(10)});
    else if (lag == -8)
        c = std::max({c, corr(-9), corr(-10)});
    return c;
}

// Reads whole frames; false on a short read.
bool ReadFrames(std::FILE* f, int16_t* buf, int64_t frames, int channels)
{
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    if (std::fread(buf, sizeof(int16_t), n, f) != n)
        return false;
    // The file is little-endian, like the host (asserted in QuentaExport.h).
    return true;
}

bool SeekFrame(std::FILE* f, int64_t frame, int channels)
{
    if (frame < 0 || channels < 1 || frame > std::numeric_limits<int64_t>::max() / (2LL * channels))
        return false;
    return ::fseeko(f, static_cast<off_t>(HolterSampleOffset(static_cast<uint64_t>(frame), 0, channels)), SEEK_SET) == 0;
}

// Rebuilds the one-second window of a stored beat from the recording the way the main pass built
// it (averaged to the analysis rate, then filtered). The filters start two of their spans before
// the window, primed with the first sample, so the window is the settled filter output the
// templates were made of: a filter still settling on the signal's offset would hand over a
// distorted beat. False when the range or the file cannot give the window.
class WindowReader {
public:
    WindowReader(const char* path, const SBeatDetFileInfo& info, int64_t rangeStart, int64_t rangeEnd)
        : f_(std::fopen(path, "rb"), &std::fclose), info_(info), start_(rangeStart), end_(rangeEnd)
    {
        const Detection& d = g_det;
        hpOn_ = info.recordingType == 0 || info.recordingType == 1;
        hp_.Setup(hpOn_, d.r, true);
        lp_.Setup(d.r);
        delay_ = hp_.Delay() + lp_.Delay();
        // Decimated samples: the filters' span twice over, the window, and the filter delay.
        leadIn_ = 2 * (hp_.Delay() + 1) + 2 * (lp_.Delay() + 1) + 4;
        span_ = leadIn_ + d.r + delay_ + 2;
        buf_.resize(static_cast<size_t>(span_) * static_cast<size_t>(d.k) * static_cast<size_t>(info.channels));
        filt_.resize(static_cast<size_t>(span_));
    }
    bool Open() const { return f_ != nullptr; }

    bool Read(const SBeatDetItem& b, int32_t* window)
    {
        const Detection& d = g_det;
        const int k = d.k, channels = info_.channels, lead = info_.leads[0];
        const int pre = static_cast<int>(0.4 * d.r);
        // Decimated index (from the range start) of the window's first sample, and the first
        // one read: as much lead-in as the range gives.
        const int64_t windowFirst = b.rPosition / k - pre;
        const int64_t readFirst = std::max<int64_t>(0, windowFirst - leadIn_);
        const int64_t readCount = std::min<int64_t>(span_, (end_ - start_) / k - readFirst);
        const int64_t at = windowFirst - readFirst;
        if (windowFirst < 0 || at + d.r > readCount)
            return false;
        if (!SeekFrame(f_.get(), start_ + readFirst * k, channels) ||
            !ReadFrames(f_.get(), buf_.data(), readCount * k, channels))
            return false;
        hp_.Setup(hpOn_, d.r, true);
        lp_.Setup(d.r);
        for (int64_t j = 0; j < readCount; ++j) {
            int64_t sum = 0;
            for (int q = 0; q < k; ++q)
                sum += buf_[static_cast<size_t>((j * k + q) * channels + lead)];
            filt_[static_cast<size_t>(j)] = lp_.Process(hp_.Process(static_cast<int32_t>(sum / k)));
        }
        // The filter output lags its input by the delay: the window's samples come that much later.
        std::fill(window, window + kWin + 2, 0);
        for (int j = 0; j < kWin && j < d.r; ++j) {
            const int64_t src = at + j + delay_;
            window[j] = src < readCount ? filt_[static_cast<size_t>(src)] : 0;
        }
        return true;
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f_;
    const SBeatDetFileInfo& info_;
    int64_t start_, end_;
    bool hpOn_ = false;
    HighPass hp_;
    LowPass lp_;
    int delay_ = 0, leadIn_ = 0, span_ = 0;
    std::vector<int16_t> buf_;
    std::vector<int32_t> filt_;
};

// Second look at the beats that fit no template: the first template whose correlation with the
// beat's rebuilt window exceeds 0.95 takes it.
void SecondPass(const char* path, const SBeatDetFileInfo& info, int64_t rangeStart, int64_t rangeEnd)
{
    BeatStore& s = g_store;
    WindowReader reader(path, info, rangeStart, rangeEnd);
    if (!reader.Open())
        return;
    int32_t window[kWin + 2];
    TemplateStore& ts = Store(0);
    for (size_t i = 0; i < s.beats.size(); ++i) {
        SBeatDetItem& b = s.beats[i];
        if (b.templ != 24 || s.unseen[i] != 0 || !reader.Read(b, window))
            continue;
        // A template pruned for its one or two beats takes no beat back: a beat of such a shape
        // is judged on its own below.
        for (int t = 0; t < kTemplates; ++t) {
            if (ts.count[t] <= 0 || s.pruned[t])
                continue;
            if (CorrelateWithLag(ts.waveform[t], window) > 0.95f) {
                b.templ = t;
                break;
            }
        }
    }
}

// After a beat at an ordinary rate the ventricles and the conduction system stay refractory for
// about the QT interval, 300 ms or more: a second QRS sooner is an early ventricular beat (R on
// T) or no beat at all. Two detections that close, after a cycle at least half as long again,
// with the rhythm going on through them (the beat after them no later than a cycle and a half
// after the first: an early ventricular beat leaves the pause of the sinus beat it blocked),
// are one beat and an artefact. The artefact is the one whose shape recurs less in the
// recording (no template, or a template of few beats, against the rhythm's own), the later
// one when both are alike. It leaves the beat list and the beat after it takes its RR from
// the beat before it. A tachycardia's even short cycles stay, and so does an early beat with its
// pause.
void DropArtefactsInRefractoryPeriod(BeatStore& s, int rate)
{
    // Shorter than the refractory period, in recording samples.
    auto early = [&](int rr) { return int64_t{rr} * 1000 < int64_t{kRefractoryMs} * rate; };
    const size_t count = s.beats.size();
    int members[kSlots] = {};
    for (const SBeatDetItem& b : s.beats)
        members[std::clamp(b.templ, 0, kSlots - 1)] += 1;
    // How much a beat's shape recurs: 0 no template, 1 a template of few beats, 2 a common one.
    auto recurs = [&](const SBeatDetItem& b) {
        const int slot = std::clamp(b.templ, 0, kSlots - 1);
        return slot >= kTemplates ? 0 : members[slot] < kReferenceMembers ? 1 : 2;
    };
    // A detection `rr` after a beat of cycle `before`, with the next beat `rrAfter` after it.
    auto between = [&](int before, int rr, int rrAfter) {
        return early(rr) && 2 * before >= 3 * rr && rrAfter > 0 && 2 * (rr + rrAfter) <= 3 * before;
    };
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        SBeatDetItem& b = s.beats[i];
        if (kept >= 2 && i + 1 < count && early(b.rr)) {
            const SBeatDetItem& a = s.beats[kept - 1];
            if (recurs(b) <= recurs(a) && between(a.rr, b.rr, s.beats[i + 1].rr)) {
                s.beats[i + 1].rr += b.rr;
                continue;
            }
            if (recurs(a) < recurs(b) && between(s.beats[kept - 2].rr, a.rr, b.rr)) {
                b.rr += a.rr;
                --kept;
            }
        }
        s.beats[kept] = b;
        s.widths[kept] = s.widths[i];
        s.leads[kept] = s.leads[i];
        s.unseen[kept] = s.unseen[i];
        ++kept;
    }
    s.beats.resize(kept);
    s.widths.resize(kept);
    s.leads.resize(kept);
    s.unseen.resize(kept);
}

// The beats of each template slot, and each slot's counts of beats the on-line classifier
// called normal and ventricular.
void BuildMemberLists(BeatStore& s)
{
    const int count = static_cast<int>(s.beats.size());
    for (auto& m : s.members)
        m.clear();
    for (int i = 0; i < count; ++i)
        s.members[std::clamp(s.beats[static_cast<size_t>(i)].templ, 0, kSlots - 1)].push_back(i);
    std::fill(std::begin(s.normals), std::end(s.normals), 0);
    std::fill(std::begin(s.ventriculars), std::end(s.ventriculars), 0);
    s.otherCount = 0;
    for (int i = 0; i < count; ++i) {
        const SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        const int slot = std::clamp(b.templ, 0, kSlots - 1);
        if (b.beatClass == 0)
            s.normals[slot] += 1;
        else if (b.beatClass == 1)
            s.ventriculars[slot] += 1;
        else
            s.otherCount += 1;
    }
}

// What the classification knows of each template: the median RR before and after its beats
// (analysis samples), the QRS width of its averaged waveform and the modal QRS width of its
// beats (both in 128-Hz samples).
struct TemplateStats {
    int rrBefore[kTemplates] = {};
    int rrAfter[kTemplates] = {};
    int tWidth[kTemplates] = {};
    int mWidth[kTemplates] = {};
};

// Median RR before and after each template's beats; the QRS width of each template's waveform,
// whose QRS is moved to its place when it starts 6 to 12 samples early.
void MeasureTemplates(const BeatStore& s, const Detection& d, TemplateStore& ts, TemplateStats& stats)
{
    const int count = static_cast<int>(s.beats.size());
    std::vector<int> values;
    for (int t = 0; t < kTemplates; ++t) {
        const std::vector<int>& m = s.members[t];
        const int n = static_cast<int>(m.size());
        if (n >= 2) {
            values.clear();
            for (int i : m)
                values.push_back(s.beats[static_cast<size_t>(i)].rr);
            std::sort(values.begin(), values.end());
            stats.rrBefore[t] = values[static_cast<size_t>(n / 2)];
            values.clear();
            for (int i : m)
                values.push_back(i + 1 < count ? s.beats[static_cast<size_t>(i + 1)].rr
                                               : s.beats[static_cast<size_t>(i)].rr);
            std::sort(values.begin(), values.end());
            stats.rrAfter[t] = values[static_cast<size_t>(n / 2)];
        }
        if (ts.count[t] <= 0)
            continue;
        FeatureInput in;
        in.samples = ts.waveform[t];
        in.rIndex = kR;
        in.rate = 128;
        in.adGain = d.qp.adGain;
        in.rrBefore = d.r > 0 ? stats.rrBefore[t] / d.k * 128 / d.r : 0;
        in.rrAfter = d.r > 0 ? stats.rrAfter[t] / d.k * 128 / d.r : 0;
        in.init = 1;
        Features f{};
        const int st = ExtractBeatFeatures(&in, &f);
        stats.tWidth[t] = f.offset - f.onset;
        const int shift = kR - f.onset;
        if (st == 1 && shift >= 6 && shift <= 12) {
            std::memmove(ts.waveform[t] + shift, ts.waveform[t], sizeof(int32_t) * 103);
            std::fill(ts.waveform[t], ts.waveform[t] + shift, ts.waveform[t][shift]);
        }
    }
}

// The modal QRS width of each template's beats; a second mode more than two widths away wins
// when it and its neighbours hold more beats than the first and its neighbours.
void ModalWidths(const BeatStore& s, TemplateStats& stats)
{
    const int count = static_cast<int>(s.beats.size());
    int hist[kTemplates][43] = {};
    for (int i = 0; i < count; ++i) {
        const int t = s.beats[static_cast<size_t>(i)].templ;
        if (t >= 0 && t < kTemplates && s.widths[static_cast<size_t>(i)] < 32)
            hist[t][s.widths[static_cast<size_t>(i)]] += 1;
    }
    for (int t = 0; t < kTemplates; ++t) {
        int mode = 0;
        for (int b = 1; b < 43; ++b)
            if (hist[t][b] > hist[t][mode])
                mode = b;
        int second = -1;
        for (int b = 0; b < 43; ++b)
            if (std::abs(b - mode) > 2 && (second < 0 || hist[t][b] > hist[t][second]))
                second = b;
        auto around = [&](int b) {
            int sum = hist[t][b];
            if (b > 0)
                sum += hist[t][b - 1];
            if (b < 42)
                sum += hist[t][b + 1];
            return sum;
        };
        stats.mWidth[t] = (second >= 0 && around(second) > around(mode)) ? second : mode;
    }
}

// The dominant template: the most populous, unless the second or third holds at least half as
// many beats at a clearly slower rate (with a narrower QRS, a smaller margin suffices).
int ChooseDominant(const BeatStore& s, const int (&order)[kTemplates], const TemplateStats& stats)
{
    auto n = [&](int t) { return static_cast<int>(s.members[t].size()); };
    const int T1 = order[0];
    for (int alt : {order[1], order[2]}) {
        if (n(alt) == 0)
            continue;
        const bool half = n(T1) < 2 * n(alt);
        if ((half && stats.rrBefore[alt] > stats.rrBefore[T1] + 16.623377) ||
            (half && stats.mWidth[T1] > stats.mWidth[alt] + 3 && stats.rrBefore[alt] > stats.rrBefore[T1] + 13) ||
            (half && stats.mWidth[T1] > stats.mWidth[alt] + 4 && stats.rrBefore[alt] > stats.rrBefore[T1]))
            return alt;
    }
    return T1;
}

// A day's recording holds more than one normal shape (posture, electrode contact): each
// template is judged against the normal template it resembles most, the dominant one or a
// large template already judged normal whose beats the on-line classifier mostly called
// normal. Templates are judged from the most populous down. Fills the templates' classes and,
// for each template, the normal template closest to it.
void JudgeTemplates(BeatStore& s, const TemplateStore& ts, const int (&order)[kTemplates], int D,
                    const TemplateStats& stats, int (&closest)[kTemplates])
{
    const int count = static_cast<int>(s.beats.size());
    auto n = [&](int t) { return static_cast<int>(s.members[t].size()); };
    std::fill(std::begin(s.templateClass), std::end(s.templateClass), 8);
    bool reference[kTemplates] = {};
    std::fill(std::begin(closest), std::end(closest), D);
    if (s.dominant < 0)
        return;
    s.templateClass[D] = 0;
    reference[D] = true;
    for (int place = 0; place < kTemplates; ++place) {
        const int t = order[place];
        if (t == D || n(t) == 0)
            continue;
        TemplateClassInput in{};
        in.correlation = -1.f;
        for (int r = 0; r < kTemplates; ++r) {
            if (!reference[r] || ts.count[t] <= 0 || ts.count[r] <= 0)
                continue;
            const float c = CorrelateWithLag(ts.waveform[r], ts.waveform[t]);
            if (c > in.correlation) {
                in.correlation = c;
                closest[t] = r;
            }
        }
        in.correlation = std::max(in.correlation, 0.f);
        const int R = closest[t];
        const std::vector<int>& m = s.members[t];
        int a = 0, b = 0, p = 0;
        for (size_t j = 1; j + 1 < m.size(); ++j) {
            const int i = m[j];
            const bool prevR = i > 0 && s.beats[static_cast<size_t>(i - 1)].templ == R;
            const bool nextR = i + 1 < count && s.beats[static_cast<size_t>(i + 1)].templ == R;
            if (prevR || nextR)
                ++a;
            if (!(prevR && nextR))
                ++b;
            if (m[j] - m[j - 1] == 1)
                ++p;
        }
        const int nt = n(t);
        in.runStat = p > 0.6 * nt ? 2 : ((b > 1 && b > a / 2) ? 1 : 0);
        in.members = nt;
        in.normals = s.normals[t];
        in.ventriculars = s.ventriculars[t];
        in.width = nt < 21 ? stats.tWidth[t] : stats.mWidth[t];
        in.dominantWidth = stats.mWidth[R];
        in.rrBefore = stats.rrBefore[t];
        in.rrAfter = stats.rrAfter[t];
        in.dominantMembers = n(D);
        s.templateClass[t] = TemplateClass(in);
        reference[t] = s.templateClass[t] == 0 && nt >= kReferenceMembers && s.normals[t] > s.ventriculars[t];
    }
}

// A beat the on-line classifier called normal in a template judged ventricular (a template
// long in use drifts as it averages in fusion beats): it stays ventricular when it clearly
// resembles the template more than the normal shape closest to it (or at all more, with a wide
// QRS), when it comes early and a ventricular beat follows it (the first of a ventricular pair,
// often fused, is premature; a normal beat on time before a ventricular one is not, nor is the
// normal beat of a bigeminy, which follows a ventricular beat), or when its QRS is wide and
// unlike the normal shape (a fusion beat keeps part of the normal shape; a beat like neither is
// a ventricular beat the template has drifted from). A drifted template correlates almost as
// well with a normal beat as the normal template does: a slight lead is no reason to overturn
// the on-line call.
void ReviewVentricularTemplateBeats(BeatStore& s, const TemplateStore& ts, const std::vector<int8_t>& online,
                                    const int (&closest)[kTemplates], const TemplateStats& stats,
                                    WindowReader& reader)
{
    const int count = static_cast<int>(s.beats.size());
    int32_t window[kWin + 2];
    int normalRR[8] = {};  // RR of the latest beats called normal on line after a normal beat
    int normalHeld = 0, normalPos = 0;
    for (int i = 0; i < count; ++i) {
        SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        // The recent normal cycle, before this beat.
        int usualRR = 0;
        if (normalHeld >= 4) {
            int sorted[8];
            std::copy(normalRR, normalRR + normalHeld, sorted);
            std::nth_element(sorted, sorted + normalHeld / 2, sorted + normalHeld);
            usualRR = sorted[normalHeld / 2];
        }
        if (i > 0 && online[static_cast<size_t>(i)] == 0 && online[static_cast<size_t>(i) - 1] == 0) {
            normalRR[normalPos] = b.rr;
            normalPos = (normalPos + 1) % 8;
            normalHeld = std::min(normalHeld + 1, 8);
        }
        if (b.templ < 0 || b.templ >= kTemplates || b.beatClass != 1 || online[static_cast<size_t>(i)] != 0 ||
            !reader.Read(b, window))
            continue;
        const float own = CorrelateWithLag(ts.waveform[b.templ], window);
        const float normal = CorrelateWithLag(ts.waveform[closest[b.templ]], window);
        const bool afterVentricular = i > 0 && s.beats[static_cast<size_t>(i) - 1].beatClass == 1;
        const bool early = usualRR > 0 && b.rr < kEarly * usualRR;
        const bool beforeVentricular = !afterVentricular && early && i + 1 < count &&
                                       s.beats[static_cast<size_t>(i) + 1].beatClass == 1;
        const bool wide = WideQrs(s.widths[static_cast<size_t>(i)], stats.mWidth[closest[b.templ]]);
        const bool likeTemplate = own > normal + kClearlyCloser || (own > normal && wide);
        const bool wideUnlikeNormal = wide && normal < kUnlikeNormal;
        if (!likeTemplate && !beforeVentricular && !wideUnlikeNormal)
            b.beatClass = 0;
    }
}

// The beats that fit no template and were seen whole: the dominant shape makes them normal;
// otherwise a beat called normal on line becomes ventricular with a clearly wider QRS and a
// pause after it, else stays normal. A beat the on-line classifier could not read (class 8: too
// little amplitude, no QRS width, or more noise than signal in its window) stays unclassified
// unless its window shows the dominant shape after all. Such a window tells neither the beat's
// shape nor that the heart beat there: where the lead is flat or buried in noise, the detector
// fires on the disturbance, and a beat typed normal or ventricular there would enter the rhythm
// with intervals the heart never made (a cycle of two seconds across a noise burst in a rhythm
// of 110 per minute). Its width, measured in the noise, says nothing of a ventricular origin.
void ReviewUnmatchedBeats(BeatStore& s, const TemplateStore& ts, const TemplateStats& stats, WindowReader& reader)
{
    const int count = static_cast<int>(s.beats.size());
    int32_t window[kWin + 2];
    for (int i = 0; i < count; ++i) {
        SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        if (b.templ != 24 || s.unseen[static_cast<size_t>(i)] != 0 || !reader.Read(b, window))
            continue;
        const float c = CorrelateWithLag(ts.waveform[s.dominant], window);
        const int width = s.widths[static_cast<size_t>(i)];
        const int rrAfter = i + 1 < count ? s.beats[static_cast<size_t>(i) + 1].rr : b.rr;
        const int Wd = stats.mWidth[s.dominant];
        if (c >= 0.5f)
            b.beatClass = 0;  // the dominant shape
        else if (b.beatClass == 0)
            b.beatClass = width > Wd + 3 && 1.2 * b.rr < rrAfter ? 1 : 0;
    }
}

// A beat of a rare ventricular shape (a template of few members, or of members scattered
// thinly over the recording, or none) stays ventricular only when it comes early or a pause
// follows it: beats distorted by noise make such shapes too, and they keep the rhythm's timing.
void RevokeRareVentricularOnTime(BeatStore& s, int rate)
{
    const int count = static_cast<int>(s.beats.size());
    bool rare[kSlots];
    for (int t = 0; t < kSlots; ++t) {
        const std::vector<int>& m = s.members[static_cast<size_t>(t)];
        const int64_t span = m.empty() ? 1 : *std::max_element(m.begin(), m.end()) -
                                                  *std::min_element(m.begin(), m.end()) + 1;
        rare[t] = t >= kTemplates || static_cast<int>(m.size()) < kReferenceMembers ||
                  static_cast<int64_t>(m.size()) * 100 < span;
    }
    // Recording samples from a beat's QRS onset to its R, and the median of the dominant
    // template's beats.
    auto onsetLead = [&](int i) { return static_cast<int>(s.leads[static_cast<size_t>(i)]) * rate / 128; };
    int normalLead = 0;
    if (s.dominant >= 0 && !s.members[s.dominant].empty()) {
        std::vector<int> leads;
        leads.reserve(s.members[s.dominant].size());
        for (int i : s.members[s.dominant])
            leads.push_back(onsetLead(i));
        std::nth_element(leads.begin(), leads.begin() + static_cast<ptrdiff_t>(leads.size() / 2), leads.end());
        normalLead = leads[leads.size() / 2];
    }
    int recent[8] = {};  // RR of the latest normal beats that followed a normal beat
    int held = 0, pos = 0;
    for (int i = 0; i < count; ++i) {
        SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        if (b.beatClass == 1 && held >= 4 && rare[std::clamp(b.templ, 0, kSlots - 1)]) {
            int sorted[8];
            for (int j = 0; j < held; ++j) {  // insertion sort of at most 8 values
                int k = j;
                for (; k > 0 && sorted[k - 1] > recent[j]; --k)
                    sorted[k] = sorted[k - 1];
                sorted[k] = recent[j];
            }
            const int normal = sorted[held / 2];
            const int next = i + 1 < count ? s.beats[static_cast<size_t>(i) + 1].rr : 0;
            // Coupling and following cycle from QRS onset to QRS onset, the beats beside
            // it taken with the normal onset: the R peak of a wide ventricular complex comes
            // late in it and hides how early the beat is. Such a beat counts as early only
            // with the pause of a premature ventricular beat after it (the sinus node is not
            // reset: the next cycle is at least a normal one); a rhythm that merely quickens
            // has none.
            const int lead = onsetLead(i);
            const int nextLead = i + 1 < count ? onsetLead(i + 1) : normalLead;
            const bool onsetEarly = lead > normalLead && b.rr - (lead - normalLead) < kEarly * normal &&
                                    next + lead - nextLead >= normal;
            if (b.rr >= kEarly * normal && next < kPause * normal && !onsetEarly)
                b.beatClass = 0;
        }
        if (b.beatClass == 0 && i > 0 && s.beats[static_cast<size_t>(i) - 1].beatClass == 0) {
            recent[pos] = b.rr;
            pos = (pos + 1) % 8;
            held = std::min(held + 1, 8);
        }
    }
}

// Each beat's prematurity against the nine RR before it; supraventricular premature beats (and
// the runs they start) and ventricular escape beats from it.
void MarkPrematurity(BeatStore& s, int rate, const SBeatDetParam& param)
{
    const int count = static_cast<int>(s.beats.size());
    const int L06 = static_cast<int>(0.6 * rate), L12 = static_cast<int>(1.2 * rate);
    const double runFactor = 1.0 + param.RRChange / 100.0;
    int rr[10] = {};
    for (int i = 0; i < count; ++i) {
        SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        std::memmove(rr + 1, rr, sizeof(int) * 9);
        rr[0] = b.rr;
        b.prematurity = 0;
        if (i < 11 || i >= count - 10)
            continue;
        int64_t sum = 0;
        int used = 0;
        int sorted[9];
        for (int j = 1; j <= 9; ++j) {
            sorted[j - 1] = rr[j];
            if (rr[j] > rate / 8 && rr[j] < 4 * rate) {
                sum += rr[j];
                ++used;
            }
        }
        const int64_t M = used >= 3 ? sum / used : 1;
        std::sort(sorted, sorted + 9);
        const int64_t K = std::max(1, sorted[5]);
        const int64_t P = std::clamp<int64_t>(std::min(100 - 100LL * rr[0] / std::max<int64_t>(M, 1),
                                                       100 - 100LL * rr[0] / K),
                                              -500, 500);
        b.prematurity = static_cast<int32_t>(P);
        const int prevClass = s.beats[static_cast<size_t>(i - 1)].beatClass;
        if (b.beatClass == 0 && prevClass == 0 && P > param.SupAhead && 1.2 * rr[0] < rr[1] && rr[1] < 4 * L12)
            b.beatClass = 2;
        if (b.beatClass == 0 && prevClass == 2 && rr[0] < runFactor * rr[1] && rr[0] < L06)
            b.beatClass = 2;
        if (b.beatClass == 1 && prevClass == 0 && rr[0] > L12)
            b.beatClass = 3;
    }
}

// Template numbers within each class, most populous first (1 up); beats of no template get 0.
void NumberTemplatesByClass(BeatStore& s)
{
    const int count = static_cast<int>(s.beats.size());
    static constexpr int kClasses[5] = {0, 1, 2, 3, 8};
    for (int t = 0; t < kSlots; ++t)
        for (auto& l : s.classMembers[t])
            l.clear();
    for (int i = 0; i < count; ++i) {
        const SBeatDetItem& b = s.beats[static_cast<size_t>(i)];
        const int slot = std::clamp(b.templ, 0, kSlots - 1);
        for (int c = 0; c < 5; ++c)
            if (b.beatClass == kClasses[c])
                s.classMembers[slot][c].push_back(i);
    }
    for (int c = 0; c < 5; ++c) {
        int ord[kTemplates];
        std::iota(ord, ord + kTemplates, 0);
        std::stable_sort(ord, ord + kTemplates, [&](int a, int b) {
            return s.classMembers[a][c].size() > s.classMembers[b][c].size();
        });
        for (int place = 0; place < kTemplates; ++place)
            for (int i : s.classMembers[ord[place]][c])
                s.beats[static_cast<size_t>(i)].templ = place + 1;
        for (int i : s.classMembers[24][c])
            s.beats[static_cast<size_t>(i)].templ = 0;
    }
}

// The off-line classification of the stored beats: templates judged against the dominant
// normal shape, the on-line calls reviewed against the beats' rebuilt windows, prematurity, and
// the templates numbered within their classes.
void Classify(int rate, const SBeatDetParam& param, WindowReader* reader)
{
    BeatStore& s = g_store;
    TemplateStore& ts = Store(0);
    BuildMemberLists(s);
    TemplateStats stats;
    MeasureTemplates(s, g_det, ts, stats);
    ModalWidths(s, stats);

    int order[kTemplates];
    std::iota(order, order + kTemplates, 0);
    std::stable_sort(order, order + kTemplates,
                     [&](int a, int b) { return s.members[a].size() > s.members[b].size(); });
    const int D = ChooseDominant(s, order, stats);
    s.dominant = s.members[D].empty() ? -1 : D;
    int closest[kTemplates];
    JudgeTemplates(s, ts, order, D, stats, closest);

    std::vector<int8_t> online(s.beats.size());
    for (size_t i = 0; i < s.beats.size(); ++i)
        online[i] = static_cast<int8_t>(s.beats[i].beatClass);
    for (SBeatDetItem& b : s.beats)
        if (b.templ >= 0 && b.templ < kTemplates && s.templateClass[b.templ] != 8)
            b.beatClass = s.templateClass[b.templ];
    if (s.dominant >= 0 && reader != nullptr && reader->Open()) {
        ReviewVentricularTemplateBeats(s, ts, online, closest, stats, *reader);
        ReviewUnmatchedBeats(s, ts, stats, *reader);
    }
    RevokeRareVentricularOnTime(s, rate);
    MarkPrematurity(s, rate, param);
    NumberTemplatesByClass(s);
}

void ResetStore()
{
    BeatStore& s = g_store;
    s.beats = std::vector<SBeatDetItem>();
    s.widths = std::vector<uint8_t>();
    s.leads = std::vector<uint8_t>();
    s.unseen = std::vector<uint8_t>();
    for (int t = 0; t < kSlots; ++t) {
        s.members[t] = std::vector<int>();
        for (auto& l : s.classMembers[t])
            l = std::vector<int>();
        s.normals[t] = s.ventriculars[t] = 0;
    }
    s.otherCount = 0;
    s.dominant = -1;
    s.allocated = false;
}

// Pruning: templates of one or two beats give their beats up (to the slot of no template).
void PruneSmallTemplates(BeatStore& s)
{
    for (int t = 0; t < kSlots; ++t) {
        int alive = 0;
        for (int i : s.members[t])
            alive += s.beats[static_cast<size_t>(i)].templ == t;
        if (t < kTemplates)
            s.pruned[t] = alive <= 2;
        if (alive <= 2)
            for (int i : s.members[t])
                if (s.beats[static_cast<size_t>(i)].templ == t)
                    s.beats[static_cast<size_t>(i)].templ = 24;
    }
}

}  // namespace

}  // namespace velmora::beat

using namespace velmora::beat;

SBeatDetItem BeatDetAnalyHolter(SBeatDetParam* param, SBeatDetFileInfo* info)
{
    if (param == nullptr || info == nullptr || info->leads == nullptr || info->leadCount < 1)
        return SBeatDetItem{};
    if (param->init == 1) {
        const int rate = info->sampleRate;
        g_det.k = std::max(1, HolterDetectionDecimation(rate));
        g_det.r = rate / g_det.k;
        info->sampleRate = g_det.r;
        g_det.decCount = 0;
        std::memset(g_det.decSum, 0, sizeof g_det.decSum);
    }
    return DetectionStep(param, info);
}

int BeatDetAnalyHolterDLL(SBeatDetItem** items, const char* path, SBeatDetParam* param, SBeatDetFileInfo* info,
                          BeatDetProgressFn progress, void* user)
{
    if (items == nullptr || path == nullptr || param == nullptr || info == nullptr || info->leads == nullptr ||
        info->sampleRate <= 0 || info->channels < 1 || info->leadCount < 1 || info->leadCount > kMaxLeads ||
        info->rangeStart < 0)
        return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetBadArguments,
                               "an argument is null, or the rate, channels, lead count or range start is out of range");
    for (int l = 0; l < info->leadCount; ++l)
        if (info->leads[l] < 0 || info->leads[l] >= info->channels)
            return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetBadArguments,
                                   "a lead's channel index is outside the recording's channels");
    *items = nullptr;
    const int rate = info->sampleRate;
    int64_t end = info->rangeEnd;
    const int64_t start = info->rangeStart;
    // start is not negative, so end - start cannot overflow once end is not below it.
    if (end < start || end - start < 300LL * rate) {
        g_store.beats.clear();
        return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetRangeTooShort, "range shorter than five minutes");
    }
    // The detector's ratios as the detector takes them: out of range or not a number, the
    // nearest allowed ratio (a NaN the lowest).
    param->qrsRatio = velmora::qrs::SaneQrsRatio(param->qrsRatio);
    try {
        BeatStore& s = g_store;
        ResetStore();
        s.beats.reserve(kInitialBeats);
        s.widths.reserve(kInitialBeats);
        s.leads.reserve(kInitialBeats);
        s.unseen.reserve(kInitialBeats);
        for (auto& m : s.members)
            m.reserve(1000);
        s.allocated = true;
        info->sample = g_det.sample;
        param->init = 1;
        BeatDetAnalyHolter(param, info);
        param->init = 0;
        const int k = g_det.k;
        const int64_t B = 30LL * rate;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path, "rb"), &std::fclose);
        if (!f)
            return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetNoFile, "cannot open the recording");
        // A range that reaches past the file is analysed as far as the file goes.
        const int channels = info->channels;
        if (::fseeko(f.get(), 0, SEEK_END) == 0) {
            const off_t length = ::ftello(f.get());
            const int64_t frames = length < 0 ? 0 : static_cast<int64_t>(HolterFrameCount(static_cast<uint64_t>(length), channels));
            end = std::min(end, frames);
        }
        if (end - start < 300LL * rate) {
            return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetRangeTooShort,
                                   "the range within the file is shorter than five minutes");
        }
        const int64_t blockFrames = B + 10;
        std::vector<int16_t> buf(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels));
        const int leads = info->leadCount;
        int32_t leadSamples[kMaxLeads] = {};
        SBeatDetItem item{};
        // Learning pass: the detector and classifier settle; no beat is kept.
        if (SeekFrame(f.get(), start, channels) && ReadFrames(f.get(), buf.data(), std::min(blockFrames, end - start), channels)) {
            for (int64_t i = 0; i < B; ++i) {
                for (int l = 0; l < leads; ++l)
                    leadSamples[l] = buf[static_cast<size_t>(i * channels + info->leads[l])];
                DecimatingStep(param, info, leadSamples, &item);
            }
        }
        param->init = 0;
        auto finishEarly = [&]() {
            Report(progress, user, 90);
            *items = s.beats.data();
            return static_cast<int>(s.beats.size());
        };
        if (!SeekFrame(f.get(), start, channels))
            return finishEarly();
        const int64_t total = end - start;
        const int64_t blocks = total / blockFrames;
        for (int64_t blk = 0; blk <= blocks; ++blk) {
            const int64_t n = blk < blocks ? blockFrames : total - blocks * blockFrames;
            if (n <= 0)
                break;
            if (!ReadFrames(f.get(), buf.data(), n, channels))
                break;
            for (int64_t i = 0; i < n; ++i) {
                for (int l = 0; l < leads; ++l)
                    leadSamples[l] = buf[static_cast<size_t>(i * channels + info->leads[l])];
                if (DecimatingStep(param, info, leadSamples, &item))
                    AppendBeat(item, B, total);
                if (param->preAnalysis == 1 && s.beats.size() >= 100)
                    return finishEarly();
            }
            if (blk < blocks)
                Report(progress, user, static_cast<int>((blk + 1) * 70.0 / static_cast<double>(blocks)));
        }
        f.reset();
        auto step = [&]() {
            SBeatDetItem it = DetectionStep(param, info);
            if (it.rPosition != 0) {
                it.rPosition *= k;
                it.rr *= k;
                AppendBeat(it, B, total);
            }
        };
        // The filters give each sample a delay later, and the detector needs a little of the
        // signal after a QRS: the last sample, held for that long, carries the analysis to the
        // recording's end, so its last beats are found too.
        for (int i = g_det.filterDelay + g_det.r; i > 0; --i)
            step();
        info->flush = 1;
        std::memset(g_det.sample, 0, sizeof g_det.sample);
        for (int i = 0; i < 8; ++i)
            step();
        {
            SBeatDetItem it = LastHeldBeat(info);
            if (it.rPosition != 0) {
                it.rPosition *= k;
                it.rr *= k;
                AppendBeat(it, B, total);
            }
        }
        PruneSmallTemplates(s);
        SecondPass(path, *info, start, end);
        DropArtefactsInRefractoryPeriod(s, rate);
        Report(progress, user, 80);
        WindowReader reader(path, *info, start, end);
        Classify(rate, *param, &reader);
        Report(progress, user, 90);
        *items = s.beats.data();
        Report(progress, user, 95);
        if (start > 0)
            for (SBeatDetItem& b : s.beats)
                b.rPosition = static_cast<int32_t>(b.rPosition + start);
        return static_cast<int>(s.beats.size());
    } catch (...) {
        ResetStore();
        *items = nullptr;
        return velmora::Refuse("BeatDetAnalyHolterDLL", kBeatDetBadArguments, "exception while analysing");
    }
}

int FreeBeatMemoryHolter()
{
    ResetStore();
    return 1;
}

const char* GetAlgVersion() { return "2.21"; }
