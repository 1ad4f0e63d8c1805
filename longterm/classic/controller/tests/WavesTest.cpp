// Wave and lead data, template waves and overlays, and template editing of the older data
// controller, through its one instance with the engine tests' scripted VelmoraZip bound by name
// at construction, on small recordings written per test and set as the open case. Progress
// messages reach a real window through the kit's poster; change notices reach the engine hub's
// window. Each test starts from an emptied controller (ControllerTestReset.cpp).
#include <FileBytes.h>
#include <VelmoraDrawWave/ClassicRecords.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterRecording/ReaderMath.h>
#include <HolterResults.h>
#include <HolterReviewKit.h>
#include <platform/Threads.h>
#include <platform/ui/HostWindow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

class WavesLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
};
const auto* const g_wavesEnvironment = ::testing::AddGlobalTestEnvironment(new WavesLibraryEnvironment);

int FakeCalls(const char* entry)
{
    static const platform::Library fake("VelmoraZip", FAKE_ZIP_FULL_DIR);
    return fake.Function<int (*)(const char*)>("FakeZipCalls")(entry);
}

struct WavesFolder {
    WavesFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "classic-waves-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~WavesFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

std::vector<char> FileBytes(const fs::path& file)
{
    const std::string bytes = quentatest::FileBytes(file);
    return std::vector<char>(bytes.begin(), bytes.end());
}

using SampleOf = std::function<int16_t(int64_t frame, int channel)>;

void WriteFrames(const fs::path& file, int channels, int64_t frames, const SampleOf& sample)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f * channels + c)] = sample(f, c);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
}

// Writes the recording <folder>/<case>/<case>.DAT and opens it as the case and as the
// controller's recording: 5 px/mm, gain 1, AD gain 200.
fs::path OpenRecording(const fs::path& folder, int channels, int rate, int64_t frames, const SampleOf& sample)
{
    const fs::path caseFolder = folder / "CASE1";
    fs::create_directories(caseFolder);
    const fs::path file = caseFolder / "CASE1.DAT";
    WriteFrames(file, channels, frames, sample);
    SDiagnosisInfo info;
    info.Record.DataFilePath = file.string();
    info.Record.LeadType = static_cast<int16_t>(channels);
    info.Record.SampleRate = rate;
    info.Record.ADGain = 200;
    info.DayCount = 1;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.LeadType = static_cast<int16_t>(channels);
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.GainFactor = 1.0f;
    controller->SetWaveInfo(wave);
    controller->SetWavePath(file.string());
    controller->SetSizePerMM(velmora_def::CSizeF{5.0, 5.0});
    return file;
}

void WavesSetBeats(const std::vector<classic::tagDecResult>& beats)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& map = controller->GetMapDecResult();
    map.clear();
    for (const classic::tagDecResult& beat : beats)
        map[beat.R] = beat;
}

classic::BeatMap WavesBeats()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    return controller->GetMapDecResult();
}

classic::tagDecResult WavesBeat(int r, int rr, int type, int sub = 0)
{
    return classic::tagDecResult{r, rr, type, sub, 0, 0};
}

// A window of the kind the template-wave progress dialog is: it takes window messages on the
// GUI thread and keeps those of message 1192.
class ProgressWindow : public QWidget, public platform::ui::WindowMessageTarget {
public:
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        if (message != CFileCtrlEx::kTemplateWaveMessage)
            return false;
        messages.emplace_back(static_cast<intptr_t>(wParam), lParam);
        result = 0;
        return true;
    }
    std::vector<std::pair<intptr_t, intptr_t>> messages;
    intptr_t Sum() const
    {
        intptr_t sum = 0;
        for (const auto& [n, total] : messages)
            if (n > 0)
                sum += n;
        return sum;
    }
};

// Runs the GUI thread's events until `done` or 30 s have passed; whether it was done.
bool ProcessUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void RunPool()
{
    ASSERT_GT(CThreadManager::GetInstance()->RunThreadPool(0), 0);
}

// The loaded waves of maps 0 .. jobs.
std::map<int, std::vector<int16_t>> LoadedWaves()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::map<int, std::vector<int16_t>> all;
    std::map<int, std::vector<int16_t>>* maps = controller->GetTemplateOverlayWaveData();
    for (int j = 0; j <= controller->GetTemplateWaveJobCount(); ++j)
        for (const auto& [r, wave] : maps[j])
            all.emplace(r, wave);
    return all;
}

int16_t Ramp(int64_t f, int c) { return static_cast<int16_t>((f * 7 + c * 13) % 2000 - 1000); }

}  // namespace

// ---- screen windows, strips, print strips ----

