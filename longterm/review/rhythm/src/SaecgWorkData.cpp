/*
 * Keeps the working state of a signal-averaged ECG analysis: the case's setup, the loaded window
 * of X, Y and Z leads with its beats, one accept flag per beat, and the last result. Requests come
 * from callers' threads and are merged into one thread-pool job, which copies what it needs under
 * m_lock, reads and analyses without the lock, then stores the outcome and posts a message to the
 * attached page. Windows and results are replaced whole as shared pointers to const data, so a
 * view can keep using the one it fetched while a job runs. A page attaches first and detaches
 * last, and detaching waits for the job and empties the data.
 */
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterBase/ThreadManager.h>
#include <HolterCases/CaseFiles.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterVLPAnalyse.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterResults.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Length of the stretch read from an ordinary recording; recorder type 2 ignores it and uses the
// two constants below.
constexpr int kWindowSeconds = 300;
constexpr int kLatePotentialRate = 1000;  // the dedicated late-potential recording
constexpr int kLatePotentialKeptSeconds = 600;

// The beat map the window's beats come from: the late-potential map for recorder type 2.
CHolterMapData<tagDecResult>* BeatMap(int recorderType)
{
    // Callers must pass the recorder type of the window they hold, because that window's keyOffset
    // fits the keys of one map and not of the other.
    CHolterDataManager* data = CHolterDataManager::GetInstance();
    return recorderType == 2 ? data->GetBrevanQRSVlp() : data->GetQrsRst();
}

}  // namespace

CSaecgWorkData* CSaecgWorkData::Instance()
{
    // Built on the first call, and the constructor reads the case then; a case opened later
    // reaches the block through another ReadCase.
    static CSaecgWorkData block;
    return &block;
}

CSaecgWorkData::CSaecgWorkData()
    : m_window(std::make_shared<const SSaecgWindow>()), m_result(std::make_shared<const SSaecgResult>())
{
    ReadCase();
}

CSaecgWorkData::~CSaecgWorkData()
{
    // With the page and the pending job cleared first, the running job posts nothing and finds no
    // further work, so the wait ends after that one job.
    std::unique_lock lock(m_lock);
    m_page = {};
    m_pending = EJob::None;
    m_idle.wait(lock, [this] { return !m_running; });
}

void CSaecgWorkData::ReadCase()
{
    // The patient data is gathered before taking the lock, which keeps other callers from waiting
    // on it.
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patient->GetDiagnosisInfo(info);
    SSaecgSetup setup;
    patient->GetWaveInfo(setup.wave);
    setup.recorderType = info.Record.DeviceType;
    setup.recordingRate = setup.wave.SampleRate;
    setup.adGain = info.Record.ADGain;
    setup.lateSwitch = LatePotentialsOn(info.Record.VlpSwitch);
    // The analysis has its own sample rate, which may differ from the recording's: positions and
    // filter codes use sampleRate, while the runner is told recordingRate.
    const SVlpSetup vlp = CHolterVLPAnalyse::Setup(setup.recorderType, setup.recordingRate);
    setup.sampleRate = vlp.sampleRate;
    setup.beatWindow = vlp.window;
    setup.filterCode = vlp.filterCode;

    std::unique_lock lock(m_lock);
    // Waits through queued jobs too, since m_running stays set until nothing is pending. A call
    // from the job's own thread would wait for itself.
    m_idle.wait(lock, [this] { return !m_running; });
    m_setup = setup;
    // Puts the filter back to the case's default, dropping a code set earlier with SetFilterCode.
    m_filterCode = setup.filterCode;
}

SSaecgSetup CSaecgWorkData::Setup() const
{
    std::lock_guard lock(m_lock);
    return m_setup;
}

void CSaecgWorkData::AttachPage(platform::WindowPoster page)
{
    // The poster is later called with this lock held, so it has to post and return without calling
    // back into this object.
    std::lock_guard lock(m_lock);
    m_page = std::move(page);
}

void CSaecgWorkData::DetachPage()
{
    {
        // The inner block ends before Reset because Reset takes the lock itself. Waiting comes
        // first, as a job still running would store its window after the reset.
        std::unique_lock lock(m_lock);
        m_page = {};
        m_pending = EJob::None;
        m_idle.wait(lock, [this] { return !m_running; });
    }
    Reset();
}

