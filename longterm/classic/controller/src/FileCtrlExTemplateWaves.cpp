// Template waves and overlays of the older data controller: the waves of a template's beats
// loaded on the long-term thread pool in several jobs (the recording reader's split), removed
// again by clearing jobs, kept in step with the template edits, and the overlay of one template
// read at once or by two threads of the controller. Progress goes to the template-wave window
// as message 1192 through its poster.
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <HolterBase/ThreadManager.h>
#include <HolterRecording/ReaderMath.h>
#include <platform/Threads.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr float kTemplateWavesBefore = 0.3f;  // of the window before R
constexpr int kTemplateWavesOverlayWindow = 256;
constexpr size_t kTemplateWavesFirstOverlay = 1001;  // beats of the first sub-template in list 1
constexpr size_t kTemplateWavesOtherOverlay = 501;   // beats of every other sub-template in list 1

uintptr_t TemplateWavesParam(intptr_t value) { return static_cast<uintptr_t>(value); }

}  // namespace

void CFileCtrlEx::Impl::PostTemplateWaveProgress(intptr_t n, intptr_t total)
{
    platform::WindowPoster poster;
    {
        std::lock_guard<std::mutex> lock(m_templateWaveWndLock);
        poster = m_hTemplateWaveWnd;
    }
    // A window that is gone drops the message: nothing is retried.
    if (poster)
        poster(kTemplateWaveMessage, TemplateWavesParam(n), total, nullptr);
}

// ---- loading ----

void CFileCtrlEx::BeginLoadTemplateWaveData(EWaveType lead, const std::vector<int>& rPositions, int window,
                                            platform::WindowPoster progress)
{
    {
        std::lock_guard<std::mutex> lock(d->m_templateWaveWndLock);
        d->m_hTemplateWaveWnd = std::move(progress);
    }
    d->m_eTemplateWaveType = lead;
    d->m_nTemplateWaveParam = window;
    d->m_nTemplateWaveTotal = static_cast<int>(rPositions.size());
    d->m_nTemplateWaveDone = 0;
    ClearTemplateWaveData();
    // The recording reader's split: at most 64 jobs whatever the processor count, so the slot
    // after the last job always exists for the added beats.
    const int jobs = holter_reader::SplitTemplateJobs(rPositions, platform::ProcessorCount(), d->m_vecTemplateWaveRPos);
    d->m_nTemplateWaveJobs = jobs;
    d->m_mapTemplateWaveData[jobs].clear();
    if (std::vector<int>* extra = d->TemplateWavePositions(jobs))
        extra->clear();
    CThreadManager* pool = CThreadManager::GetInstance();
    for (int i = 0; i < jobs; ++i) {
        d->m_mapTemplateWaveData[i].clear();
        Impl::STemplateWaveJob& job = d->m_templateWaveJob[i];
        job = Impl::STemplateWaveJob{this, lead, 0, &d->m_vecTemplateWaveRPos[i], &d->m_mapTemplateWaveData[i], window};
        // Jobs without positions are posted too.
        pool->PostThreadPool(&CFileCtrlEx::LoadTemplatWaveDataThreadProc, &job);
    }
}

long CFileCtrlEx::LoadTemplatWaveDataThreadProc(void* record)
{
    const auto* job = static_cast<const Impl::STemplateWaveJob*>(record);
    if (job == nullptr || job->controller == nullptr)
        return 0;
    job->controller->ReadMultiWaveData(*job->waves, job->lead, *job->positions, job->window, true,
                                       kTemplateWavesBefore);
    return 0;
}

std::map<int, std::vector<int16_t>>* CFileCtrlEx::GetTemplateOverlayWaveData() { return d->m_mapTemplateWaveData; }

int CFileCtrlEx::GetTemplateWaveJobCount() const { return d->m_nTemplateWaveJobs; }

int CFileCtrlEx::GetTemplateWaveTotal() const { return d->m_nTemplateWaveTotal.load(); }

// ---- clearing ----