// The controller's own decimation equals the recording reader's on the same file, with the
// reader's filter off and the same scale: 1000 frames into 250 columns close at 3, 8, 12, ...,
// 996 (249 points), each carrying the beat that lies in its column.
TEST(ClassicWaves, ScreenWindowEqualsTheReadersDecimation)
{
    WavesFolder folder;
    const fs::path file = OpenRecording(folder.path, 3, 256, 1000, Ramp);
    WavesSetBeats({WavesBeat(5, 0, 0), WavesBeat(500, 495, 1)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    int first = -1;
    std::vector<SWaveData> waves(12);
    controller->ReadMultiWaveData(first, waves, {WAVE_I, WAVE_III, static_cast<EWaveType>(12), WAVE_II}, 0.0, 1000, 250);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(waves[0].size(), 249u);
    EXPECT_EQ(waves[2].size(), 249u);
    EXPECT_TRUE(waves[1].empty()) << "the lead list ends at its first lead outside 0..11";

    // The reader over the same file and beats, 5 px/mm, no display filter.
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(127, 127);
    SFilterCfg filter;
    filter.LowPassFilter = 0;
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    CHolterEcgRecordReader reader;
    CHolterRecordingBase recording(file.string(), true);
    reader.SetFileInterface(&recording);
    SWaveInfo wave;
    wave.LeadType = 3;
    wave.SampleRate = 256;
    reader.SetWaveInfo(wave);
    CHolterMapData<tagDecResult> beats;
    for (int r : {5, 500}) {
        tagDecResult beat;
        beat.R = r;
        beats.AddKey(r, beat);
    }
    reader.SetQRSResultPtr(&beats);
    int readerFirst = -1;
    std::vector<SWaveData> expected(12);
    reader.ReadMultiWaveData(readerFirst, expected, {WAVE_I, WAVE_III}, 0.0, 1000, 250);
    ASSERT_EQ(expected[0].size(), 249u);
    int beatsShown = 0;
    for (size_t k = 0; k < 249; ++k) {
        for (int lead : {0, 2}) {
            const tagWaveData& a = waves[static_cast<size_t>(lead)][k];
            const tagWaveData& b = expected[static_cast<size_t>(lead)][k];
            EXPECT_EQ(a.Value, b.Value) << lead << " " << k;
            EXPECT_EQ(a.BeatFlag, b.BeatFlag) << k;
            EXPECT_EQ(a.BeatPos, b.BeatPos) << k;
        }
        beatsShown += waves[0][k].BeatFlag;
    }
    EXPECT_EQ(beatsShown, 2);
    EXPECT_EQ(waves[0][0].BeatFlag, 0) << "the first column closes at frame 3, the second holds frame 5";
    EXPECT_EQ(waves[0][1].BeatFlag, 1);
    EXPECT_EQ(waves[0][1].BeatPos, 5);

    // Half-way through the file: the first frame returned is the frame there.
    controller->ReadMultiWaveData(first, waves, {WAVE_I}, 0.5, 100, 10);
    EXPECT_EQ(first, 500);
}

// A centred strip whose start falls before frame 0 starts at frame 0; strips are replaced per
// call, one per R position.
TEST(ClassicWaves, BeatStripsStartAtFrameZero)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 2000, Ramp);
    WavesSetBeats({WavesBeat(10, 0, 0), WavesBeat(700, 690, 0)});
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<SWaveData> centred, fromZero;
    controller->ReadMultiWaveData(centred, WAVE_II, {10, 700}, 1000, 100, 2.0, true, 0.5f);
    controller->ReadMultiWaveData(fromZero, WAVE_II, {0}, 1000, 100, 2.0, false, 0.5f);
    ASSERT_EQ(centred.size(), 2u);
    ASSERT_EQ(fromZero.size(), 1u);
    ASSERT_EQ(centred[0].size(), 99u);
    for (size_t k = 0; k < centred[0].size(); ++k) {
        EXPECT_EQ(centred[0][k].Value, fromZero[0][k].Value) << k;
        EXPECT_EQ(centred[0][k].BeatFlag, fromZero[0][k].BeatFlag) << k;
    }
    // The second strip starts 128 frames before its R and shows it.
    int shown = 0;
    for (const tagWaveData& p : centred[1])
        if (p.BeatFlag == 1)
            shown = p.BeatPos;
    EXPECT_EQ(shown, 700);
}