void CSaecgWorkData::WaitIdle()
{
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return !m_running; });
}

void CSaecgWorkData::SetSizePerMM(double x, double y)
{
    std::lock_guard lock(m_lock);
    m_sizePerMMX = x;
    m_sizePerMMY = y;
}

double CSaecgWorkData::SizePerMMX() const
{
    std::lock_guard lock(m_lock);
    return m_sizePerMMX;
}

double CSaecgWorkData::SizePerMMY() const
{
    std::lock_guard lock(m_lock);
    return m_sizePerMMY;
}

void CSaecgWorkData::SetStartMinute(int minute)
{
    bool load = false;
    {
        std::lock_guard lock(m_lock);
        // Minute 5 at 1000 samples per second gives 300000, and a negative minute counts as 0. The
        // product is 64 bits wide because minute 35792 would already give 2147520000, above
        // INT32_MAX; such a start is capped there.
        const int64_t start = static_cast<int64_t>(std::max(minute, 0)) * m_setup.sampleRate * 60;
        m_windowStart = static_cast<int>(std::min<int64_t>(start, INT32_MAX));
        load = m_setup.lateSwitch;
    }
    // Requested after the lock is released, because Request takes it again.
    if (load)
        Request(EJob::Load);
}

void CSaecgWorkData::RequestLoad()
{
    if (Setup().lateSwitch)
        Request(EJob::Load);
}

void CSaecgWorkData::RequestDetect()
{
    // Analyses the window already loaded with the current flags and filter, without reading the
    // recording again.
    Request(EJob::Detect);
}

int CSaecgWorkData::FilterCode() const
{
    std::lock_guard lock(m_lock);
    return m_filterCode;
}

void CSaecgWorkData::SetFilterCode(int code)
{
    // Just stores the code. A running job keeps the copy it took, so a RequestDetect has to follow
    // for the new filter to show.
    std::lock_guard lock(m_lock);
    m_filterCode = code;
}

int CSaecgWorkData::FilterCodeOfCutoff(int cutoffIndex) const
{
    std::lock_guard lock(m_lock);
    return CHolterVLPAnalyse::FilterCode(m_setup.sampleRate, cutoffIndex);
}

int CSaecgWorkData::WindowStart() const
{
    // The start last asked for; until its load finishes, Window() still holds the earlier stretch.
    std::lock_guard lock(m_lock);
    return m_windowStart;
}

std::vector<int> CSaecgWorkData::AcceptFlags() const
{
    // A copy, parallel to the r positions of Window(). The two getters lock separately, so a load
    // may finish between the calls and the lengths can then differ.
    std::lock_guard lock(m_lock);
    return m_accept;
}

std::shared_ptr<const SSaecgWindow> CSaecgWorkData::Window() const
{
    std::lock_guard lock(m_lock);
    return m_window;
}

std::shared_ptr<const SSaecgResult> CSaecgWorkData::Result() const
{
    std::lock_guard lock(m_lock);
    return m_result;
}

int CSaecgWorkData::FinishedJobs() const
{
    // Counts analysis rounds, including those with empty results; requests merged into one round
    // count once.
    std::lock_guard lock(m_lock);
    return m_finished;
}

void CSaecgWorkData::Reset()
{
    // Puts empty objects in place rather than null, since the readers here dereference m_window
    // and m_result without a test.
    std::lock_guard lock(m_lock);
    m_window = std::make_shared<const SSaecgWindow>();
    m_result = std::make_shared<const SSaecgResult>();
    m_accept.clear();
}

// ---- jobs ----

void CSaecgWorkData::Request(EJob job)
{
    {
        // At most one job exists: m_running is set here before posting and cleared when RunPending
        // finds nothing to do.
        std::lock_guard lock(m_lock);
        // Requests made while a job runs collapse into one, the higher EJob enumerator winning, so
        // the order of the enumerators matters.
        m_pending = std::max(m_pending, job);
        if (m_running)
            return;  // the running job takes it next
        m_running = true;
    }
    // A nonzero return means no job was started. The flag must then be cleared and the waiters
    // woken, or they would wait for a job that never runs; the request is dropped.
    if (CThreadManager::GetInstance()->PostThreadPool(&CSaecgWorkData::RunJobs, this) != 0) {
        std::lock_guard lock(m_lock);
        m_running = false;
        m_pending = EJob::None;
        m_idle.notify_all();
    }
}

