// The beat access object: the template-wave overlay (beat windows of one lead read from the
// recording in chunks, with progress) and the temporary beat file beside the recording.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>

#include "DataGetShared.h"

#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <platform/Threads.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace holter_engine {

namespace {

std::atomic<int> g_processors{0};  // 0: the machine's

}  // namespace

// Short lists stay in one chunk. Longer ones get two chunks per processor, up to
// kHolterTemplateChunks: 4 processors ask for 8, and a count of 0 or less is taken as one
// processor and asks for 2.
int TemplateChunkCount(int positions, int processors)
{
    if (positions <= kTemplateSingleChunkBeats)
        return 1;
    return std::clamp(2 * std::max(processors, 1), 1, kHolterTemplateChunks);
}

int TemplateLoadProcessors()
{
    const int set = g_processors.load();
    return set > 0 ? set : platform::ProcessorCount();
}

// Zero or a negative count drops the override, and TemplateLoadProcessors asks the machine again.
void SetTemplateLoadProcessors(int count) { g_processors.store(std::max(count, 0)); }

}  // namespace holter_engine

using holter_engine::DataFilePath;

namespace {

// The callback receives pointers to this call's own arguments, so it must copy the values if it
// needs them after returning.
void Report(HolterProgressFn callback, void* context, int finished, int percent)
{
    if (callback == nullptr)
        return;
    SHolterProgress progress{context, &finished, &percent};
    callback(&progress);
}

// Compares resolved paths, so different spellings of one file count as equal. Any error counts as
// different, which matters because ReadQRSFromTempFile deletes the file it accepts.
bool SamePath(const std::string& a, const std::string& b)
{
    std::error_code error;
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
    if (error)
        return false;
    const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
    return !error && first == second;
}

// The beat file is a four-byte count, lowest byte first, followed by records of this size. A
// change to tagDecResult that alters its size therefore changes the file format.
constexpr size_t kBeatRecordBytes = sizeof(tagDecResult);
constexpr size_t kCountBytes = 4;

}  // namespace

// ---- Template waves ----

void CHolterDataGetSingleton::ReadMultiWaveData(HolterOverlayMap& out, EWaveType lead,
                                                const std::vector<int>& positions, int length, void* context,
                                                HolterProgressFn callback, float fraction)
{
    // LoadTemplateWaveData and SetSubTemplateChangeRFlag already hold this lock when they call
    // here, so it must allow the same thread to enter again.
    CAutoLock hold(m_waveLock);
    const std::string path = DataFilePath();
    SWaveInfo wave;
    int adGain = 0;
    if (const CPatientManager* open = CPatientManager::GetPatientInInstance()) {
        open->GetWaveInfo(wave);
        adGain = open->GetADGain();
    }
    // At least one channel is assumed, since the buffer size and the file offset are multiplied by
    // it.
    const int channels = std::max<int>(wave.LeadType, 1);
    const int rate = wave.SampleRate;
    const int gain = static_cast<int>(wave.GainFactor);
    velmora_def::CSizeF perMM;
    if (CHolterGlobalParamSingleton* global = CHolterGlobalParamSingleton::GetInstance())
        global->GetSizePerMM(perMM);
    const int lowPass = m_filterCfg.LowPassFilter;
    const holter_engine::LowPassFn filter = m_library->lowPass;

    // A missing recording is not created: its windows read as zeros.
    std::error_code error;
    std::unique_ptr<CHolterRecordingBase> file;
    if (!path.empty() && std::filesystem::is_regular_file(path, error))
        file = std::make_unique<CHolterRecordingBase>(path, true);

    // The map is emptied before the length is checked, so a length of 0 or less leaves it empty
    // rather than with old windows.
    if (!out.empty())
        out.clear();
    if (length <= 0)
        return;
    std::vector<int16_t> frames;
    std::vector<int16_t> values(static_cast<size_t>(length));
    // Size of one window over all channels, two bytes per value. Read takes a 32-bit size, so a
    // larger window is refused before any narrowing cast.
    const uint64_t bytes = static_cast<uint64_t>(length) * static_cast<uint64_t>(channels) * 2u;
    if (bytes > std::numeric_limits<uint32_t>::max())
        return;
    for (size_t i = 0; i < positions.size(); ++i) {
        const int r = positions[i];
        // The window starts so that R lies at the given fraction of its length: R 1000, length 100
        // and fraction 0.3 start at 970. Near the beginning the start is held at 0, so for R 10
        // the peak sits at index 10 instead of 30.
        int64_t start = static_cast<int64_t>(static_cast<float>(r) - static_cast<float>(length) * fraction);
        if (start <= 0)
            start = 0;
        // Zeroed for every beat, so values that Read does not fill stay zero instead of showing
        // the previous beat.
        frames.assign(static_cast<size_t>(length) * static_cast<size_t>(channels), 0);
        // The file position is in bytes: frames times channels times two.
        if (file != nullptr && file->IsOpen())
            file->Read(frames.data(), static_cast<uint32_t>(bytes), start * channels * 2);
        for (int k = 0; k < length; ++k) {
            int32_t s = lead >= 0 && lead < channels ? frames[static_cast<size_t>(k) * channels + lead] : 0;
            // The library filters leads 0..11 only.
            if (lowPass != 0 && filter != nullptr && lead >= 0 && lead < kHolterMaxLeads)
                s = filter(lead, s, lowPass, rate);
            double value = 0.0;
            // Scales a sample to display units. With a gain of 1, perMM.cy of 4 and an AD gain of
            // 200, sample 100 gives 100 * 10 * 4 / 200 = 20. An AD gain of 0, as when no patient
            // is open, gives a flat line instead of a division by zero.
            if (adGain != 0)
                value = static_cast<double>(static_cast<float>(s * gain) * 10.0) * perMM.cy / adGain;
            // Display values beyond the 16-bit range are clipped rather than wrapped.
            value = std::clamp(std::trunc(value), -32768.0, 32767.0);
            values[static_cast<size_t>(k)] = static_cast<int16_t>(value);
        }
        out.emplace(r, values);
        ++m_beatsLoaded;
        const float total = static_cast<float>(std::max(m_beatsToLoad, 1));
        // The first 20 percent belong to clearing the old maps, the other 80 to reading: 50 of 100
        // beats give 60.
        const int percent = static_cast<int>(static_cast<float>(m_beatsLoaded) * 80.0f / total + 20.0f);
        // Finished with the last beat of the whole load (of this list when no load is under
        // way): a late chunk's end that rounds to 99 % is not the end of the load.
        const bool last = m_beatsToLoad > 0 ? m_beatsLoaded >= m_beatsToLoad : i + 1 == positions.size();
        // 99 is accepted as well, because the float sum can fall just short of 100 before it is
        // cut to an integer.
        const int finished = last && (percent == 100 || percent == 99) ? 1 : 0;
        Report(callback, context, finished, percent);
    }
}