// The one-lead print strip: groups of rate / 64 samples, their mean summed in 32 bits (full-scale
// samples would wrap a 16-bit sum), 1000 frames at 256 Hz give 250 values, and the extremes are
// those of the values written.
TEST(ClassicWaves, PrintStripAveragesGroupsWithoutWrapping)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 1000, [](int64_t f, int c) {
        if (c == 1)
            return static_cast<int16_t>(f < 500 ? 32767 : -32768);
        return static_cast<int16_t>(1000 - f);  // falling: the maximum is the first value
    });
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<tagWaveData> strip(1000);
    int maximum = 0, minimum = 0, count = 1000;
    controller->ReadPrintWaveData(strip.data(), maximum, minimum, WAVE_II, 0, count, false);
    ASSERT_EQ(count, 250);
    EXPECT_EQ(strip[0].Value, 32767);
    EXPECT_EQ(strip[124].Value, 32767);
    EXPECT_EQ(strip[125].Value, -32768);
    EXPECT_EQ(maximum, 32767);
    EXPECT_EQ(minimum, -32768);

    count = 1000;
    controller->ReadPrintWaveData(strip.data(), maximum, minimum, WAVE_I, 0, count, false);
    ASSERT_EQ(count, 250);
    EXPECT_EQ(strip[0].Value, (1000 + 999 + 998 + 997) / 4);
    EXPECT_EQ(maximum, strip[0].Value);
    EXPECT_EQ(minimum, strip[249].Value);

    // Several leads: every sample, with the beats and the per-lead extremes in list order.
    WavesSetBeats({WavesBeat(20, 0, 0)});
    std::vector<tagWaveData> one(50), two(50);
    std::vector<tagWaveData*> strips{one.data(), two.data()};
    std::vector<int16_t> maxima, minima;
    EXPECT_EQ(controller->ReadPrintWaveData(strips, maxima, minima, {WAVE_I, WAVE_II}, 10, 50, false), 0);
    EXPECT_EQ(one[0].Value, 990);
    EXPECT_EQ(two[0].Value, 32767);
    EXPECT_EQ(one[10].BeatFlag, 1);
    EXPECT_EQ(one[10].BeatPos, 20);
    EXPECT_EQ(two[10].BeatFlag, 1);
    EXPECT_EQ(one[11].BeatFlag, 0);
    EXPECT_EQ(maxima, (std::vector<int16_t>{990, 32767}));
    EXPECT_EQ(minima[0], 941);

    // The TWA read: raw samples, a start below 1 reads from frame 0, the count follows the file.
    std::vector<int16_t> raw(100);
    count = 100;
    controller->ReadTwaWaveData(raw.data(), WAVE_I, -5, count);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(raw[0], 1000);
    count = 100;
    controller->ReadTwaWaveData(raw.data(), WAVE_I, 950, count);
    EXPECT_EQ(count, 50);
}

// ---- orthogonal leads ----

// The VCG mix takes the reader's channel list: I, II, V1..V6 on channels 0, 1, 6..11, so the
// derived leads III, aVR, aVL and aVF (channels 2..5) weigh nothing. One second at 256 Hz gives
// 1024 values per axis.
TEST(ClassicWaves, VcgTakesTheReadersLeadsAtFourTimesTheRate)
{
    struct Case {
        int channel;
        int x, y, z;
    };
    const Case cases[] = {
        {0, 160, -230, 20},   // I: 0.16, -0.23, 0.02 of 1001
        {1, -10, 890, 100},   // II
        {2, 0, 0, 0},         // III takes no part
        {5, 0, 0, 0},         // aVF takes no part
        {6, -170, 60, -230},  // V1
        {11, 190, 50, 110},   // V6
    };
    for (const Case& c : cases) {
        WavesFolder folder;
        OpenRecording(folder.path, 12, 256, 512,
                      [&](int64_t, int channel) { return static_cast<int16_t>(channel == c.channel ? 1001 : 0); });
        std::vector<int> x, y, z;
        CFileCtrlEx::GetInstance()->GetVCGXYZLeadData(x, y, z, 0, 1);
        ASSERT_EQ(x.size(), 1024u) << c.channel;
        ASSERT_EQ(y.size(), 1024u);
        ASSERT_EQ(z.size(), 1024u);
        EXPECT_EQ(x[0], c.x) << c.channel;
        EXPECT_EQ(y[1023], c.y) << c.channel;
        EXPECT_EQ(z[513], c.z) << c.channel;
    }
}

// The SAECG window: the same mix once per frame, the beats of the window by their index in it.
TEST(ClassicWaves, SaecgWindowListsItsBeats)
{
    WavesFolder folder;
    OpenRecording(folder.path, 12, 256, 1024, [](int64_t f, int channel) {
        return static_cast<int16_t>(channel == 0 ? f : 0);
    });
    WavesSetBeats({WavesBeat(100, 0, 1), WavesBeat(300, 200, 0), WavesBeat(600, 300, 0)});
    std::vector<int> x, y, z, index, flags;
    CFileCtrlEx::GetInstance()->GetSAECGXYZLeadData(x, y, z, index, flags, 256, 1);
    ASSERT_EQ(x.size(), 256u);
    EXPECT_EQ(x[0], static_cast<int>(0.16f * 256.0f));
    EXPECT_EQ(index, (std::vector<int>{44}));
    EXPECT_EQ(flags, (std::vector<int>{1}));
    CFileCtrlEx::GetInstance()->GetSAECGXYZLeadData(x, y, z, index, flags, 0, 4);
    EXPECT_EQ(index, (std::vector<int>{100, 300, 600}));
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1}));
}

