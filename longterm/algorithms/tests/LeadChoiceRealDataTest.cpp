// Lead choice on three-channel recordings made from MIT-BIH 100 and 208 and SVDB 800: their two
// real leads and a silent third channel. The two real leads are chosen, never the silent one.
#include "LongTermRecordingFixture.h"

#include <VelmoraZip/LeadChoice.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using LeadChoiceRealData = holtertest::TemporaryFolderTest;

TEST_F(LeadChoiceRealData, RealLeadsBeforeTheSilentOne)
{
    for (const char* name : {"100", "208", "800"}) {
        holtertest::LongTermRecording rec;
        ASSERT_TRUE(holtertest::MakeLongTermRecording(name, dir_ / (std::string(name) + ".dat"), &rec)) << name;
        const std::string path = rec.path.string();
        CHOOSELEAD_PARAM p;
        p.rawFilePath = path.c_str();
        p.sampleRate = rec.rate;
        p.channels = rec.channels;
        int32_t out[2] = {-9, -9};
        ASSERT_EQ(ChooseLeadPravk(&p, out), kLeadChosen) << name;
        EXPECT_NE(out[0], 2) << name;
        EXPECT_NE(out[1], 2) << name;
        EXPECT_NE(out[0], out[1]) << name;
        std::printf("%s: channels %d, %d chosen\n", name, out[0], out[1]);
    }
}

}  // namespace
