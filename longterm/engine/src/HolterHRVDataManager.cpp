// The HRV data manager: its storage, the short-term result getters and HRV.DAT.
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterDataManager.h>

#include "HrvDay.h"

#include <HolterCases/PatientManager.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

// Gives access to the short-term variability results in the shared store and writes the long-term
// results to HRV.DAT. GetInstance refreshes the shared pointers and returns the single manager;
// the getters pick a record by index and return it or one of its parts. For the file,
// WriteLongTimeRst derives the path from the open patient, LongTimeRstBytes lays out the counts,
// the histograms, the interval series and the day and night records in memory, and the block is
// then written in one go.
CHolterMapData<tagDecResult>* CHolterHRVDataManager::s_pQRSRst = nullptr;
CHolterVectorData<HHRV_Out_Parameter>* CHolterHRVDataManager::s_pHRVRst = nullptr;

// The pointers are fetched on each call, not only on the first, so they follow the store when it
// hands out other objects. The manager itself is built once, at the first call.
CHolterHRVDataManager* CHolterHRVDataManager::GetInstance()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    s_pQRSRst = store->GetQrsRst();
    s_pHRVRst = store->GetHRVRst();
    static CHolterHRVDataManager manager;
    return &manager;
}

CHolterHRVDataManager::CHolterHRVDataManager() = default;

void CHolterHRVDataManager::GetLongParam(HHRV_Out_Parameter& day, HHRV_Out_Parameter& night) const
{
    day = m_day;
    night = m_night;
}

// valid says only that the index is in range. If the lookup itself fails, valid stays true and the
// result is null, so a caller should test the pointer too.
HHRV_Out_Parameter* CHolterHRVDataManager::GetOneResult(bool& valid, int index)
{
    const int size = Results() != nullptr ? Results()->GetSize() : 0;
    valid = index >= 0 && index < size;
    HHRV_Out_Parameter* result = nullptr;
    if (valid && !Results()->GetAt(index, nullptr, &result))
        result = nullptr;
    return result;
}

// Points into the record itself and not to a copy, so it can be used only as long as that record
// exists. The next two getters work the same way.
HHRV_Timedomain_para* CHolterHRVDataManager::GetTimedomainResult(bool& valid, int index)
{
    HHRV_Out_Parameter* result = GetOneResult(valid, index);
    return result != nullptr ? &result->Timedomain : nullptr;
}

HHRV_Fredomain_para* CHolterHRVDataManager::GetFredomainResult(bool& valid, int index)
{
    HHRV_Out_Parameter* result = GetOneResult(valid, index);
    return result != nullptr ? &result->Fredomain : nullptr;
}

HHRV_Nonlinear_para* CHolterHRVDataManager::GetNonlinearResult(bool& valid, int index)
{
    HHRV_Out_Parameter* result = GetOneResult(valid, index);
    return result != nullptr ? &result->Nonlinear : nullptr;
}

// The case is replaced only when an analysis has finished; a call with false keeps the case
// analysed last.
void CHolterHRVDataManager::SetFinished(bool finished, const SDiagnosisInfo& analysed)
{
    m_finished = finished;
    if (finished)
        m_case = analysed;
}

// The returned function holds its own copies of the begin, the rate and the settings. It therefore
// outlives this call, but does not see later changes to them. A patient must be open when it is
// made.
std::function<bool(int)> CHolterHRVDataManager::DayRule()
{
    const CPatientManager* open = CPatientManager::GetPatientInInstance();
    CVelmoraDateTime begin;
    open->GetBeginTime(begin);
    const int rate = open->GetSampleRate();
    const SCfgHRV settings = holter_engine::ReadHrvSettings();
    return [begin, rate, settings](int sample) {
        return holter_engine::IsDayTime(holter_engine::SampleMsOfDay(begin, sample, rate), settings.BeginTime,
                                        settings.EndTime);
    };
}

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01.
void PutWord(std::vector<unsigned char>& out, uint32_t word)
{
    for (int b = 0; b < 4; ++b)
        out.push_back(static_cast<unsigned char>(word >> (8 * b)));
}

void PutWord(std::vector<unsigned char>& out, int32_t word) { PutWord(out, static_cast<uint32_t>(word)); }

// Copies the bit pattern and does not convert the value: 1.0 is written as 00 00 80 3F, not as the
// integer 1.
void PutWord(std::vector<unsigned char>& out, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    PutWord(out, word);
}

void PutCount(std::vector<unsigned char>& out, size_t count) { PutWord(out, static_cast<int32_t>(count)); }