// The case folder's XYZ file: a 700-s file at 1000 Hz gives its last 600 s; the detector sees
// means of 4 frames (the scripted detector answers a beat every 128 of them); a missing file or
// a rate below 250 Hz gives five empty vectors.
TEST(ClassicWaves, XyzFileGivesItsLastTenMinutesAndTheirBeats)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256, Ramp);
    std::vector<int> x, y, z, r, flags;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->GetBrevanSAECGXYZLeadData(x, y, z, r, flags, 1000);
    for (const std::vector<int>* v : {&x, &y, &z, &r, &flags})
        EXPECT_TRUE(v->empty()) << "no XYZ file";

    const int64_t frames = 700 * 1000;
    WriteFrames(folder.path / "CASE1" / "DADOVIVAZEZO.DAT", 3, frames,
                [](int64_t f, int c) { return static_cast<int16_t>(c == 0 ? f % 30000 : c == 1 ? 7 : -7); });
    const int callsBefore = FakeCalls("QrsdetHolter");
    controller->GetBrevanSAECGXYZLeadData(x, y, z, r, flags, 1000);
    ASSERT_EQ(x.size(), 600000u);
    EXPECT_EQ(x[0], 100000 % 30000) << "the first frame read is frame 100000";
    EXPECT_EQ(x.back(), (frames - 1) % 30000);
    EXPECT_EQ(y[5], 7);
    EXPECT_EQ(z[5], -7);
    EXPECT_EQ(FakeCalls("QrsdetHolter") - callsBefore, 1 + 150000) << "one first call, then one per 4 frames";
    ASSERT_EQ(r.size(), 150000u / 128u);
    EXPECT_EQ(r[0], 128 * 4);
    EXPECT_EQ(r[1], 256 * 4);
    EXPECT_EQ(flags.size(), r.size());
    EXPECT_EQ(controller->GetBVSAECGMapDecRst().size(), r.size());
    EXPECT_EQ(controller->GetBVSAECGMapDecRst().at(512).RR, 512);

    controller->GetBrevanSAECGXYZLeadData(x, y, z, r, flags, 200);
    for (const std::vector<int>* v : {&x, &y, &z, &r, &flags})
        EXPECT_TRUE(v->empty()) << "below 250 Hz";
}

// The FCG window is the engine's with the older scales: the impulse response x cx x 10000 /
// (10 gain), the second lead's spectrum x cx x 50 / (10 gain)^2, the rest as the library gives
// them; channels 1 and 10 of a twelve-channel recording.
TEST(ClassicWaves, FcgTakesTheEnginesWindowWithTheOlderScales)
{
    WavesFolder folder;
    OpenRecording(folder.path, 12, 256, 256 * 30,
                  [](int64_t f, int c) { return static_cast<int16_t>(c == 1 ? 3 : c == 10 ? 5 + f % 2 : 99); });
    SFCG fcg;
    CFileCtrlEx::GetInstance()->CalcFCG(256, fcg);
    ASSERT_GT(fcg.PIH.Count, 0);
    EXPECT_FLOAT_EQ(fcg.PIH.First[0], 3.0f * 5.0f * 10000.0f / 10.0f);
    EXPECT_FLOAT_EQ(fcg.PIH.Second[0], 5.0f);
    EXPECT_FLOAT_EQ(fcg.Spectrum1.First[1], 6.0f * 5.0f * 50.0f / 100.0f);
    EXPECT_FLOAT_EQ(fcg.Spectrum2.First[0], 3.0f);
    EXPECT_FLOAT_EQ(fcg.Spectrum1.Second[0], 2.0f);
    EXPECT_FLOAT_EQ(fcg.PhaseFrequency.First[0], 3.5f);
    EXPECT_EQ(fcg.RF.Finding, 51);
    EXPECT_FLOAT_EQ(fcg.Xcorr.First[0], 6.0f);
}

// ---- rewriting the recording ----

// The rate reduction writes each group's mean (a 16-bit sum of eight samples of 10000 would
// wrap) and the open case then reads 128 Hz; a 128 Hz recording stays byte for byte. The
// high-pass pass keeps the length and filters every sample.
TEST(ClassicWaves, RateReductionWritesGroupMeansAndRecordsTheNewRate)
{
    WavesFolder folder;
    const fs::path file = OpenRecording(folder.path, 3, 1024, 1024 * 3, [](int64_t f, int c) {
        return static_cast<int16_t>(c == 0 ? 10000 : c == 1 ? f % 8 : -20000 + static_cast<int>(f / 8));
    });
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ASSERT_TRUE(controller->SampleRateChange());
    const std::vector<char> bytes = FileBytes(file);
    ASSERT_EQ(bytes.size(), 128u * 3 * 3 * 2);
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    for (int g = 0; g < 384; ++g) {
        ASSERT_EQ(samples[g * 3], 10000) << g;
        ASSERT_EQ(samples[g * 3 + 1], (0 + 1 + 2 + 3 + 4 + 5 + 6 + 7) / 8) << g;
        ASSERT_EQ(samples[g * 3 + 2], -20000 + g) << g;
    }
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    EXPECT_EQ(info.Record.SampleRate, 128);
    SWaveInfo wave;
    controller->GetWaveInfo(wave);
    EXPECT_EQ(wave.SampleRate, 128);
    EXPECT_EQ(controller->GetFileLen(), bytes.size());

    ASSERT_TRUE(controller->SampleRateChange());
    EXPECT_EQ(FileBytes(file), bytes) << "128 Hz stays as it is";
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}), 1)
        << "nothing is left beside the recording";

    const int filtered = FakeCalls("High_pass_filterHolter");
    ASSERT_TRUE(controller->HighFilter());
    const std::vector<char> high = FileBytes(file);
    ASSERT_EQ(high.size(), bytes.size());
    EXPECT_EQ(reinterpret_cast<const int16_t*>(high.data())[0], 10000 - 1000);
    EXPECT_EQ(FakeCalls("High_pass_filterHolter") - filtered, 384 * 3);
}

