// The beat access object: lifecycle, the views onto the result store, and the read-only beat,
// RR and heart-rate queries.
#include <HolterEngine/HolterDataGetSingleton.h>

#include <HolterBase/AlgorithmLibrary.h>
#include "CreateOnce.h"
#include "DataGetShared.h"

#include <HolterEngine/BeatLookups.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>

#include <cstdio>

namespace {

// The lock is a function-local static, so it is built on the first call and is ready even when the
// static initialiser of m_pCriticalSec asks for it before main. A namespace-scope object could
// still be unbuilt at that moment if another source file needed it first.
CCriticalSection& DataGetCreationLock()
{
    static CCriticalSection lock;
    return lock;
}

// Holds the one instance, null until GetInstance creates it. Creation and release both go through
// this pointer with the same lock, so no other code should assign to it.
std::atomic<CHolterDataGetSingleton*> g_dataGetInstance{nullptr};

}  // namespace

CCriticalSection* CHolterDataGetSingleton::m_pCriticalSec = &DataGetCreationLock();

CHolterDataGetSingleton* CHolterDataGetSingleton::GetInstance()
{
    return holter_engine::CreateOnce(g_dataGetInstance, DataGetCreationLock(), [] { return new CHolterDataGetSingleton; });
}

// The pointer is taken out of the global before it is deleted, and delete accepts null. Pointers
// that callers kept from GetInstance are dangling afterwards.
void CHolterDataGetSingleton::ReleaseObject() { delete holter_engine::TakeInstance(g_dataGetInstance, DataGetCreationLock()); }

// Copies the addresses of the store's containers once and never refreshes them. The store
// therefore has to stay alive as long as this object: after ReleaseDM the copies would point into
// freed memory.
CHolterDataGetSingleton::CHolterDataGetSingleton() : m_library(std::make_unique<Library>())
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    // Without a store the container pointers are not assigned here, which is why the queries below
    // test them before use.
    if (store != nullptr) {
        m_pEventRst = store->GetEventRst();
        m_pPaceEventRst = store->GetPaceEventRst();
        m_pMinHRRst = store->GetMinHRRst();
        m_pMaxHRRst = store->GetMaxHRRst();
        m_pUserAddEventRst = store->GetUserAddEventRst();
        m_pUserDelEventRst = store->GetUserDelEventRst();
        m_pPatientEvent = store->GetPatientEvent();
        m_pQrsRst = store->GetQrsRst();
        m_pSegmentRst = store->GetSementRst();
        m_pTemplateClassify = store->GetTemplateClassify();
        m_pSubTemplateClassify = store->GetSubTemplateClassify();
        m_pTemplateClassifyChannel = store->GetTemplateClassifyChannel();
        m_pSTEventRst = store->GetSTEventRst();
        m_pAFEventRst = store->GetAFEventRst();
        m_pMinHRInfo = store->GetMinHRInfo();
    }
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetFilterCfg(m_filterCfg);
    m_library->library = holter_base::OpenAlgorithmLibrary();
    // The filter is looked up only in a library that opened. The function address is usable while
    // the library stays loaded, so both are kept together in m_library.
    if (m_library->library.IsOpen())
        m_library->lowPass = m_library->library.Function<holter_engine::LowPassFn>("low_pass_filterHolter");
}

// Defaulted here rather than inline because std::unique_ptr needs the complete Library type to
// destroy it.
CHolterDataGetSingleton::~CHolterDataGetSingleton() = default;

// Pads one digit to two for clock text: 7 gives "07", 12 gives "12", and 123 stays "123".
std::string CHolterDataGetSingleton::IntTime2StringTime(int value)
{
    char text[16];
    // The longest int text has 11 characters; with the leading zero and the terminator that makes
    // 13, which fits the 16 of the buffer.
    std::snprintf(text, sizeof text, value < 10 ? "0%d" : "%d", value);
    return text;
}

std::string holter_engine::DataFilePath()
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    return open != nullptr ? open->GetDataFilePath() : std::string();
}

// Returns 0 while no patient case is open, so a caller that divides by the rate must test it or
// substitute a rate first, as the event edits do.
int CHolterDataGetSingleton::SampleRate() const
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    return open != nullptr ? open->GetSampleRate() : 0;
}

// ---- Beat queries ----

bool CHolterDataGetSingleton::GetPreResult(tagDecResult& out, int r, bool sameType)
{
    // The last argument picks the direction: false here for the earlier beat, true in
    // GetNextResult for the later one.
    return m_pQrsRst != nullptr && holter_engine::NeighbourBeat(*m_pQrsRst, out, r, sameType, false);
}

bool CHolterDataGetSingleton::GetNextResult(tagDecResult& out, int r, bool sameType)
{
    return m_pQrsRst != nullptr && holter_engine::NeighbourBeat(*m_pQrsRst, out, r, sameType, true);
}

