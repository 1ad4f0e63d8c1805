// The late-potential work data with the real algorithm library on PTB s0010_re: the twelve
// standard leads as a 1000-Hz recording of recorder type 0 repeated to over 300 s, with the beats
// the long-term QRS detector finds in the Frank leads in the beat map, gives the results of a
// direct SAECG_Detect on the reader's X, Y and Z; the recorded Frank leads repeated to over 600 s
// as a recording of recorder type 2 load and detect. The page's late-potential figures of both
// cases agree with an independent computation (numpy and scipy) on the mean of the same beats.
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

#include "PythonReference.h"
#include "Wfdb.h"
#include "XyzBeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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
    EXPECT_EQ(data->FilterCode(), 0) << "the 25 Hz set of 1000 Hz";
    in.filterCode = 0;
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

// The figures the page shows for each filter, against the independent computation: the mean of
// the beats the page averages (flag 1, not the last, window inside the leads), filtered by a
// bidirectional fourth-order Butterworth high-pass of the same cut-off (the page's band has no
// 250 Hz low-pass), with onset and offset by the noise rule. Tolerances: each end of the filtered
// QRS within 2 ms (the rules take the centre of a 5-ms run, the reference's run one sample
// longer), so the duration within 4 ms; LAS40 within 3 ms; RMS40 within 2 uV plus what a shift
// of the offset by one sample changes in it (on the steep end of the QRS at 25 Hz, over 2 uV).
TEST_F(SaecgRealData, LatePotentialFiguresAgreeWithAnIndependentComputation)
{
    struct Case {
        const char* file;
        int recorderType;
        size_t first, count;
        int copies;
        CHolterMapData<tagDecResult>* beats;
    };
    saecgtest::XyzRecording longer;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", kCopiesXyz, &longer, &error)) << error;
    const Case cases[] = {
        {"s0010_re_12.dat", 0, 0, 12, kCopies12, CHolterDataManager::GetInstance()->GetQrsRst()},
        {"s0010_re.xyz", 2, 12, 3, kCopiesXyz, CHolterDataManager::GetInstance()->GetBrevanQRSVlp()},
    };
    const double cutoffs[] = {25, 30, 40};
    for (const Case& c : cases) {
        OpenCase(c.recorderType, static_cast<int>(c.count), WriteRecording(c.file, c.first, c.count, c.copies));
        AddBeats(c.beats, c.recorderType == 2 ? longer.r : frank.r);
        CSaecgWorkData* data = CSaecgWorkData::Instance();
        data->SetStartMinute(0);
        data->WaitIdle();
        const auto window = data->Window();
        const std::vector<int> flags = data->AcceptFlags();
        ASSERT_EQ(flags.size(), window->r.size());
        const int rate = data->Setup().sampleRate, gain = data->Setup().adGain;
        ASSERT_EQ(rate, 1000);
        const int pre = 120 * rate / 1000, n = 800 * rate / 1000;
        const int length = static_cast<int>(window->x.size());

        // The mean beat, computed here.
        std::vector<double> mean[3];
        for (auto& lead : mean)
            lead.assign(static_cast<size_t>(n), 0.0);
        int averaged = 0;
        for (size_t i = 0; i + 1 < window->r.size(); ++i) {
            const int from = window->r[i] - pre;
            if (flags[i] != 1 || from < 0 || from + n > length)
                continue;
            ++averaged;
            const std::vector<int>* leads[3] = {&window->x, &window->y, &window->z};
            for (int lead = 0; lead < 3; ++lead)
                for (int j = 0; j < n; ++j)
                    mean[lead][static_cast<size_t>(j)] += (*leads[lead])[static_cast<size_t>(from + j)];
        }
        ASSERT_GT(averaged, 200) << c.file;
        std::ostringstream beat;
        beat << rate << ' ' << gain << ' ' << pre << ' ' << n << ' ' << averaged << '\n';
        for (const auto& lead : mean) {
            for (double v : lead)
                beat << v / averaged << ' ';
            beat << '\n';
        }

        for (int cutoff = 0; cutoff < 3; ++cutoff) {
            data->SetFilterCode(data->FilterCodeOfCutoff(cutoff));
            data->RequestDetect();
            data->WaitIdle();
            const auto result = data->Result();
            const testsupport::ReferenceValues ref = testsupport::RunReferenceScript(
                std::string(QUENTA_SOURCE_DIR) + "/analysis/special/saecg/tests/saecg_reference.py",
                {"--highpass", std::to_string(cutoffs[cutoff]), "--lowpass", "0"}, beat.str());
            ASSERT_EQ(ref.count("rms40_uv"), 1u);
            std::printf("s0010_re, recorder type %d, %.0f Hz (filter code %d), %d beats: fQRS %d..%d = %d ms "
                        "(reference %.0f..%.0f = %.0f), RMS40 %.1f uV (reference %.1f), LAS40 %d ms (reference %.0f)\n",
                        c.recorderType, cutoffs[cutoff], result->filterCode, averaged, result->filtered[1],
                        result->filtered[3], result->fqrsMs, ref.at("fqrs_onset"), ref.at("fqrs_offset"),
                        ref.at("fqrs_ms"), result->rms40, ref.at("rms40_uv"), result->las40Ms, ref.at("las40_ms"));
            const std::string where = std::string(c.file) + " at " + std::to_string(cutoffs[cutoff]) + " Hz";
            EXPECT_NEAR(result->filtered[1], ref.at("fqrs_onset"), 2.0) << where;
            EXPECT_NEAR(result->filtered[3], ref.at("fqrs_offset"), 2.0) << where;
            EXPECT_NEAR(result->fqrsMs, ref.at("fqrs_ms"), 4.0) << where;
            // RMS40 of the page's magnitude over the 40 ms ending at an offset.
            const auto rms40 = [&](int end) {
                double sum = 0;
                for (int k = end - 40 * rate / 1000 + 1; k <= end; ++k)
                    sum += std::pow(result->magnitude[static_cast<size_t>(k)], 2);
                return std::sqrt(sum / (40 * rate / 1000));
            };
            const int offset = result->filtered[3];
            const double shift = std::max(std::abs(rms40(offset + 1) - rms40(offset)),
                                          std::abs(rms40(offset - 1) - rms40(offset)));
            EXPECT_NEAR(result->rms40, ref.at("rms40_uv"), 2.0 + shift) << where;
            EXPECT_NEAR(result->las40Ms, ref.at("las40_ms"), 3.0) << where;
            std::printf("  noise %.3f uV (reference %.3f)\n", result->noise, ref.at("filtered_noise_uv"));
            EXPECT_NEAR(result->noise, ref.at("filtered_noise_uv"), 0.05 + 0.1 * ref.at("filtered_noise_uv")) << where;
        }
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        CHolterDataManager::GetInstance()->GetBrevanQRSVlp()->Clear();
    }
}