// A write that fails part-way (the file-size limit of the process) leaves the recording byte for
// byte as it was and nothing beside it, for both rewrites.
TEST(ClassicWaves, AFailedWriteLeavesTheRecordingAsItWas)
{
    for (const bool reduce : {true, false}) {
        WavesFolder folder;
        const fs::path file = OpenRecording(folder.path, 3, 1024, 1024 * 20, Ramp);
        const std::vector<char> before = FileBytes(file);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        const bool done = reduce ? controller->SampleRateChange() : controller->HighFilter();
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(done) << reduce;
        EXPECT_EQ(FileBytes(file), before) << reduce;
        EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator{}), 1) << reduce;
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        EXPECT_EQ(info.Record.SampleRate, 1024) << reduce;
    }
}

// ---- template waves ----

// The recording reader's split, which the controller takes: one job below 51 positions, else
// twice the processors, never more than 64.
TEST(ClassicTemplateWaves, JobsSplitAsTheRecordingReaderSplits)
{
    struct Case {
        int positions, processors, jobs, firstShare, lastShare;
    };
    const Case cases[] = {
        {50, 4, 1, 50, 50},
        {51, 4, 8, 7, 2},
        {51, 16, 32, 2, 0},
        {51, 40, 64, 1, 0},
        {3000, 40, 64, 47, 3000 - 63 * 47},
    };
    std::vector<int> jobs[holter_reader::kMaxTemplateJobs];
    for (const Case& c : cases) {
        std::vector<int> positions(static_cast<size_t>(c.positions));
        std::iota(positions.begin(), positions.end(), 1000);
        const int made = holter_reader::SplitTemplateJobs(positions, c.processors, jobs);
        ASSERT_EQ(made, c.jobs) << c.positions << " on " << c.processors;
        EXPECT_EQ(static_cast<int>(jobs[0].size()), c.firstShare);
        EXPECT_EQ(static_cast<int>(jobs[made - 1].size()), c.lastShare);
        size_t total = 0;
        for (int j = 0; j < made; ++j)
            total += jobs[j].size();
        EXPECT_EQ(total, positions.size());
    }
}

// The waves of 51 positions load on the pool in the reader's jobs, each into its own map; every
// job reports to the window through its poster (n beats since its last message, the set's size),
// and the union of the maps equals one serial read.
TEST(ClassicTemplateWaves, LoadingJobsReadTheirSharesAndReport)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 60, Ramp);
    RunPool();
    std::vector<int> positions;
    for (int i = 0; i < 51; ++i)
        positions.push_back(300 + 256 * i);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ProgressWindow window;
    controller->BeginLoadTemplateWaveData(WAVE_II, positions, 200, platform::ui::MakeWindowPoster(&window));
    const int jobs = controller->GetTemplateWaveJobCount();
    EXPECT_EQ(jobs, std::min(2 * platform::ProcessorCount(), 64));
    ASSERT_TRUE(ProcessUntil([&] { return window.Sum() == 51; }));
    for (const auto& [n, total] : window.messages)
        EXPECT_EQ(total, 51);
    std::map<int, std::vector<int16_t>> serial;
    controller->ReadMultiWaveData(serial, WAVE_II, positions, 200, false, 0.3f);
    EXPECT_EQ(LoadedWaves(), serial);
    ASSERT_EQ(serial.size(), 51u);
    // 200 samples from 0.3 x 200 before R (60.000002 in single precision, so frame 239), scaled
    // by 1 x 10 x 5 / 200.
    EXPECT_EQ(serial.at(300)[0], static_cast<int16_t>(Ramp(239, 1) * 10 * 5 / 200));
    EXPECT_EQ(serial.at(300).size(), 200u);
}

// One job of 25 beats reports after beats 3, 6, ..., 24 (3 each) and after beat 25 (1). A
// window that is gone drops the messages of a later load.
TEST(ClassicTemplateWaves, AJobReportsAboutTenTimes)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 40, Ramp);
    RunPool();
    std::vector<int> positions;
    for (int i = 0; i < 25; ++i)
        positions.push_back(100 + 300 * i);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    {
        ProgressWindow window;
        controller->BeginLoadTemplateWaveData(WAVE_I, positions, 64, platform::ui::MakeWindowPoster(&window));
        EXPECT_EQ(controller->GetTemplateWaveJobCount(), 1);
        ASSERT_TRUE(ProcessUntil([&] { return window.Sum() == 25; }));
        std::vector<std::pair<intptr_t, intptr_t>> expected(8, {3, 25});
        expected.emplace_back(1, 25);
        EXPECT_EQ(window.messages, expected);
    }
    auto gone = std::make_unique<ProgressWindow>();
    controller->BeginLoadTemplateWaveData(WAVE_I, positions, 64, platform::ui::MakeWindowPoster(gone.get()));
    gone.reset();
    // The pool ends after the jobs queued to it; their messages to the deleted window are dropped.
    CThreadManager::GetInstance()->QuitThreadPool();
    QCoreApplication::processEvents();
    EXPECT_EQ(LoadedWaves().size(), 25u);
}