// Gives -1 without a beat map; EventHeartRate tests for a negative position before it goes on.
int CHolterDataGetSingleton::GetNearestRPos(int position)
{
    return m_pQrsRst != nullptr ? holter_engine::NearestRPos(*m_pQrsRst, position, true) : -1;
}

bool CHolterDataGetSingleton::FindResult(tagDecResult& out, int r)
{
    return m_pQrsRst != nullptr && holter_engine::CopyBeatAt(*m_pQrsRst, out, r);
}

// Here n is an index into the given map, not an R position as in the other overload. On failure
// out keeps its former content.
bool CHolterDataGetSingleton::FindResult(tagDecResult& out, CHolterMapData<tagDecResult>* beats, int n)
{
    tagDecResult* beat = nullptr;
    if (beats == nullptr || beats->IsEmpty() || !beats->GetAt(n, nullptr, &beat) || beat == nullptr)
        return false;
    out = *beat;
    return true;
}

// Hands out a pointer where FindResult fills a copy; do not hold it across an edit of the beat
// map.
tagDecResult* CHolterDataGetSingleton::GetDecResult(int r)
{
    return m_pQrsRst != nullptr ? holter_engine::BeatAt(*m_pQrsRst, r) : nullptr;
}

// Does not clear out itself, unlike GetRRPeriod and CalcPacePos, so a caller wanting a fresh list
// must empty it first.
void CHolterDataGetSingleton::GetRPos(std::vector<int>& out, int from, int to)
{
    if (m_pQrsRst != nullptr)
        holter_engine::AppendRPositions(*m_pQrsRst, out, from, to);
}

void CHolterDataGetSingleton::GetRRPeriod(std::vector<int>& out, int from, int to)
{
    out.clear();
    if (m_pQrsRst != nullptr)
        holter_engine::CollectRRPeriods(*m_pQrsRst, out, from, to, SampleRate(), TEMPLATE_A);
}

int CHolterDataGetSingleton::GetAvgRROfWholeCase()
{
    // Returning early on an empty map also keeps the division by count below away from zero.
    if (m_pQrsRst == nullptr || m_pQrsRst->IsEmpty())
        return kNoMeanRR;
    // An int count of int values cannot exceed about 2^62 in total, so the 64-bit sum has room for
    // it.
    int64_t sum = 0;
    const int count = m_pQrsRst->GetSize();
    for (int i = 0; i < count; ++i) {
        tagDecResult* beat = nullptr;
        if (m_pQrsRst->GetAt(i, nullptr, &beat))
            sum += beat->RR;
    }
    // Integer division drops the fraction: RR values 200, 201 and 204 add up to 605 and give 201.
    return static_cast<int>(sum / count);
}

void CHolterDataGetSingleton::CalcPacePos(std::vector<int>& out, int from, int to)
{
    out.clear();
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    CHolterVectorData<int>* spikes = store != nullptr ? store->GetPacePos() : nullptr;
    if (spikes == nullptr)
        return;
    const int count = spikes->GetSize();
    for (int i = 0; i < count; ++i) {
        int* p = nullptr;
        if (!spikes->GetAt(i, nullptr, &p))
            continue;
        // Stopping here is right only while the positions ascend. Both bounds are inclusive: for
        // 100 to 200, the spikes 90, 100, 150, 210 yield 100 and 150, and the scan ends at 210.
        if (*p > to)
            break;
        if (*p >= from)
            out.push_back(*p);
    }
}

void CHolterDataGetSingleton::GetHR(int& hr, int r)
{
    SCfgArrhythmia arrhythmia;
    SCfgAna ana;
    if (CEnvSingleton* settings = CEnvSingleton::Instance()) {
        settings->GetCfgArrhythmia(arrhythmia);
        settings->GetCfgAna(ana);
    }
    hr = m_pQrsRst != nullptr ? holter_engine::InstantHeartRate(*m_pQrsRst, r, arrhythmia.RRNum, SampleRate()) : 0;
    // Only the upper side is limited. Without settings the threshold is the default of SCfgAna.
    if (hr > ana.MaxHrThreshold)
        hr = ana.MaxHrThreshold;
}

void CHolterDataGetSingleton::GetHR(SHRInfo& out, int minute)
{
    SHRInfo* record = nullptr;
    if (m_pMinHRInfo != nullptr && m_pMinHRInfo->GetAt(minute, nullptr, &record) && record != nullptr) {
        out = *record;
        return;
    }
    // With no record for the minute the fields are zeroed, so values from an earlier call are not
    // taken for this minute's.
    out.Position = 0;
    out.MeanHR = 0;
    out.MinHR = 0;
    out.MaxHR = 0;
    out.Beats = 0;
}