long CSaecgWorkData::RunJobs(void* work)
{
    static_cast<CSaecgWorkData*>(work)->RunPending();
    return 0;
}

void CSaecgWorkData::RunPending()
{
    // Each round takes one pending request, so a request made during the work is served by the
    // same thread.
    for (;;) {
        EJob job = EJob::None;
        SSaecgSetup setup;
        int start = 0, filter = 0;
        std::vector<int> accept;
        std::shared_ptr<const SSaecgWindow> window;
        {
            std::lock_guard lock(m_lock);
            job = m_pending;
            m_pending = EJob::None;
            // Testing for work and clearing m_running happen under one lock: a concurrent Request
            // either leaves its job for this loop or sees the flag cleared and posts a new one.
            // None is lost between the two.
            if (job == EJob::None) {
                m_running = false;
                m_idle.notify_all();
                return;
            }
            // From here to the end of the round the job uses these copies, so setters called
            // meanwhile affect the next round.
            setup = m_setup;
            start = m_windowStart;
            filter = m_filterCode;
            accept = m_accept;
            window = m_window;
        }
        std::shared_ptr<SSaecgWindow> loaded;
        std::vector<int> loadedFlags;
        // A load is followed by detection in the same round. When LoadWindow returns null, the
        // earlier window and flags are analysed again.
        if (job == EJob::Load) {
            loaded = LoadWindow(setup, start, loadedFlags);
            if (loaded != nullptr) {
                window = loaded;
                accept = loadedFlags;
            }
        }
        // Runs without the lock; m_runner and m_packed need none because just one job runs at a
        // time.
        std::shared_ptr<const SSaecgResult> result = Detect(setup, window, accept, filter);

        std::lock_guard lock(m_lock);
        // Flags are written back after a load but not after a plain detection, so a beat changed
        // during detection keeps its new flag.
        if (loaded != nullptr) {
            m_window = loaded;
            m_accept = std::move(loadedFlags);
        }
        m_result = std::move(result);
        ++m_finished;
        // Posted after the results are stored and still under the lock, so DetachPage cannot
        // remove the page halfway through.
        if (m_page)
            m_page(WM_HOLTER_SAECG_DONE, 0, 0, nullptr);
    }
}

std::shared_ptr<SSaecgWindow> CSaecgWorkData::LoadWindow(const SSaecgSetup& setup, int start,
                                                         std::vector<int>& flags) const
{
    if (!setup.lateSwitch || setup.recorderType < 0 || setup.recorderType > 2)
        return nullptr;  // nothing is read: the window loaded before stays
    // From here on a failure returns an empty window, which replaces the earlier one, unlike the
    // null above.
    auto window = std::make_shared<SSaecgWindow>();
    flags.clear();
    const std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    std::error_code error;
    // The recording class creates a missing file; a missing recording gives an empty window.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return window;
    // The reader below gets this object's address, so it is declared first and destroyed last.
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen())
        return window;
    CHolterMapData<tagDecResult>* beats = BeatMap(setup.recorderType);
    // A reader of the job's own: the process's reader belongs to the user-interface thread.
    CHolterEcgRecordReader reader;
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(beats);
    reader.SetWaveInfo(setup.wave);
    if (setup.recorderType == 2) {
        std::vector<int> normal;
        reader.GetBrevanSAECGXYZLeadData(window->x, window->y, window->z, window->r, normal, kLatePotentialRate);
        // The reader keeps the last 600 s and lists no beat positions: the beats are those of the
        // late-potential map inside the kept part, with their normal flags.
        const int64_t frames = static_cast<int64_t>(file.GetLength() / 6);
        const int64_t kept = int64_t{kLatePotentialRate} * kLatePotentialKeptSeconds;
        window->keyOffset = static_cast<int>(frames > kept ? frames - kept : 0);
        // The reader was handed this vector too; it is emptied so that it holds just the positions
        // pushed below, in step with flags.
        window->r.clear();
        const int n = static_cast<int>(window->x.size());
        for (int i = 0; i < beats->GetSize(); ++i) {
            int key = 0;
            if (!beats->GetAt(i, &key, nullptr))
                continue;
            const int r = key - window->keyOffset;
            if (r >= 0 && r < n) {
                window->r.push_back(r);
                // The normal flags are indexed by the beat's place in the whole map, not in the
                // kept part; a beat past their end counts as not accepted.
                flags.push_back(static_cast<size_t>(i) < normal.size() ? normal[static_cast<size_t>(i)] : 0);
            }
        }
    } else {
        window->start = start;
        window->keyOffset = start;
        reader.GetSAECGXYZLeadData(window->x, window->y, window->z, window->r, flags, start, kWindowSeconds);
        // ChangeFlag needs one flag per beat: missing flags become 0 and surplus ones are cut.
        flags.resize(window->r.size(), 0);
    }
    return window;
}