// Clearing posts (-2, jobs + 1), then each job removes its beats with n-messages and posts one
// (-1, 0); afterwards every map is empty.
TEST(ClassicTemplateWaves, ClearingReportsPerJobAndEmptiesTheMaps)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 60, Ramp);
    RunPool();
    std::vector<int> positions;
    for (int i = 0; i < 60; ++i)
        positions.push_back(200 + 250 * i);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    ProgressWindow loading;
    controller->BeginLoadTemplateWaveData(WAVE_I, positions, 100, platform::ui::MakeWindowPoster(&loading));
    ASSERT_TRUE(ProcessUntil([&] { return loading.Sum() == 60; }));
    const int jobs = controller->GetTemplateWaveJobCount();
    ProgressWindow clearing;
    controller->BeginClearPrevTemplateWaveData(platform::ui::MakeWindowPoster(&clearing));
    const auto ends = [&] {
        return std::count(clearing.messages.begin(), clearing.messages.end(), std::pair<intptr_t, intptr_t>{-1, 0});
    };
    ASSERT_TRUE(ProcessUntil([&] { return ends() == jobs + 1; }));
    ASSERT_FALSE(clearing.messages.empty());
    EXPECT_EQ(clearing.messages.front(), (std::pair<intptr_t, intptr_t>{-2, jobs + 1}));
    EXPECT_EQ(clearing.Sum(), 60);
    EXPECT_TRUE(LoadedWaves().empty());
}

// The overlay threads: the first sub-template's first 1001 beats go to the first thread, the
// rest to the second, so a sub-template of 1001 beats reports only from the first thread and one
// of 1002 beats sends one message of one beat more. The waves read equal a direct read.
TEST(ClassicTemplateWaves, OverlayListsSplitAfterTheFirst1001Beats)
{
    for (const int beats : {1001, 1002}) {
        WavesFolder folder;
        OpenRecording(folder.path, 3, 256, 300 * 1100, Ramp);
        std::vector<classic::tagDecResult> list;
        for (int i = 0; i < beats; ++i)
            list.push_back(WavesBeat(500 + 300 * i, 300, classic::TEMPLATE_V, 1));
        WavesSetBeats(list);
        CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
        controller->ClassTemplateRst();
        controller->ClearTemplateWaveData();
        ProgressWindow window;
        controller->BeginLoadTemplateWaveData(WAVE_I, {}, 10, platform::ui::MakeWindowPoster(&window));
        controller->BeginCalcTemplateOverlayWaveData(WAVE_I, classic::TEMPLATE_V, 5);
        ASSERT_TRUE(ProcessUntil([&] { return window.Sum() == beats; })) << beats;
        const auto ones = std::count(window.messages.begin(), window.messages.end(),
                                     std::pair<intptr_t, intptr_t>{1, 0});
        EXPECT_EQ(ones, beats == 1001 ? 0 : 1) << beats;
        std::map<int, std::vector<int16_t>> overlay;
        controller->GetOverlayWaveData(overlay);
        EXPECT_EQ(overlay.size(), static_cast<size_t>(beats));
        std::map<int, std::vector<int16_t>> direct;
        std::vector<int> rs;
        for (const classic::tagDecResult& b : list)
            rs.push_back(b.R);
        controller->ReadMultiWaveData(direct, WAVE_I, rs, 256, false, 0.3f);
        EXPECT_EQ(overlay, direct);

        // Read at once: the first `count` beats of the first sub-template; the threads then stay
        // out until the map is emptied.
        controller->ClearTemplateWaveData();
        controller->CalcTemplateOverlayWaveData(WAVE_I, classic::TEMPLATE_V, 5);
        controller->GetOverlayWaveData(overlay);
        EXPECT_EQ(overlay.size(), 5u);
        controller->CalcTemplateOverlayWaveData(WAVE_I, classic::TEMPLATE_S, 5);
        controller->GetOverlayWaveData(overlay);
        EXPECT_EQ(overlay.size(), 5u) << "a type without sub-templates reads nothing";
    }
}

// ---- template editing ----