// The record field by field in the library's order and widths, then the ten engine words.
void PutRecord(std::vector<unsigned char>& out, const HHRV_Out_Parameter& r)
{
    const HHRV_Timedomain_para& t = r.Timedomain;
    for (float v : {t.MeanNN, t.SDNN, t.MeanHR, t.RMSSD, t.SDSD})
        PutWord(out, v);
    // The member's type selects the PutWord overload, so changing a type in the record changes the
    // bytes written here.
    PutWord(out, t.NN50);
    PutWord(out, t.pNN50);
    PutWord(out, t.TriIndex);
    PutWord(out, t.TINN);
    PutWord(out, r.Fredomain.FreqCount);
    // Both spectra use the same layout, Welch first.
    for (const HHRV_Spectrum_para* s : {&r.Fredomain.Welch, &r.Fredomain.AR}) {
        for (float v : {s->TP, s->VLF, s->LF, s->HF, s->LF_HF, s->LFnorm, s->HFnorm})
            PutWord(out, v);
        for (float v : s->PSD)
            PutWord(out, v);
        for (float v : s->Freq)
            PutWord(out, v);
        PutWord(out, s->Count);
        PutWord(out, s->PSDMax);
    }
    const HHRV_Nonlinear_para& n = r.Nonlinear;
    for (float v : {n.SD1, n.SD2, n.SD12, n.RQA_Lmean})
        PutWord(out, v);
    PutWord(out, n.RQA_Lmax);
    for (float v : {n.RQA_REC, n.RQA_DET, n.RQA_ShanEn, n.ApEn, n.SampEn, n.DFA_Alpha1, n.DFA_Alpha2})
        PutWord(out, v);
    PutWord(out, n.DFA_Count);
    for (float v : n.DFA_LogN)
        PutWord(out, v);
    for (float v : n.DFA_LogF)
        PutWord(out, v);
    for (float v : n.DFA_Lines)
        PutWord(out, v);
    // These words are written as zeros and keep the record at its full length.
    for (int i = 0; i < 10; ++i)
        PutWord(out, int32_t{0});
}

}  // namespace

// Builds the whole file in memory: first 6 histogram counts, 18 series counts and the number of
// short-term results, then the data in the same order, and last the day and night records. A
// reader can size each part from the counts before it meets the data.
std::vector<unsigned char> CHolterHRVDataManager::LongTimeRstBytes()
{
    GetInstance();  // the shared pointers of the result store
    const HolterHistogram* histograms[] = {&m_nnPeriod, &m_nnDiff, &m_dayPeriod, &m_dayDiff, &m_nightPeriod,
                                           &m_nightDiff};
    // Each period's series in the order RR N, RR V, RR S, difference N, difference V, difference S.
    const ERRSeries order[] = {RR_N, RR_V, RR_S, DIFF_N, DIFF_V, DIFF_S};
    const HolterRRSeries* periods[] = {&m_whole, &m_daySeries, &m_nightSeries};
    std::vector<unsigned char> out;
    // The sum only sizes the reservation; a wrong estimate would cost a reallocation but not
    // change the bytes.
    size_t bytes = kFileHeaderBytes + 2 * kFileRecordBytes;
    for (const HolterHistogram* h : histograms)
        bytes += 8 * h->size();
    for (const HolterRRSeries* p : periods)
        for (const std::vector<SRRPeriod>& s : *p)
            bytes += sizeof(SRRPeriod) * s.size();
    out.reserve(bytes);

    for (const HolterHistogram* h : histograms)
        PutCount(out, h->size());
    // The points further down are written with the same two nested loops. Both places must keep
    // the same order, or the counts would describe the wrong series.
    for (const HolterRRSeries* p : periods)
        for (ERRSeries s : order)
            PutCount(out, (*p)[s].size());
    // Only the number of short-term results goes into the file, not the results themselves;
    // without a list it is 0.
    PutCount(out, Results() != nullptr ? static_cast<size_t>(Results()->GetSize()) : 0);
    // Each bin takes 8 bytes, its key and then its count.
    for (const HolterHistogram* h : histograms)
        for (const auto& [key, count] : *h) {
            PutWord(out, static_cast<int32_t>(key));
            PutWord(out, static_cast<int32_t>(count));
        }
    for (const HolterRRSeries* p : periods)
        for (ERRSeries s : order)
            for (const SRRPeriod& point : (*p)[s]) {
                PutWord(out, point.x);
                PutWord(out, point.y);
                PutWord(out, point.FirstPos);
                PutWord(out, point.SecondPos);
            }
    PutRecord(out, m_day);
    PutRecord(out, m_night);
    return out;
}

std::filesystem::path CHolterHRVDataManager::LongTimeRstPath(const std::string& rstFilePath)
{
    std::string text = rstFilePath;
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::filesystem::path folder = std::filesystem::path(text).parent_path();
    if (folder.empty())
        return {};
    return folder / "HRV.DAT";
}

// Needs an open patient. Returns false when there is no folder, the file cannot be opened or the
// writing fails; an existing file is emptied as soon as it is opened.
bool CHolterHRVDataManager::WriteLongTimeRst()
{
    const std::filesystem::path path = LongTimeRstPath(CPatientManager::GetPatientInInstance()->GetRstFilePath());
    if (path.empty())
        return false;
    const std::vector<unsigned char> bytes = LongTimeRstBytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a late write error, such as a full disk, shows in the
    // stream state tested next.
    file.close();
    return static_cast<bool>(file);
}
