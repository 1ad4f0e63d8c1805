// The T-wave alternans runner.
#include <HolterEngine/HolterTWAAnalyse.h>
#include <HolterEngine/AlgorithmEntries.h>
#include <HolterEngine/HolterDataManager.h>

#include "OpenCase.h"

#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

namespace holter_twa {

namespace {

// Calls fn(array, entries) for each of the nine arrays of the result.
template <typename Fn>
void ForEachArray(out_twa_res& result, Fn fn)
{
    // The lengths are kept in this one place, so allocating and zeroing use the same ones. A
    // changed length here reaches both.
    fn(result.EvenLen, kEpisodes);
    fn(result.OddLen, kEpisodes);
    fn(result.EvenWave, kEpisodes * kRow);
    fn(result.OddWave, kEpisodes * kRow);
    fn(result.TPeak, kMaxBeats);
    fn(result.BeatFlag, kMaxBeats);
    fn(result.QrsStart, kMaxBeats);
    fn(result.TEnd, kMaxBeats);
    fn(result.TPeakPos, kMaxBeats);
}

}  // namespace

void AllocateArrays(out_twa_res& result)
{
    ForEachArray(result, [](auto*& array, int count) {
        using T = std::remove_reference_t<decltype(*array)>;
        // The old array is released first, so InitParam can run repeatedly. Each pointer must
        // therefore be null or come from an earlier new[]. The trailing parentheses below set the
        // new entries to zero.
        delete[] array;
        array = new T[static_cast<size_t>(count)]();
    });
    result.Status = kStatusNotRun;
}

void FreeArrays(out_twa_res& result)
{
    ForEachArray(result, [](auto*& array, int) {
        delete[] array;
        // Nulling the pointer lets a second FreeArrays, or a later AllocateArrays, run without
        // releasing the same array twice.
        array = nullptr;
    });
}

void ZeroArrays(out_twa_res& result)
{
    ForEachArray(result, [](auto*& array, int count) {
        if (array != nullptr)
            std::memset(array, 0, sizeof(*array) * static_cast<size_t>(count));
    });
}

}  // namespace holter_twa

CHolterTWAAnalyse::CHolterTWAAnalyse()
{
    m_pfnTwa = BindAlgorithm<TwaProcFn>(holter_alg::kTWAProcInterface);
}

// Releases only the arrays; the result structure itself came from the data manager and must still
// exist at this point.
CHolterTWAAnalyse::~CHolterTWAAnalyse() { FreeTWAOutRst(); }

void CHolterTWAAnalyse::InitParam()
{
    GetParamter();
    CHolterDataManager* results = CHolterDataManager::GetInstance();
    m_pResult = results->GetTwaOutRst();
    MallocTWAOutRst();
    m_pQRSRst = results->GetQrsRst();
    // Sized for the most beats TwaGetQrsInfo will write. Analyse also takes the size of m_rr as
    // the sign that this method has run.
    m_rr.assign(holter_twa::kMaxBeats, 0);
    m_type.assign(holter_twa::kMaxBeats, 0);
    m_r.assign(holter_twa::kMaxBeats, 0);
}

void CHolterTWAAnalyse::MallocTWAOutRst()
{
    if (m_pResult != nullptr)
        holter_twa::AllocateArrays(*m_pResult);
}

void CHolterTWAAnalyse::FreeTWAOutRst()
{
    if (m_pResult != nullptr)
        holter_twa::FreeArrays(*m_pResult);
}

void CHolterTWAAnalyse::SetRPos(int r)
{
    m_nStartR = r;
    Analyse();
}

bool CHolterTWAAnalyse::ReadTwaWaveData()
{
    // Dropped before any check, so a failed read leaves no samples of an earlier position behind.
    m_wave.clear();
    m_nSampleCount = 0;
    if (m_nSampleRate <= 0 || m_nSampleRate > holter_twa::kMaxRate || m_nLead < 0 || m_nLead >= m_nLeadType)
        return false;
    // The open case's recording, else the file this runner was given. A missing file is not
    // opened: opening would create it.
    std::string path = m_strFilePath;
    holter_engine::SOpenCaseFacts facts;
    if (holter_engine::GetOpenCaseFacts(facts) && !facts.Record.DataFilePath.empty())
        path = facts.Record.DataFilePath;
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen() || file.GetLength() == 0)
        return false;
    // The reader takes the open case's layout and reads the lead from the start R on.
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    // Goes in as the number of samples wanted and is read after the call as the number delivered;
    // the buffer is then cut to that length.
    int count = m_nSampleRate * holter_twa::kWindowSeconds;
    m_wave.assign(static_cast<size_t>(count), 0);
    reader.SetFileInterface(&file);
    reader.ReadTwaWaveData(m_wave.data(), m_nLead, m_nStartR, count);
    // The reader is shared and outlives this method, while the file is a local object, so the
    // reader must let go of its pointer before returning.
    reader.SetFileInterface(nullptr);  // the file closes here
    if (count <= 0) {
        m_wave.clear();
        return false;
    }
    m_wave.resize(static_cast<size_t>(count));
    m_nSampleCount = count;
    return true;
}