// The RR splitting and joining of the edits, and the index upkeep of one added and one erased
// beat; a beat added where one stands changes nothing.
TEST(ClassicTemplateEdits, AddingAndErasingSplitAndJoinTheRRIntervals)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 20, Ramp);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    WavesSetBeats({});
    controller->ClassTemplateRst();
    reviewkit::HubHost host;
    classic::tagDecResult first = WavesBeat(1000, 0, classic::TEMPLATE_N);
    controller->AddRTemplate(first, -1);
    EXPECT_EQ(WavesBeats().at(1000).RR, 800) << "the first beat of an empty map";
    EXPECT_EQ(host.refreshes, 1);

    WavesSetBeats({WavesBeat(700, 300, 0), WavesBeat(1000, 300, 0), WavesBeat(1250, 250, 1), WavesBeat(1550, 300, 0)});
    controller->ClassTemplateRst();
    classic::tagDecResult added = WavesBeat(900, 0, classic::TEMPLATE_V, 4);
    controller->AddRTemplate(added, 1000);
    EXPECT_EQ(WavesBeats().at(900).RR, 200);
    EXPECT_EQ(WavesBeats().at(1000).RR, 100);
    EXPECT_EQ(WavesBeats().at(900).SubTemplate, 0) << "the beat's record names the sub-template it joined";
    EXPECT_EQ(controller->GetClassifyTemplateIndex().at(classic::TEMPLATE_V).at(0).count(900), 1u);
    EXPECT_EQ(controller->GetTemplateIndex().at(classic::TEMPLATE_V).count(900), 1u);

    classic::tagDecResult again = WavesBeat(1000, 0, classic::TEMPLATE_V);
    controller->AddRTemplate(again, 1250);
    EXPECT_EQ(WavesBeats().at(1000).TemplateType, classic::TEMPLATE_N);
    EXPECT_EQ(WavesBeats().at(1250).RR, 250) << "an R that holds a beat changes nothing";

    const int before = host.refreshes;
    controller->ErasureRTemplate(1250, true);
    EXPECT_EQ(WavesBeats().at(1550).RR, 550);
    EXPECT_EQ(host.refreshes, before + 1);
    controller->ErasureRTemplate(1251, true);
    EXPECT_EQ(host.refreshes, before + 1) << "no beat, no notice";
    controller->ErasureRTemplate(1550, false);
    EXPECT_EQ(WavesBeats().at(1000).RR, 100) << "erasing the last beat changes no other beat";

    // The range forms: mode 2 erases up to the beat nearest a.
    controller->DeleteRTemplate(0, 0, 2, true);
    EXPECT_EQ(WavesBeats().count(700), 0u);
    EXPECT_EQ(WavesBeats().count(900), 1u);
    controller->DeleteRTemplate(880, 1100, 1, false);
    EXPECT_TRUE(WavesBeats().empty());
    EXPECT_TRUE(controller->GetTemplateIndex().empty());
    EXPECT_TRUE(controller->GetClassifyTemplateIndex().empty());
}

// Relabelling: N -> V zeroes the ST levels and returns 1, V -> N returns 1, V -> S returns 0; the
// map form notifies once; DeleteTemplateS without AF still notifies once.
TEST(ClassicTemplateEdits, RelabellingReportsWhetherTheStStatisticsChange)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 20, Ramp);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    WavesSetBeats({WavesBeat(600, 300, 0), WavesBeat(900, 300, 1), WavesBeat(1200, 300, 1), WavesBeat(1500, 300, 2)});
    controller->ClassTemplateRst();
    {
        CAutoLock lock(controller->GetSTResultLock());
        classic::SSTResult st;
        st.nRPos = 600;
        std::fill(std::begin(st.sLevel), std::end(st.sLevel), int16_t{50});
        std::fill(std::begin(st.sRawLevel), std::end(st.sRawLevel), int16_t{50});
        controller->GetMapSTCalcRst()[600] = st;
    }
    reviewkit::HubHost host;
    EXPECT_EQ(controller->ModifyRTemplate(600, classic::TEMPLATE_V, true), 1);
    {
        CAutoLock lock(controller->GetSTResultLock());
        const classic::SSTResult& st = controller->GetMapSTCalcRst().at(600);
        EXPECT_EQ(st.sLevel[0], 0);
        EXPECT_EQ(st.sLevel[2], 0);
        EXPECT_EQ(st.sLevel[3], 50) << "only the recording's channels";
    }
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(controller->ModifyRTemplate(900, classic::TEMPLATE_N, false), 1);
    EXPECT_EQ(controller->ModifyRTemplate(1200, classic::TEMPLATE_S, false), 0);
    EXPECT_EQ(controller->ModifyRTemplate(1201, classic::TEMPLATE_S, true), 0);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(controller->ModifyRTemplate(600, true), 0);
    EXPECT_EQ(WavesBeats().at(1200).TemplateType, classic::TEMPLATE_S);
    EXPECT_EQ(controller->GetTemplateIndex().count(classic::TEMPLATE_V), 1u);
    EXPECT_EQ(controller->GetTemplateIndex().at(classic::TEMPLATE_V), (std::set<int>{600}));

    controller->ModifyRTemplate(std::map<int, classic::ETemplateType>{{600, classic::TEMPLATE_N}, {1500, classic::TEMPLATE_N}},
                                true);
    EXPECT_EQ(host.refreshes, 2);
    EXPECT_EQ(controller->GetAnalysisState(classic::EAnalysisType{3}), 1) << "the ST flags";

    {
        CAutoLock lock(controller->GetAFResultLock());
        controller->GetMapAFResult().clear();
    }
    controller->InitNotify();
    controller->DeleteTemplateS();
    EXPECT_EQ(host.refreshes, 3);
    for (int i = 0; i < classic::kUpdateWnds; ++i)
        EXPECT_EQ(controller->GetWndState(classic::EUpdateWnd{i}), 1) << i;
    EXPECT_EQ(controller->GetAnalysisState(classic::EAnalysisType{0}), 1);
    EXPECT_EQ(WavesBeats().at(1200).TemplateType, classic::TEMPLATE_S);

    // With an episode over 1100..1300 the S beat inside becomes N.
    {
        CAutoLock lock(controller->GetAFResultLock());
        classic::SEvent episode;
        episode.Begin = 900;
        episode.End = 1300;
        controller->GetMapAFResult()[900] = episode;
    }
    controller->DeleteTemplateS();
    EXPECT_EQ(WavesBeats().at(1200).TemplateType, classic::TEMPLATE_N);
    EXPECT_EQ(host.refreshes, 4);
}