void CFileCtrlEx::BeginClearPrevTemplateWaveData(platform::WindowPoster progress)
{
    {
        std::lock_guard<std::mutex> lock(d->m_templateWaveWndLock);
        d->m_hTemplateWaveWnd = std::move(progress);
    }
    const int jobs = d->m_nTemplateWaveJobs;
    d->PostTemplateWaveProgress(-2, jobs + 1);
    CThreadManager* pool = CThreadManager::GetInstance();
    for (int i = 0; i <= jobs; ++i) {
        d->m_clearWaveJob[i] = Impl::SClearWaveJob{this, i};
        pool->PostThreadPool(&CFileCtrlEx::ClearPrevTemplateWaveDataThread, &d->m_clearWaveJob[i]);
    }
}

long CFileCtrlEx::ClearPrevTemplateWaveDataThread(void* record)
{
    const auto* job = static_cast<const Impl::SClearWaveJob*>(record);
    if (job == nullptr || job->controller == nullptr)
        return 0;
    Impl& d = *job->controller->d;
    std::vector<int> none;
    std::vector<int>* slot = d.TemplateWavePositions(job->job);
    std::vector<int>& positions = slot != nullptr ? *slot : none;
    Impl::WaveMap& waves = d.m_mapTemplateWaveData[job->job];
    const int n = static_cast<int>(positions.size());
    const int step = static_cast<int>(std::ceil(static_cast<float>(n) / 10.0f));
    // The slot's positions are removed from the front; reversing first lets each removal take the
    // last element instead of shifting the rest.
    std::reverse(positions.begin(), positions.end());
    int sinceLast = 0;
    for (int i = 0; i < n; ++i) {
        positions.pop_back();
        if (!waves.empty())
            waves.erase(waves.begin());
        ++sinceLast;
        if ((step > 0 && (i + 1) % step == 0) || i + 1 == n) {
            d.PostTemplateWaveProgress(sinceLast, d.m_nTemplateWaveTotal.load());
            sinceLast = 0;
        }
    }
    d.PostTemplateWaveProgress(-1, 0);
    return 0;
}

// ---- following the edits ----

void CFileCtrlEx::SetSubTemplateChangeRFlag(bool collecting)
{
    std::vector<std::pair<int, bool>> edits;
    {
        std::lock_guard<std::mutex> lock(d->m_csChangedRPos);
        if (collecting) {
            d->m_vecAddRPos.clear();
            d->m_vecEraseRPos.clear();
            d->m_vecChangedRPos.clear();
            d->m_bSubTemplateChangeR = true;
            return;
        }
        d->m_bSubTemplateChangeR = false;
        edits = d->m_vecChangedRPos;
    }
    // The edits in the order they were made: an added beat waits to be read; an erased one
    // leaves the waiting beats, or else the first map that holds it (and that job's positions).
    const int jobs = d->m_nTemplateWaveJobs;
    std::set<int> waiting;
    int added = 0, erased = 0;
    for (const auto& [r, add] : edits) {
        if (add) {
            waiting.insert(r);
            ++added;
            continue;
        }
        ++erased;
        if (waiting.erase(r) != 0)
            continue;
        for (int j = 0; j <= jobs; ++j) {
            Impl::WaveMap& waves = d->m_mapTemplateWaveData[j];
            const auto wave = waves.find(r);
            if (wave == waves.end())
                continue;
            waves.erase(wave);
            std::vector<int>* positions = d->TemplateWavePositions(j);
            const auto at = positions != nullptr ? std::find(positions->begin(), positions->end(), r)
                                                 : std::vector<int>::iterator{};
            if (positions != nullptr && at != positions->end()) {
                positions->erase(at);
                break;
            }
        }
    }
    if (!waiting.empty() && d->m_eTemplateWaveType != -1 && d->m_nTemplateWaveParam != -1) {
        // Only the beats added since collecting began: waves of an earlier collection may have
        // been erased since.
        d->m_mapSubTemplateWave.clear();
        ReadMultiWaveData(d->m_mapSubTemplateWave, static_cast<EWaveType>(d->m_eTemplateWaveType),
                          std::vector<int>(waiting.begin(), waiting.end()), d->m_nTemplateWaveParam, false,
                          kTemplateWavesBefore);
        for (const auto& [r, wave] : d->m_mapSubTemplateWave)
            d->m_mapTemplateWaveData[jobs].emplace(r, wave);
    }
    d->m_nTemplateWaveTotal += added - erased;
}