std::shared_ptr<const SSaecgResult> CSaecgWorkData::Detect(const SSaecgSetup& setup,
                                                           const std::shared_ptr<const SSaecgWindow>& window,
                                                           const std::vector<int>& accept, int filter)
{
    auto result = std::make_shared<SSaecgResult>();
    // Set before any early return, so an empty result still tells which filter it was asked for.
    result->filterCode = filter;
    if (window == nullptr || window->r.empty())
        return result;  // a window without beats: empty results, still reported
    // Kept between jobs, because it holds the packed leads that a plain detection uses again.
    if (m_runner == nullptr)
        m_runner = std::make_unique<CHolterVLPAnalyse>();
    SDiagnosisInfo info;
    info.Record.DeviceType = setup.recorderType;
    m_runner->SetDiagnosisInof(info);
    m_runner->SetSampleRate(setup.recordingRate);
    m_runner->SetADGain(setup.adGain);
    m_runner->InitParam();
    m_runner->SetFilterType(filter);
    m_runner->SetRPositions(window->r, accept);
    // The leads are packed again only for a window the runner has not packed yet.
    const bool repack = window != m_packed;
    // Comparing pointers is enough: m_packed shares ownership of its window, so a new window
    // cannot appear at the same address.
    if (repack)
        m_runner->SetLeads(window->x, window->y, window->z);
    m_runner->SetGetBeatFlag(repack);
    m_runner->ReadData();
    // On failure the caller gets a result with just the filter code, and a window new to the
    // runner is not marked as packed, so the next job packs it again.
    if (m_runner->Analyse() != 0)
        return result;
    m_packed = window;

    result->avgX = m_runner->GetAveragedX();
    result->avgY = m_runner->GetAveragedY();
    result->avgZ = m_runner->GetAveragedZ();
    result->lowest = m_runner->GetLowestValue();
    result->magnitude = m_runner->GetVectorMagnitude();
    result->qrsMs = m_runner->GetQRSDuration();
    result->fqrsMs = m_runner->GetFilteredQRSDuration();
    result->las40Ms = m_runner->GetLAS40();
    result->rms40 = CHolterVLPAnalyse::MicrovoltsOfAd(m_runner->GetRMS40(), setup.adGain);
    result->noise = m_runner->GetNoise();
    result->fOnsetMs = m_runner->GetFilteredOnset();
    result->fOffsetMs = m_runner->GetFilteredOffset();
    result->filtered = m_runner->GetFilteredPoints();
    result->standard = m_runner->GetStandardPoints();
    result->stepMs = m_runner->GetSpectrumStepMs();
    result->segments = m_runner->GetSpectrumSegments();
    for (int lead = 0; lead < 3; ++lead) {
        // Copied out because the runner's table belongs to the runner, which the next job uses
        // again.
        const CHolterVLPAnalyse::SpectrumTable& table = m_runner->GetSpectrum(lead);
        result->spectra[static_cast<size_t>(lead)].assign(table.begin(), table.end());
    }
    return result;
}

// ---- beats ----

