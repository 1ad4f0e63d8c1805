// The late-potential work data with the real algorithm library on PTB s0010_re: the twelve
// standard leads as a 1000-Hz recording of recorder type 0 repeated to over 300 s, with the beats
// the long-term QRS detector finds in the Frank leads in the beat map, gives the results of a
// direct SAECG_Detect on the reader's X, Y and Z; the recorded Frank leads repeated to over 600 s
// as a recording of recorder type 2 load and detect.
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterResults.h>
#include <VelmoraZip/Saecg.h>

#include "Wfdb.h"
#include "XyzBeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

constexpr int kCopies12 = 8;   // 8 x 38.4 s = 307 s
constexpr int kCopiesXyz = 16;  // 614 s: the reader keeps the last 600 s

class SaecgRealData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
        CThreadManager::GetInstance()->RunThreadPool(2);
    }
    void SetUp() override
    {
        home = fs::path(std::getenv("XDG_DATA_HOME"));
        fs::create_directories(home);
        ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error))
            << error;
        ASSERT_EQ(signals.size(), 15u);
        ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", kCopies12, &frank, &error)) << error;
        CSaecgWorkData::Instance()->AttachPage([this](uint32_t message, uintptr_t, intptr_t, platform::MessageDrop) {
            notifications += message == WM_HOLTER_SAECG_DONE ? 1 : 0;
            return true;
        });
    }
    void TearDown() override
    {
        CSaecgWorkData::Instance()->DetachPage();
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        CHolterDataManager::GetInstance()->GetBrevanQRSVlp()->Clear();
    }
    // Channels [first, first + count) of the record, `copies` times, interleaved into a file.
    fs::path WriteRecording(const char* name, size_t first, size_t count, int copies)
    {
        const size_t frames = signals[0].size();
        std::vector<int16_t> data(frames * count * static_cast<size_t>(copies));
        for (int c = 0; c < copies; ++c)
            for (size_t f = 0; f < frames; ++f)
                for (size_t k = 0; k < count; ++k)
                    data[((static_cast<size_t>(c) * frames) + f) * count + k] =
                        static_cast<int16_t>(std::clamp(signals[first + k][f], -32768, 32767));
        const fs::path path = home / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
        return path;
    }
    void OpenCase(int recorderType, int channels, const fs::path& path)
    {
        SRecordInfo record;
        record.DeviceType = recorderType;
        record.SampleRate = static_cast<int>(header.frequency);
        record.ADGain = static_cast<int>(header.signals[0].gain);
        record.LeadType = static_cast<int16_t>(channels);
        record.VlpSwitch = 1;
        record.DataFilePath = path.string();
        CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
        CSaecgWorkData::Instance()->ReadCase();
    }
    static void AddBeats(CHolterMapData<tagDecResult>* beats, const std::vector<int32_t>& r)
    {
        for (int32_t position : r) {
            tagDecResult beat;
            beat.R = position;
            beat.TemplateType = TEMPLATE_N;
            beats->AddKey(position, beat);
        }
    }

    fs::path home;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    saecgtest::XyzRecording frank;
    std::atomic<int> notifications{0};
};

}  // namespace