// Replaces the overlay with the windows of the given beats, split over several maps. The chunks
// are read one after another on the calling thread.
void CHolterDataGetSingleton::LoadTemplateWaveData(EWaveType* lead, int* length, std::vector<int>* positions,
                                                   void* context, HolterProgressFn callback)
{
    if (lead == nullptr || length == nullptr || positions == nullptr)
        return;
    // The whole load holds the wave lock: a second load waits instead of clearing the maps
    // under the first one.
    CAutoLock hold(m_waveLock);
    HolterOverlayMap* overlay = GetTemplateOverlayWaveData();
    if (overlay == nullptr)
        return;
    // This loop must run before m_chunkCount is set anew, as the old count tells which maps were
    // filled. With 4 chunks it reports 5, 10, 15 and 20 percent.
    for (int i = 1; i <= m_chunkCount; ++i) {
        overlay[i - 1].clear();
        Report(callback, context, 0, static_cast<int>(i * 20.0 / m_chunkCount));
    }
    const int count = static_cast<int>(positions->size());
    // Both counters must be set before the first read, which derives its percentage and its
    // finished flag from them.
    m_beatsToLoad = count;
    m_beatsLoaded = 0;
    m_chunkCount = holter_engine::TemplateChunkCount(count, holter_engine::TemplateLoadProcessors());
    // Every list is cleared, not just those about to be used, so a load with fewer chunks leaves
    // no stale positions behind.
    for (std::vector<int>& chunk : m_chunks)
        chunk.clear();
    // Rounding up makes sure all beats find a place. 10 beats in 4 chunks give 3, 3, 3 and 1; 5
    // beats give 2, 2 and 1, and the fourth chunk is skipped below.
    const int perChunk = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(m_chunkCount)));
    for (int c = 0; c < m_chunkCount; ++c) {
        const int first = c * perChunk;
        if (first >= count)
            continue;
        const int last = std::min((c + 1) * perChunk, count);
        m_chunks[c].assign(positions->begin() + first, positions->begin() + last);
        ReadMultiWaveData(overlay[c], *lead, m_chunks[c], *length, context, callback, 0.3f);
    }
}