bool CSaecgWorkData::ChangeFlag(int samplePos, int flag)
{
    {
        std::lock_guard lock(m_lock);
        const std::vector<int>& r = m_window->r;
        // False means nothing changed and no detection was requested: no beats, flags out of step
        // with the beats, or the beat already has this flag.
        if (r.empty() || m_accept.size() != r.size())
            return false;
        // The window's beat nearest to the position (a tie goes to the later beat).
        const int s = samplePos - m_window->start;
        // With beats at 100 and 500, position 299 picks 100 (199 against 201) and 300 picks 500. A
        // position past the last beat picks the last one.
        auto next = std::lower_bound(r.begin(), r.end(), s);
        if (next == r.end() || (next != r.begin() && s - *(next - 1) < *next - s))
            --next;
        int& accepted = m_accept[static_cast<size_t>(next - r.begin())];
        if ((flag == 0 && accepted == 0) || (flag == 1 && accepted == 1))
            return false;
        accepted = flag;
    }
    RequestDetect();
    return true;
}

bool CSaecgWorkData::ExcludeBeat(int samplePos)
{
    return ChangeFlag(samplePos, 0);
}

bool CSaecgWorkData::IncludeBeat(int samplePos)
{
    return ChangeFlag(samplePos, 1);
}

// ---- what the views show ----

void CSaecgWorkData::GetSpectrum(double* out, int lead) const
{
    // The lead counts from 1, and out must have room for rows times bins values; a bad argument
    // leaves it untouched.
    if (out == nullptr || lead < 1 || lead > 3)
        return;
    std::shared_ptr<const SSaecgResult> result;
    int gain = 0;
    {
        std::lock_guard lock(m_lock);
        result = m_result;
        gain = m_setup.adGain;
    }
    const std::vector<double>& map = result->spectra[static_cast<size_t>(lead - 1)];
    constexpr size_t kValues = size_t{kSaecgSpectrumRows} * kSaecgSpectrumBins;
    // Zeroed first, so a missing or short map, or a gain that is not positive, leaves zeros
    // instead of old values.
    std::fill(out, out + kValues, 0.0);
    if (gain <= 0)
        return;
    const size_t n = std::min(map.size(), kValues);
    for (size_t i = 0; i < n; ++i)
        out[i] = map[i] / static_cast<double>(gain);
}

namespace {

// Refers to the caller's window and flags, which must outlive it. Samples have to be asked for in
// rising order, since next never moves back; a whole drawing then costs one pass over the beats.
struct SBeatLookup {
    const SSaecgWindow& window;
    const std::vector<int>& accept;
    CHolterMapData<tagDecResult>* beats;
    size_t next = 0;  // the first R position not passed yet

    // The beat data of sample s when a beat's R lies there; walks the R positions forward.
    bool At(int s, SSAECGWave& record)
    {
        // Passes beats lying before the first sample asked for, as when drawing starts in
        // mid-window.
        while (next < window.r.size() && window.r[next] < s)
            ++next;
        if (next >= window.r.size() || window.r[next] != s)
            return false;
        // The record is written just when a beat is found; BuildLeadColumns relies on this to
        // carry a mark to the end of its column.
        record.BeatMark = 1;
        record.Accepted = next < accept.size() ? accept[next] : 0;
        tagDecResult* beat = nullptr;
        // The map is keyed by recording position, so the window index is shifted by keyOffset. A
        // beat not found there keeps its mark but gets no template or RR.
        if (beats != nullptr && beats->FindKey(s + window.keyOffset, &beat) && beat != nullptr) {
            record.Template = beat->TemplateType;
            record.RR = beat->RR;
        }
        ++next;
        return true;
    }
};

}  // namespace