// Fills the three arrays in step with the beats from startR on, at most kMaxBeats of them. A
// choice recorded for a beat's position overrides its class: true makes it TEMPLATE_N, false
// TEMPLATE_A. The mean is cut to a whole number, so intervals of 200, 201 and 203 give 201.
// Without a beat count is left untouched, so the caller has to set it beforehand.
void CHolterTWAAnalyse::TwaGetQrsInfo(int16_t* rr, int* r, int16_t* type, int& meanRR, int& count,
                                      CHolterMapData<tagDecResult>* beats, int, int startR)
{
    int64_t sum = 0;
    int n = 0;
    const int size = beats != nullptr ? beats->GetSize() : 0;
    for (int i = 0; i < size && n < holter_twa::kMaxBeats; ++i) {
        int key = 0;
        tagDecResult* beat = nullptr;
        if (!beats->GetAt(i, &key, &beat) || beat == nullptr || key < startR)
            continue;
        rr[n] = static_cast<int16_t>(beat->RR);
        r[n] = key;
        type[n] = static_cast<int16_t>(beat->TemplateType);
        if (const auto choice = m_choices.find(key); choice != m_choices.end())
            type[n] = static_cast<int16_t>(choice->second ? TEMPLATE_N : TEMPLATE_A);
        sum += beat->RR;
        ++n;
    }
    if (n > 0) {
        meanRR = static_cast<int>(sum / n);
        count = n;
    } else {
        meanRR = 0;
    }
}

long CHolterTWAAnalyse::Analyse()
{
    if (m_pResult == nullptr || m_rr.size() < static_cast<size_t>(holter_twa::kMaxBeats))
        return 1;  // InitParam has not run
    if (!ReadTwaWaveData())
        return 1;  // the status stays 1: nothing is computed on samples that were not read
    if (m_pQRSRst == nullptr || m_pQRSRst->IsEmpty()) {
        m_wave.clear();
        return 1;
    }
    int meanRR = 0;
    int count = 0;
    TwaGetQrsInfo(m_rr.data(), m_r.data(), m_type.data(), meanRR, count, m_pQRSRst, m_pQRSRst->GetSize(), m_nStartR);
    // The mean is the divisor of the heart rate below, so zero has to stop here.
    if (meanRR <= 0) {
        m_wave.clear();
        return 1;
    }
    // The intervals are in samples: at 250 samples per second a mean of 200 gives 75 beats per
    // minute. The fraction is cut off before the range check, so 30.9 counts as 30 and is refused.
    const int heartRate = static_cast<int>(static_cast<float>(m_nSampleRate) / static_cast<float>(meanRR) * 60.0f);
    // From here on the method returns 0 even when the recording is unsuitable; the reason is then
    // found in Status.
    if (count < holter_twa::kMinBeats) {
        m_pResult->Status = holter_twa::kStatusTooFewBeats;
    } else if (heartRate < 31 || heartRate > 199) {
        m_pResult->Status = holter_twa::kStatusRateOutOfRange;
    } else {
        // The samples start at the first window beat's R; a first beat beyond the samples
        // read leaves none.
        const int64_t offset = static_cast<int64_t>(m_r[0]) - m_nStartR;
        const bool inside = offset < m_nSampleCount;
        TwaInput input;
        input.SampleRate = static_cast<int16_t>(m_nSampleRate);
        input.Samples = m_wave.data() + (inside ? offset : 0);
        input.BeatType = m_type.data();
        input.BeatAux = m_rr.data();
        input.SampleCount = inside ? static_cast<int32_t>(m_nSampleCount - offset) : 0;
        input.BeatCount = count;
        input.RPos = m_r.data();
        // The arrays are reused for every start position, so the values of the previous run are
        // wiped first.
        holter_twa::ZeroArrays(*m_pResult);
        if (m_pfnTwa != nullptr)
            m_pfnTwa(&input, m_pResult);
    }
    return 0;
}