// Random adds, erases, relabels and sub-template moves keep both indexes exactly the index of
// the beats, and the loaded waves, after the edits are applied, equal a fresh load of the shown
// template.
TEST(ClassicTemplateEdits, RandomEditsKeepTheIndexesAndTheLoadedWavesExact)
{
    WavesFolder folder;
    OpenRecording(folder.path, 3, 256, 256 * 400, Ramp);
    RunPool();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::mt19937 random(172);
    std::vector<classic::tagDecResult> list;
    int last = 0;
    for (int r = 300; r < 256 * 390; r += 200 + static_cast<int>(random() % 200)) {
        list.push_back(WavesBeat(r, r - last, static_cast<int>(random() % 3), static_cast<int>(random() % 3)));
        last = r;
    }
    WavesSetBeats(list);
    controller->ClassTemplateRst();
    controller->SetCurrentTemplateType(classic::TEMPLATE_V);
    std::vector<int> shown;
    controller->GetTemplateRPos(shown, classic::TEMPLATE_V);
    ProgressWindow window;
    controller->BeginLoadTemplateWaveData(WAVE_I, shown, 120, platform::ui::MakeWindowPoster(&window));
    ASSERT_TRUE(ProcessUntil([&] { return window.Sum() == static_cast<intptr_t>(shown.size()); }));
    controller->SetSubTemplateChangeRFlag(true);

    for (int step = 0; step < 400; ++step) {
        const classic::BeatMap beats = WavesBeats();
        auto pick = beats.begin();
        std::advance(pick, static_cast<long>(random() % beats.size()));
        const auto type = static_cast<classic::ETemplateType>(random() % 3);
        switch (random() % 4) {
        case 0: {
            const int r = pick->first - 1 - static_cast<int>(random() % 50);
            if (r > 0 && beats.count(r) == 0) {
                classic::tagDecResult beat = WavesBeat(r, 0, type);
                controller->AddRTemplate(beat, pick->first);
            }
            break;
        }
        case 1:
            controller->ErasureRTemplate(pick->first, random() % 2 == 0);
            break;
        case 2:
            controller->ModifyRTemplate(pick->first, type, random() % 2 == 0);
            break;
        default:
            controller->ModifyRTemplateIndex({{pick->first, static_cast<int>(random() % 4)}},
                                             static_cast<classic::ETemplateType>(pick->second.TemplateType));
            break;
        }
    }
    classic::TemplateIndex types;
    classic::ClassifyTemplateIndex subs;
    int previous = -1;
    for (const auto& [r, beat] : WavesBeats()) {
        types[static_cast<classic::ETemplateType>(beat.TemplateType)].insert(r);
        subs[static_cast<classic::ETemplateType>(beat.TemplateType)][beat.SubTemplate].insert(r);
        if (previous >= 0) {
            EXPECT_EQ(beat.RR, r - previous) << "RR follows the beats at " << r;
        }
        previous = r;
    }
    EXPECT_EQ(controller->GetTemplateIndex(), types);
    EXPECT_EQ(controller->GetClassifyTemplateIndex(), subs);

    controller->SetSubTemplateChangeRFlag(false);
    std::vector<int> now;
    controller->GetTemplateRPos(now, classic::TEMPLATE_V);
    std::map<int, std::vector<int16_t>> fresh;
    controller->ReadMultiWaveData(fresh, WAVE_I, now, 120, false, 0.3f);
    const std::map<int, std::vector<int16_t>> loaded = LoadedWaves();
    std::vector<int> onlyLoaded, onlyFresh;
    for (const auto& [r, wave] : loaded)
        if (fresh.count(r) == 0)
            onlyLoaded.push_back(r);
    for (const auto& [r, wave] : fresh)
        if (loaded.count(r) == 0)
            onlyFresh.push_back(r);
    EXPECT_TRUE(onlyLoaded.empty()) << ::testing::PrintToString(onlyLoaded);
    EXPECT_TRUE(onlyFresh.empty()) << ::testing::PrintToString(onlyFresh);
    EXPECT_EQ(loaded, fresh);
    EXPECT_EQ(controller->GetTemplateWaveTotal(), static_cast<int>(now.size()));
}