void CSaecgWorkData::BuildLeadColumns(std::vector<SSAECGWave>& x, std::vector<SSAECGWave>& y,
                                      std::vector<SSAECGWave>& z, int* meanX, int* meanY, int* meanZ,
                                      int samplesPerColumn, unsigned columns, unsigned start) const
{
    std::shared_ptr<const SSaecgWindow> window;
    std::vector<int> accept;
    int gain = 0;
    double sizePerMMY = 0;
    {
        std::lock_guard lock(m_lock);
        window = m_window;
        accept = m_accept;
        gain = m_setup.adGain;
        sizePerMMY = m_sizePerMMY;
    }
    const size_t n = window->x.size();
    // A start beyond the data leaves the output vectors and means as they were.
    if (start >= n)
        return;
    std::vector<SSAECGWave>* out[3] = {&x, &y, &z};
    int* means[3] = {meanX, meanY, meanZ};
    const std::vector<int>* leads[3] = {&window->x, &window->y, &window->z};
    for (int lead = 0; lead < 3; ++lead) {
        out[lead]->clear();
        out[lead]->reserve(columns);
        if (means[lead] != nullptr)
            *means[lead] = 0;
    }
    const int perColumn = std::max(samplesPerColumn, 1);
    // Setup() locks for itself, which is why this stands after the locked block.
    SBeatLookup lookup{*window, accept, BeatMap(Setup().recorderType)};
    int64_t sums[3] = {};
    int extremes[3] = {};
    SSAECGWave beat;
    int filled = 0;
    unsigned made = 0;
    const size_t length = std::min({n, window->y.size(), window->z.size()});
    for (size_t s = start; s < length && made < columns; ++s) {
        lookup.At(static_cast<int>(s), beat);
        for (int lead = 0; lead < 3; ++lead) {
            const int v = (*leads[lead])[s];
            // The sample with the largest magnitude stands for the column, sign kept: 3, -7, 5
            // gives -7.
            if (filled == 0 || std::abs(v) > std::abs(extremes[lead]))
                extremes[lead] = v;
        }
        // A column is made when it is full: ten samples at four per column make two columns and
        // the last two samples are left out.
        if (++filled < perColumn)
            continue;
        // The column carries the recording position of its last sample.
        beat.Position = static_cast<int32_t>(s) + window->start;
        for (int lead = 0; lead < 3; ++lead) {
            SSAECGWave column = beat;
            // A sample equal to the gain becomes ten times sizePerMMY: 200 at gain 200 and 4 per
            // millimetre gives 40.
            column.Value = gain > 0 ? static_cast<int>(static_cast<float>(extremes[lead]) * 10.0 * sizePerMMY / gain) : 0;
            out[lead]->push_back(column);
            sums[lead] += column.Value;
        }
        ++made;
        filled = 0;
        // Cleared so that a beat marks its own column and not the next.
        beat = SSAECGWave{};
    }
    // The baseline is the mean of the columns made (fewer than asked at the end of the data).
    for (int lead = 0; lead < 3; ++lead)
        if (means[lead] != nullptr && made > 0)
            *means[lead] = static_cast<int>(sums[lead] / static_cast<int64_t>(made));
}

int CSaecgWorkData::GetPrintWaves(SSAECGWave* x, SSAECGWave* y, SSAECGWave* z, int* max3, int* min3, int* count,
                                  unsigned start) const
{
    std::shared_ptr<const SSaecgWindow> window;
    std::vector<int> accept;
    {
        std::lock_guard lock(m_lock);
        window = m_window;
        accept = m_accept;
    }
    const size_t length = std::min({window->x.size(), window->y.size(), window->z.size()});
    // On entry count is the number of records each array can hold, on return the number filled.
    // With this return code nothing has been written.
    if (start >= length || count == nullptr)
        return kStartBeyondSamples;
    SSAECGWave* out[3] = {x, y, z};
    const std::vector<int>* leads[3] = {&window->x, &window->y, &window->z};
    for (int lead = 0; lead < 3; ++lead) {
        // Starting from a real sample rather than 0 keeps the maximum right for a lead that stays
        // negative.
        max3[lead] = (*leads[lead])[start];
        min3[lead] = (*leads[lead])[start];
    }
    SBeatLookup lookup{*window, accept, BeatMap(Setup().recorderType)};
    const int wanted = std::max(*count, 0);
    int filled = 0;
    for (size_t s = start; s < length && filled < wanted; ++s, ++filled) {
        SSAECGWave beat;
        lookup.At(static_cast<int>(s), beat);
        beat.Position = static_cast<int32_t>(s) + window->start;
        for (int lead = 0; lead < 3; ++lead) {
            SSAECGWave& record = out[lead][filled];
            record = beat;
            // The raw sample, not scaled by gain or millimetres as in BuildLeadColumns.
            record.Value = (*leads[lead])[s];
            max3[lead] = std::max(max3[lead], record.Value);
            min3[lead] = std::min(min3[lead], record.Value);
        }
    }
    *count = filled;
    return kPrintWavesFilled;
}