void CFileCtrlEx::GetChangedTemplateRPos(std::vector<int>& added, std::vector<int>& erased) const
{
    std::lock_guard<std::mutex> lock(d->m_csChangedRPos);
    added = d->m_vecAddRPos;
    erased = d->m_vecEraseRPos;
}

// ---- overlays ----

void CFileCtrlEx::CalcTemplateOverlayWaveData(EWaveType lead, classic::ETemplateType type, int count)
{
    std::map<int, std::vector<int>> subTemplates;
    GetClassifyTemplate(subTemplates, type);
    if (subTemplates.empty())
        return;
    const std::vector<int>& first = subTemplates.begin()->second;
    const size_t taken = std::min<size_t>(first.size(), static_cast<size_t>(std::max(count, 0)));
    const std::vector<int> positions(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(taken));
    ReadMultiWaveData(d->m_mapOverlayWaveData, lead, positions, kTemplateWavesOverlayWindow, true,
                      kTemplateWavesBefore);
}

void CFileCtrlEx::Impl::OverlayThreads::Post(int slot, int message)
{
    Slot& s = slots[slot];
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.messages.push_back(message);
    }
    s.wake.notify_one();
}

void CFileCtrlEx::Impl::OverlayThreads::Stop()
{
    for (int i = 0; i < 2; ++i)
        if (slots[i].thread.joinable())
            Post(i, kQuit);
    for (Slot& s : slots)
        if (s.thread.joinable())
            s.thread.join();
    for (Slot& s : slots)
        s.messages.clear();
}

void CFileCtrlEx::BeginCalcTemplateOverlayWaveData(EWaveType lead, classic::ETemplateType type, int count)
{
    Impl::OverlayThreads& threads = d->m_overlayThreads;
    threads.Stop();
    std::map<int, std::vector<int>> subTemplates;
    GetClassifyTemplate(subTemplates, type);
    std::vector<int> lists[2];
    bool firstSub = true;
    for (const auto& [index, positions] : subTemplates) {
        const size_t head = std::min(positions.size(), firstSub ? kTemplateWavesFirstOverlay : kTemplateWavesOtherOverlay);
        lists[0].insert(lists[0].end(), positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(head));
        lists[1].insert(lists[1].end(), positions.begin() + static_cast<std::ptrdiff_t>(head), positions.end());
        firstSub = false;
    }
    bool start = false;
    {
        CAutoLock lock(d->m_csWaveFile);
        start = d->m_mapOverlayWaveData.empty() || d->m_bOverlayThreadRun;
        if (start)
            d->m_bOverlayThreadRun = true;
    }
    if (!start)
        return;  // a map filled at once keeps the threads out until it is emptied
    for (int i = 0; i < 2; ++i) {
        Impl::OverlayThreads::Slot& slot = threads.slots[i];
        slot.positions = std::move(lists[i]);
        slot.lead = lead;
        slot.count = count;
        slot.thread = std::thread([this, &slot] {
            for (;;) {
                int message = 0;
                {
                    std::unique_lock<std::mutex> lock(slot.lock);
                    slot.wake.wait(lock, [&] { return !slot.messages.empty(); });
                    message = slot.messages.front();
                    slot.messages.pop_front();
                }
                if (message == Impl::OverlayThreads::kQuit)
                    return;
                if (message == Impl::OverlayThreads::kCompute && !slot.positions.empty())
                    ReadMultiWaveData(d->m_mapOverlayWaveData, slot.lead, slot.positions,
                                      kTemplateWavesOverlayWindow, true, kTemplateWavesBefore);
            }
        });
        threads.Post(i, Impl::OverlayThreads::kCompute);
    }
}

void CFileCtrlEx::ClearTemplateWaveData()
{
    CAutoLock lock(d->m_csWaveFile);
    d->m_mapOverlayWaveData.clear();
}

void CFileCtrlEx::GetOverlayWaveData(std::map<int, std::vector<int16_t>>& out)
{
    CAutoLock lock(d->m_csWaveFile);
    out = d->m_mapOverlayWaveData;
}