void CHolterDataGetSingleton::ClearTemplateWaveData(void* context, HolterProgressFn callback)
{
    CAutoLock hold(m_waveLock);
    HolterOverlayMap* overlay = GetTemplateOverlayWaveData();
    int n = 0;
    const double total = m_beatsToLoad;
    for (int c = 0; c < m_chunkCount && overlay != nullptr; ++c) {
        // One report per beat, as when the entries went one by one; the maps are emptied whole.
        for (size_t k = 0; k < m_chunks[c].size(); ++k) {
            ++n;
            Report(callback, context, 0, total > 0 ? static_cast<int>(n * 100.0 / total) : 100);
        }
        auto end = overlay[c].begin();
        // As many entries are erased as the chunk lists beats, limited by the map's own size so
        // that the iterator cannot run past the end.
        std::advance(end, std::min(overlay[c].size(), m_chunks[c].size()));
        overlay[c].erase(overlay[c].begin(), end);
        m_chunks[c].clear();
    }
    Report(callback, context, 1, 100);
}

// Thread entry that loads one chunk. The job and what it points to must outlive the call.
// ReadMultiWaveData takes the wave lock, so several of these jobs read in turn rather than in
// parallel.
unsigned CHolterDataGetSingleton::ThreadSubLoadTemplateWaveData(void* job)
{
    const auto* chunkJob = static_cast<const SHolterTemplateChunkJob*>(job);
    CHolterDataGetSingleton* self = GetInstance();
    if (chunkJob == nullptr || self == nullptr || chunkJob->Positions == nullptr || chunkJob->Chunk == nullptr)
        return 0;
    const int chunk = *chunkJob->Chunk;
    HolterOverlayMap* overlay = self->GetTemplateOverlayWaveData();
    // The chunk number indexes the overlay maps directly, so it is checked against the full number
    // of chunks first.
    if (overlay == nullptr || chunk < 0 || chunk >= kHolterTemplateChunks)
        return 0;
    self->ReadMultiWaveData(overlay[chunk], chunkJob->Lead, *chunkJob->Positions, chunkJob->Length,
                            chunkJob->Context, chunkJob->Callback, 0.3f);
    return 0;
}

bool CHolterDataGetSingleton::GetSubTemplateChangeRFlag()
{
    CAutoLock hold(m_waveLock);
    return m_subTemplateChange;
}

// Switching on starts a fresh record of moved beats. Switching off applies that record to the
// overlay: moved-in beats are read and added, moved-out beats are erased, and the load count
// follows.
void CHolterDataGetSingleton::SetSubTemplateChangeRFlag(bool on)
{
    CAutoLock hold(m_waveLock);
    if (on) {
        m_movedIn.clear();
        m_movedOut.clear();
        m_subTemplateChange = true;
        return;
    }
    m_subTemplateChange = false;
    HolterOverlayMap* overlay = GetTemplateOverlayWaveData();
    // The map after the last chunk, when one exists beyond a full set of chunks.
    const int lastMap = std::min(m_chunkCount, kHolterTemplateChunks - 1);
    if (!m_movedIn.empty()) {
        // A lead or length of -1 means there is nothing to read with, so no windows are fetched.
        if (m_refreshLead != -1 && m_refreshLength != -1 && overlay != nullptr) {
            ReadMultiWaveData(m_refreshMap, static_cast<EWaveType>(m_refreshLead), m_movedIn, m_refreshLength,
                              nullptr, nullptr, 0.3f);
            // New windows go into the map after the last chunk. With a full set of chunks there is
            // no such map, and they remain in m_refreshMap alone.
            if (m_chunkCount < kHolterTemplateChunks)
                for (const auto& entry : m_refreshMap)
                    overlay[m_chunkCount].insert(entry);
        }
        m_beatsToLoad += static_cast<int>(m_movedIn.size());
    }
    if (!m_movedOut.empty()) {
        for (int r : m_movedOut) {
            for (int c = 0; c <= lastMap && overlay != nullptr; ++c) {
                if (overlay[c].erase(r) == 0)
                    continue;
                // The position list must shrink along with the map, because ClearTemplateWaveData
                // takes its erase count from the list.
                auto it = std::find(m_chunks[c].begin(), m_chunks[c].end(), r);
                if (it != m_chunks[c].end())
                    m_chunks[c].erase(it);
                break;
            }
        }
        m_beatsToLoad -= static_cast<int>(m_movedOut.size());
    }
}

// ---- The temporary beat file ----