TEST_F(SaecgRealData, TwelveLeadCaseGivesTheResultsOfADirectDetection)
{
    const fs::path path = WriteRecording("s0010_re_12.dat", 0, 12, kCopies12);
    OpenCase(0, 12, path);
    AddBeats(CHolterDataManager::GetInstance()->GetQrsRst(), frank.r);
    CSaecgWorkData* data = CSaecgWorkData::Instance();
    data->SetStartMinute(0);
    data->WaitIdle();
    ASSERT_EQ(notifications, 1);
    const auto result = data->Result();
    const auto window = data->Window();
    ASSERT_EQ(window->x.size(), 300000u);
    ASSERT_GT(window->r.size(), 300u);

    // The same window read and averaged directly.
    CHolterRecordingBase file(path.string(), true);
    CHolterEcgRecordReader reader;
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    reader.SetFileInterface(&file);
    reader.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
    reader.SetWaveInfo(wave);
    std::vector<int> x, y, z, index, normal;
    reader.GetSAECGXYZLeadData(x, y, z, index, normal, 0, 300);
    const size_t n = x.size();
    std::vector<int32_t> leads(3 * n);
    std::copy(x.begin(), x.end(), leads.begin());
    std::copy(y.begin(), y.end(), leads.begin() + static_cast<std::ptrdiff_t>(n));
    std::copy(z.begin(), z.end(), leads.begin() + static_cast<std::ptrdiff_t>(2 * n));
    std::vector<int32_t> positions(index.begin(), index.end()), flags(normal.begin(), normal.end());
    SAECG_IN in;
    in.samples = leads.data();
    in.stride = static_cast<int32_t>(n);
    in.sampleRate = 1000;
    in.gain = static_cast<int32_t>(header.signals[0].gain);
    in.beatCount = static_cast<int32_t>(positions.size());
    in.rPositions = positions.data();
    in.acceptFlags = flags.data();
    in.filterCode = 9;
    auto out = std::make_unique<SAECG_OUT>();
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);

    EXPECT_EQ(result->qrsMs, out->qrsDuration);
    EXPECT_EQ(result->fqrsMs, out->fqrsDuration);
    EXPECT_EQ(result->las40Ms, out->las40);
    EXPECT_DOUBLE_EQ(result->rms40, out->rms40 * 1000.0 / in.gain);
    EXPECT_DOUBLE_EQ(result->noise, out->noise);
    EXPECT_EQ(result->avgX.size(), 800u);
    EXPECT_GE(result->qrsMs, 80);
    EXPECT_LE(result->qrsMs, 200);
    std::printf("PTB s0010_re as a 12-lead case: %zu beats; QRSd %d ms, fQRSd %d ms, LAS40 %d ms, RMS40 %.1f uV, "
                "noise %.2f uV\n",
                window->r.size(), result->qrsMs, result->fqrsMs, result->las40Ms, result->rms40, result->noise);
}

TEST_F(SaecgRealData, LatePotentialRecordingLoadsItsLastTenMinutesAndDetects)
{
    saecgtest::XyzRecording longer;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", kCopiesXyz, &longer, &error)) << error;
    const fs::path path = WriteRecording("s0010_re.xyz", 12, 3, kCopiesXyz);
    OpenCase(2, 3, path);
    AddBeats(CHolterDataManager::GetInstance()->GetBrevanQRSVlp(), longer.r);
    CSaecgWorkData* data = CSaecgWorkData::Instance();
    data->SetStartMinute(0);
    data->WaitIdle();
    ASSERT_EQ(notifications, 1);
    const auto window = data->Window();
    EXPECT_EQ(window->x.size(), 600000u);
    const int dropped = static_cast<int>(signals[0].size()) * kCopiesXyz - 600000;
    EXPECT_EQ(window->keyOffset, dropped);
    const size_t inside = static_cast<size_t>(
        std::count_if(longer.r.begin(), longer.r.end(), [&](int32_t r) { return r >= dropped && r < dropped + 600000; }));
    EXPECT_EQ(window->r.size(), inside);
    const auto result = data->Result();
    ASSERT_EQ(result->avgX.size(), 800u);
    EXPECT_GE(result->qrsMs, 80);
    EXPECT_LE(result->qrsMs, 200);
    EXPECT_GT(result->fqrsMs, 0);
    std::printf("PTB s0010_re Frank leads as a late-potential recording: %zu beats; QRSd %d ms, fQRSd %d ms, "
                "LAS40 %d ms, RMS40 %.1f uV\n",
                window->r.size(), result->qrsMs, result->fqrsMs, result->las40Ms, result->rms40);
}
