// Pacing classification: the pairing windows, atrial, ventricular and dual pacing, spikes without
// a beat, and spikes after the last beat (run under AddressSanitizer: never read past the spikes).
#include <VelmoraZip/Pacing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Runs HPaceClass and returns one entry per spike, in the order of the spikes.
std::vector<PaceClassItem> Classify(std::vector<int32_t> spikes, std::vector<int32_t> beats, int rate = 1000)
{
    // Exactly PaceCount entries, so that a write past them shows under AddressSanitizer.
    auto out = std::make_unique<PaceClassItem[]>(std::max<std::size_t>(spikes.size(), 1));
    // No expected entry contains a 9, so an entry that HPaceClass leaves unwritten fails the
    // comparison.
    for (std::size_t i = 0; i < spikes.size(); ++i)
        out[i] = {9, 9, 9, 9};
    PaceClassInput in;
    in.PacePos = spikes.data();
    in.PaceCount = static_cast<int32_t>(spikes.size());
    in.BeatPos = beats.data();
    in.BeatCount = static_cast<int32_t>(beats.size());
    in.SampleRate = rate;
    EXPECT_EQ(HPaceClass(out.get(), &in), kPaceDone);
    return {out.get(), out.get() + spikes.size()};
}

// All four fields count: a spike reported in the wrong chamber's field fails even when Kind and
// BeatPos agree.
bool Equal(const PaceClassItem& a, const PaceClassItem& b)
{
    return a.Kind == b.Kind && a.BeatPos == b.BeatPos && a.AtrialSpike == b.AtrialSpike &&
           a.VentricularSpike == b.VentricularSpike;
}

TEST(Pacing, Cases)
{
    // Classify's default rate of 1000 Hz makes one sample one millisecond, so differences between
    // positions read directly as the windows: 10000 - 9600 = 400 still pairs, 10000 - 9599 = 401
    // does not. Entries list Kind, BeatPos, AtrialSpike and VentricularSpike. An unpaired spike
    // has Kind 0 but still names the following beat, or 0 if there is none. In a dual pair each
    // spike keeps its own entry: both have Kind 3 and the same beat, one filling the atrial field
    // and the other the ventricular.
    const struct {
        const char* what;
        std::vector<int32_t> spikes;
        std::vector<int32_t> beats;
        std::vector<PaceClassItem> entries;  // all PaceCount entries
    } cases[] = {
        {"400 ms before pairs", {9600}, {10000}, {{1, 10000, 9600, 0}}},
        {"401 ms before does not", {9599}, {10000}, {{0, 10000, 0, 9599}}},
        {"150 ms after pairs (and is ventricular)", {10150}, {10000}, {{2, 10000, 0, 10150}}},
        {"151 ms after does not", {10151}, {10000}, {{0, 0, 0, 10151}}},
        {"100 before: ventricular", {9900}, {10000}, {{2, 10000, 0, 9900}}},
        {"300 before: atrial", {9700}, {10000}, {{1, 10000, 9700, 0}}},
        {"160 and 20 before: dual", {9840, 9980}, {10000}, {{3, 10000, 9840, 0}, {3, 10000, 0, 9980}}},
        {"1000 before the next beat: no beat of its own", {9000, 10900}, {10000, 11000},
         {{0, 10000, 0, 9000}, {2, 11000, 0, 10900}}},
        {"two spikes before the window both name the beat", {5000, 6000}, {10000},
         {{0, 10000, 5000, 0}, {0, 10000, 6000, 0}}},
        {"beats without spikes are skipped", {11950}, {10000, 11000, 12000}, {{2, 12000, 0, 11950}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = Classify(c.spikes, c.beats);
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_TRUE(Equal(entries[i], c.entries[i]))
                << i << ": " << entries[i].Kind << " " << entries[i].BeatPos << " " << entries[i].AtrialSpike << " "
                << entries[i].VentricularSpike;
    }
}

TEST(Pacing, SpikesAfterTheLastBeat)
{
    // In the first case 9900 can pair with the only beat, which leaves three spikes with no beat
    // after them. In the second BeatCount is 0 and the data pointer of the empty vector may be
    // null.
    const struct {
        const char* what;
        std::vector<int32_t> spikes;
        std::vector<int32_t> beats;
    } cases[] = {
        {"one beat, spikes after its window", {9900, 20000, 30000, 40000}, {10000}},
        {"no beats at all", {1000, 2000, 3000}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto entries = Classify(c.spikes, c.beats);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Kind == kPaceSpikeWithoutBeat) {
                EXPECT_EQ(entries[i].BeatPos, 0) << i;  // no following beat: the engine ignores it
            }
            // Only general rules are checked here, not exact entries. A Kind still at Classify's
            // fill value of 9 would exceed the dual kind and fail.
            EXPECT_LE(entries[i].Kind, kPaceDual) << i;
        }
    }
}

TEST(Pacing, NothingToDo)
{
    // The 7s are a marker: Kind must still be 7 after the calls with no usable spikes, which shows
    // that the entry was not written.
    PaceClassItem untouched = {7, 7, 7, 7};
    const int32_t beat = 1000;
    PaceClassInput in;
    in.PacePos = nullptr;
    in.PaceCount = 0;
    in.BeatPos = &beat;
    in.BeatCount = 1;
    in.SampleRate = 1000;
    EXPECT_EQ(HPaceClass(&untouched, &in), kPaceDone);
    EXPECT_EQ(untouched.Kind, 7);
    EXPECT_EQ(HPaceClass(&untouched, nullptr), kPaceDone);
    // PacePos is still null, so the count alone must not lead HPaceClass to read a spike or write
    // an entry.
    in.PaceCount = 1;  // spikes announced but missing
    EXPECT_EQ(HPaceClass(&untouched, &in), kPaceDone);
    EXPECT_EQ(untouched.Kind, 7);
}

}  // namespace
