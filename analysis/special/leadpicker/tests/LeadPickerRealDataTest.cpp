// MIT-BIH record 100 (30 min at 360 Hz): its two leads and a third channel of low-amplitude noise
// written as one interleaved raw recording; five minutes of every ten are analysed.
#include <lead_picker/LeadPicker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Wfdb.h"

namespace fs = std::filesystem;

TEST(LeadPickerRealData, Mitbih100WithANoiseChannel)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea", &header, &samples, &error)) << error;
    ASSERT_EQ(samples.size(), 2u);
    const std::size_t frames = samples[0].size();
    std::vector<int16_t> raw;
    raw.reserve(frames * 3);
    // The fixed seed gives the same noise on every run.
    unsigned state = 12345;
    for (std::size_t f = 0; f < frames; ++f) {
        // Each frame is lead 0, lead 1, noise, the interleaving the chooser reads by stride.
        for (int lead = 0; lead < 2; ++lead)
            raw.push_back(static_cast<int16_t>(samples[static_cast<std::size_t>(lead)][f] - header.signals[static_cast<std::size_t>(lead)].baseline));
        state = state * 1664525u + 1013904223u;
        // The top five bits give 0..31, so the noise runs from -16 to 15.
        raw.push_back(static_cast<int16_t>(static_cast<int>(state >> 27) - 16));  // +-16 counts
    }
    // mkdtemp replaces the X characters in place, so this string must be writable.
    std::string dir = (fs::temp_directory_path() / "leadpicker-real-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/100.raw";
    {
        // The inner scope closes and flushes the stream before the chooser opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
    }
    CHOOSELEAD_PARAM p;
    p.rawFilePath = path.c_str();
    p.analyseMinutes = 5;
    // Three full blocks in 30 minutes give two windows, at minutes 0 and 10.
    p.blockMinutes = 10;
    p.sampleRate = static_cast<int32_t>(header.frequency);
    p.channels = 3;
    // -7 is no lead index, so outputs left unwritten fail the checks below.
    int32_t out[2] = {-7, -7};
    const int32_t result = ChooseLeadPravk(&p, out);
    fs::remove_all(dir);
    std::printf("chosen leads %d, %d (result %d)\n", out[0], out[1], result);
    EXPECT_EQ(result, 1);
    // With three channels every lead qualifies whatever its heart rate, so only its low peaks keep
    // the noise from the two votes of a window. The fallback pair (1, 2) would fail here too.
    EXPECT_NE(out[0], 2);
    EXPECT_NE(out[1], 2);
    EXPECT_NE(out[0], out[1]);
    EXPECT_TRUE(out[0] == 0 || out[0] == 1);
    EXPECT_TRUE(out[1] == 0 || out[1] == 1);
}
