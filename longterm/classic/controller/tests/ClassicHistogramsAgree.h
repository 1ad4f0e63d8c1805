// Checks that the older controller and the engine's beat access object give the same RR
// statistics over the same beats held in each build's classes (the controller's in the older
// numbering, the engine's converted).
#pragma once

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterEngine/HolterDataGetSingleton.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace classictest {

inline size_t BeatsInBins(const std::map<int, std::vector<int>>& bins)
{
    size_t n = 0;
    for (const auto& entry : bins)
        n += entry.second.size();
    return n;
}

// Each pair {preceding class, class} in the older numbering (-1 any): equal and not empty.
// Returns the beats each pair lists, in order.
inline std::vector<size_t> ExpectSamePairHistograms(CFileCtrlEx& controller, CHolterDataGetSingleton& engine,
                                                    const std::vector<std::pair<int, int>>& pairs)
{
    std::vector<size_t> listed;
    const auto engineClass = [](int older) {
        return older == -1 ? -1 : static_cast<int>(classic::ToEngineTemplateType(older));
    };
    for (const auto& [before, type] : pairs) {
        std::map<int, std::vector<int>> older;
        std::map<int, std::vector<int>> newer;
        controller.CalcHistoInterval(before, type, older, 0, 50);
        engine.CalcHistoInterval(engineClass(before), engineClass(type), newer, 0, 50);
        EXPECT_EQ(older, newer) << before << " -> " << type;
        EXPECT_FALSE(older.empty()) << before << " -> " << type;
        listed.push_back(BeatsInBins(older));
    }
    return listed;
}

// The AF time of both: equal minutes and seconds, `episodes` episodes each. Returns the seconds.
inline int ExpectSameAFTime(CFileCtrlEx& controller, CHolterDataGetSingleton& engine, int episodes)
{
    std::map<int, int> olderMinutes;
    std::map<int, int> newerMinutes;
    int olderSeconds = 0;
    int newerSeconds = 0;
    int olderCount = 0;
    int newerCount = 0;
    controller.CalcAFTime(olderMinutes, olderSeconds, olderCount);
    engine.CalcAFTime(newerMinutes, newerSeconds, newerCount);
    EXPECT_EQ(olderMinutes, newerMinutes);
    EXPECT_EQ(olderSeconds, newerSeconds);
    EXPECT_EQ(olderCount, episodes);
    EXPECT_EQ(newerCount, episodes);
    EXPECT_FALSE(olderMinutes.empty());
    return olderSeconds;
}

}  // namespace classictest