void CHolterDataGetSingleton::SaveQRSToTempFile()
{
    const std::string name = TempBeatFileName(DataFilePath());
    if (name.empty() || m_pQrsRst == nullptr || m_pQrsRst->IsEmpty())
        return;
    const int count = m_pQrsRst->GetSize();
    // Sized for every beat and cut down later, since beats that cannot be fetched are skipped and
    // the records must lie without gaps.
    std::vector<unsigned char> bytes(kCountBytes + static_cast<size_t>(count) * kBeatRecordBytes);
    int32_t written = 0;
    for (int i = 0; i < count; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQrsRst->GetAt(i, nullptr, &beat))
            continue;
        HolterStoreRecord(*beat, bytes.data() + kCountBytes + static_cast<size_t>(written) * kBeatRecordBytes);
        ++written;
    }
    bytes.resize(kCountBytes + static_cast<size_t>(written) * kBeatRecordBytes);
    const uint32_t n = static_cast<uint32_t>(written);
    // The count is split by hand so that the file does not depend on the machine's byte order: 300
    // is stored as 44, 1, 0, 0.
    const unsigned char count4[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                     static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    std::memcpy(bytes.data(), count4, sizeof count4);

    // Written beside the file and renamed over it: a reader never sees a half-written file, and
    // no bytes of an older, longer file remain.
    const std::string staging = name + ".part";
    {
        // The inner block closes the stream before the rename; some platforms refuse to rename a
        // file that is still open.
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered data may fail only when it is written out, so the flush comes before the state
        // is tested.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(staging, ignored);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(staging, name, error);
    // After a failed rename the staging file is removed, and an earlier beat file stays as it was.
    if (error)
        std::filesystem::remove(staging, error);
}

// Restores the beats from the temporary file. Everything is read and checked before m_pQrsRst is
// cleared, so each early return leaves the current beats untouched.
void CHolterDataGetSingleton::ReadQRSFromTempFile(const std::string& path)
{
    // Only the open case's own temporary beat file is read (and deleted afterwards).
    const std::string own = TempBeatFileName(DataFilePath());
    std::error_code error;
    if (own.empty() || m_pQrsRst == nullptr || !std::filesystem::is_regular_file(path, error) || !SamePath(path, own))
        return;
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return;
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // This also catches a failed tellg, which returns -1.
        if (size < static_cast<std::streamoff>(kCountBytes))
            return;
        in.seekg(0, std::ios::beg);
        unsigned char count4[4];
        if (!in.read(reinterpret_cast<char*>(count4), sizeof count4))
            return;
        // Going through a signed 32-bit value turns a count with its top bit set into a negative
        // number, which the next test rejects.
        const int64_t n = static_cast<int32_t>(static_cast<uint32_t>(count4[0]) | static_cast<uint32_t>(count4[1]) << 8 |
                                               static_cast<uint32_t>(count4[2]) << 16 |
                                               static_cast<uint32_t>(count4[3]) << 24);
        // The count must fit the file: a short or lying file changes nothing.
        if (n < 0 || static_cast<int64_t>(kCountBytes) + n * static_cast<int64_t>(kBeatRecordBytes) > size)
            return;
        bytes.resize(static_cast<size_t>(n) * kBeatRecordBytes);
        // A count of 0 is valid: nothing is read, and the beat list ends up empty.
        if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return;
    }
    m_pQrsRst->Clear();
    for (size_t offset = 0; offset + kBeatRecordBytes <= bytes.size(); offset += kBeatRecordBytes) {
        tagDecResult beat;
        // Records that do not load are skipped; the others are keyed by their own R position.
        if (HolterLoadRecord(bytes.data() + offset, kBeatRecordBytes, beat))
            m_pQrsRst->AddKey(beat.R, beat);
    }
    // Told only after the map is filled; the nonzero second argument flags all analyses, not just
    // two.
    if (CHolterUpdate* hub = CHolterUpdate::GetInstance())
        hub->OnTemplateChanged(ANALYSIS_NONE, 1);
    std::filesystem::remove(path, error);
}

// Swaps the extension for QRS or appends it: "a/rec.dat" gives "a/rec.QRS" and "a.b/rec" gives
// "a.b/rec.QRS". An empty path gives an empty name, which the callers take as no file.
std::string CHolterDataGetSingleton::TempBeatFileName(const std::string& dataPath)
{
    if (dataPath.empty())
        return {};
    // Only a dot of the file name itself counts: a dot of a folder name would name a file in
    // another folder, and a bare "QRS" one in whatever folder is current.
    const size_t name = dataPath.find_last_of("/\\");
    const size_t dot = dataPath.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name))
        return dataPath + ".QRS";
    return dataPath.substr(0, dot + 1) + "QRS";
}

void CHolterDataGetSingleton::DeleteTempFile(const std::string& dataPath)
{
    const std::string name = TempBeatFileName(dataPath);
    std::error_code error;
    if (!name.empty() && std::filesystem::is_regular_file(name, error))
        std::filesystem::remove(name, error);
}

void CHolterDataGetSingleton::DeleteTempFile() { DeleteTempFile(DataFilePath()); }
