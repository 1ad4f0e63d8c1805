// Wave and lead data of the older data controller on recorded data, with the real algorithm
// library of the program folder: the VCG leads of PTB s0010_re written as a twelve-lead case
// against the Frank leads recorded with it, and the template waves of MIT-BIH 208's ventricular
// beats loaded by the pool jobs against one serial read (run under ThreadSanitizer too).
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <EcgRecord.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <LongTermRecording.h>
#include <TwelveLeadRecord.h>
#include <Wfdb.h>
#include <XyzBeats.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class WavesRealLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR); }
};
const auto* const g_wavesRealEnvironment = ::testing::AddGlobalTestEnvironment(new WavesRealLibraryEnvironment);

struct WavesRealFolder {
    WavesRealFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-waves-real-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~WavesRealFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

void OpenCase(const fs::path& file, int channels, int rate, int adGain)
{
    SDiagnosisInfo info;
    info.Record.DataFilePath = file.string();
    info.Record.LeadType = static_cast<int16_t>(channels);
    info.Record.SampleRate = rate;
    info.Record.ADGain = adGain;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.LeadType = static_cast<int16_t>(channels);
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.GainFactor = 1.0f;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    controller->SetSizePerMM(velmora_def::CSizeF{5.0, 5.0});
}

// The signal less its centred one-second moving mean (the baseline).
std::vector<double> WithoutBaseline(const std::vector<double>& signal, int rate)
{
    const size_t n = signal.size();
    const size_t half = static_cast<size_t>(rate / 2);
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + signal[i];
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t from = i > half ? i - half : 0;
        const size_t to = std::min(n, i + half + 1);
        out[i] = signal[i] - (prefix[to] - prefix[from]) / static_cast<double>(to - from);
    }
    return out;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace

// The twelve leads of s0010_re as the case's recording (I, II, III, aVR, aVL, aVF, V1..V6 on
// channels 0..11): X and Y of the VCG read follow the Frank vx and vy recorded with them.
TEST(ClassicWavesRealData, VcgLeadsFollowTheRecordedFrankLeads)
{
    std::string error;
    const std::unique_ptr<ECGRECORD> record = wfdb::LoadTwelveLeadRecord("s0010_re", &error);
    ASSERT_NE(record, nullptr) << error;
    saecgtest::XyzRecording frank;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", 1, &frank, &error)) << error;
    const int rate = record->sampleRate;
    ASSERT_EQ(rate, frank.rate);
    const int64_t frames = record->frameCount;
    ASSERT_GE(frames, 30LL * rate);

    WavesRealFolder folder;
    const fs::path file = folder.path / "S0010.DAT";
    {
        std::vector<int16_t> samples(static_cast<size_t>(frames) * 12);
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < 12; ++c)
                samples[static_cast<size_t>(f * 12 + c)] = record->samples[f][c];
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    OpenCase(file, 12, rate, 1000);
    const int seconds = static_cast<int>(frames / rate);
    std::vector<int> x, y, z;
    CFileCtrlEx::GetInstance()->GetVCGXYZLeadData(x, y, z, 0, seconds);
    const size_t n = static_cast<size_t>(seconds) * static_cast<size_t>(rate);
    ASSERT_EQ(x.size(), 4 * n);

    std::vector<double> vcgX(n), vcgY(n), vx(n), vy(n);
    for (size_t i = 0; i < n; ++i) {
        vcgX[i] = x[4 * i];
        vcgY[i] = y[4 * i];
        vx[i] = frank.samples[i];
        vy[i] = frank.samples[static_cast<size_t>(frank.stride) + i];
    }
    const double cx = Correlation(WithoutBaseline(vcgX, rate), WithoutBaseline(vx, rate));
    const double cy = Correlation(WithoutBaseline(vcgY, rate), WithoutBaseline(vy, rate));
    RecordProperty("CorrelationX", std::to_string(cx));
    RecordProperty("CorrelationY", std::to_string(cy));
    EXPECT_GT(cx, 0.9);
    EXPECT_GT(cy, 0.9);
    std::printf("s0010_re: X %.4f, Y %.4f over %zu frames\n", cx, cy, n);
}

// The ventricular beats of 208 (from its reference annotations) as the case's V template: the
// waves the pool jobs load, one map per job, equal one serial read of the same positions.
TEST(ClassicWavesRealData, ParallelTemplateLoadEqualsASerialLoad)
{
    WavesRealFolder folder;
    holtertest::LongTermRecording recording;
    ASSERT_TRUE(holtertest::MakeLongTermRecording("208", folder.path / "208.DAT", &recording));
    std::vector<wfdb::Annotation> annotations;
    std::string error;
    ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "208.atr", &annotations, &error))
        << error;
    OpenCase(recording.path, recording.channels, recording.rate, recording.adGain);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        int previous = 0;
        for (const wfdb::Annotation& a : annotations) {
            if (!wfdb::IsBeatCode(a.code))
                continue;
            const int r = static_cast<int>(a.sample);
            const int type = wfdb::IsVentricularCode(a.code) ? classic::TEMPLATE_V : classic::TEMPLATE_N;
            beats[r] = classic::tagDecResult{r, r - previous, type, 0, 0, 0};
            previous = r;
        }
    }
    controller->ClassTemplateRst();
    std::vector<int> ventricular;
    ASSERT_TRUE(controller->GetTemplateRPos(ventricular, classic::TEMPLATE_V));
    ASSERT_GT(ventricular.size(), 900u);

    CThreadManager* pool = CThreadManager::GetInstance();
    ASSERT_GT(pool->RunThreadPool(0), 1);
    controller->BeginLoadTemplateWaveData(WAVE_I, ventricular, recording.rate, platform::WindowPoster{});
    // The pool ends after every job queued to it.
    pool->QuitThreadPool();
    const int jobs = controller->GetTemplateWaveJobCount();
    EXPECT_GT(jobs, 1);
    std::map<int, std::vector<int16_t>> parallel;
    std::map<int, std::vector<int16_t>>* maps = controller->GetTemplateOverlayWaveData();
    size_t loaded = 0;
    for (int j = 0; j <= jobs; ++j) {
        loaded += maps[j].size();
        parallel.insert(maps[j].begin(), maps[j].end());
    }
    EXPECT_EQ(loaded, ventricular.size()) << "each beat in one job's map";
    std::map<int, std::vector<int16_t>> serial;
    controller->ReadMultiWaveData(serial, WAVE_I, ventricular, recording.rate, false, 0.3f);
    ASSERT_EQ(serial.size(), ventricular.size());
    EXPECT_TRUE(parallel == serial);
    std::printf("208: %zu ventricular beats in %d jobs\n", ventricular.size(), jobs);
}
