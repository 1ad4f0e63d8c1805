// Shared by the late-potential tests: a fixture over the scripted algorithm library of the
// engine's tests with a private data folder and empty beat maps, and the helpers that write a
// small recording and open it as the case.
#pragma once

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/Kinds.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <platform/Library.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace saecgtest {

inline CHolterMapData<tagDecResult>* Beats() { return CHolterDataManager::GetInstance()->GetQrsRst(); }
inline CHolterMapData<tagDecResult>* LateBeats() { return CHolterDataManager::GetInstance()->GetBrevanQRSVlp(); }

inline void AddBeat(CHolterMapData<tagDecResult>* beats, int r, int rr = 800, int type = TEMPLATE_N)
{
    tagDecResult beat;
    beat.R = r;
    beat.RR = rr;
    beat.TemplateType = type;
    beats->AddKey(r, beat);
}

// Writes `frames` frames of `channels` channels (channel c of frame f = sample(f, c)) to `path`:
// the case's record, the recorder type at the rate, AD gain 328.
template <typename Sample>
SRecordInfo WriteRecording(const std::filesystem::path& path, int recorderType, int rate, int channels, int frames,
                           Sample sample, bool lateSwitch = true)
{
    std::vector<int16_t> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(sample(f, c));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * 2));
    SRecordInfo record;
    record.DeviceType = recorderType;
    record.SampleRate = rate;
    record.ADGain = 328;
    record.LeadType = static_cast<int16_t>(channels);
    record.VlpSwitch = lateSwitch ? 1 : 0;
    record.DataFilePath = path.string();
    return record;
}

// The recording written and made the case's record, for the work data's own tests: they stand
// below the review and link neither its windows nor its opening (the page's tests open the
// recording through holter_view::OpenCaseForReview).
template <typename Sample>
void WriteCase(const std::filesystem::path& path, int recorderType, int rate, int channels, int frames, Sample sample,
               bool lateSwitch = true)
{
    CPatientManager::GetPatientInInstance()->SetRecordInfo(
        WriteRecording(path, recorderType, rate, channels, frames, sample, lateSwitch));
}

class ScriptedSaecgTest : public ::testing::Test {
protected:
    static void UseScriptedLibrary() { holter_base::SetAlgorithmLibraryFolder(FAKE_ZIP_FULL_DIR); }
    void SetUp() override
    {
        fake = platform::Library("VelmoraZip", FAKE_ZIP_FULL_DIR);
        ASSERT_TRUE(fake.IsOpen());
        fake.Function<void (*)()>("FakeZipReset")();
        home = std::filesystem::path(std::getenv("XDG_DATA_HOME"));
        std::filesystem::create_directories(home);
        Beats()->Clear();
        LateBeats()->Clear();
    }
    void TearDown() override
    {
        Beats()->Clear();
        LateBeats()->Clear();
    }
    int Calls(const char* entry) { return fake.Function<int (*)(const char*)>("FakeZipCalls")(entry); }
    // The rate, gain, beat count, filter, samples per lead and first X, Y, Z samples of the last
    // detection; the start, step, count, length and first value of the last spectrum.
    void LastDetection(std::vector<int32_t>& detection, std::vector<int32_t>& spectrum)
    {
        detection.assign(8, 0);
        spectrum.assign(5, 0);
        fake.Function<void (*)(int32_t*, int32_t*)>("FakeZipLastSaecg")(detection.data(), spectrum.data());
    }

    platform::Library fake;
    std::filesystem::path home;
};

}  // namespace saecgtest
