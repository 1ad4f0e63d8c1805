// Recomputing readings from their cuff waves through the data manager, on a synthetic cuff
// deflation written into the open case's data file: the positions found are the oscillometric
// points computed here from the deflation's own construction.
#include "AbpCaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace abptest {
namespace {

constexpr int kDeflationSamples = 960;  // 30 s at 32 samples per second
constexpr int kBeatSamples = 32;        // 60 bpm
constexpr int kFirstBeat = 16;
constexpr int kPressureBase = 20;

// A cuff deflating from 180 to 40 mmHg with 1 Hz oscillations under a Gaussian envelope peaking
// halfway, sampled in time order as the recorder stores it.
struct Deflation {
    Deflation()
    {
        for (int t = 0; t < kDeflationSamples; ++t)
            pressure.push_back(180.0 - 140.0 * t / (kDeflationSamples - 1));
        for (int t = kFirstBeat; t < kDeflationSamples; t += kBeatSamples) {
            beats.push_back(t);
            amplitudes.push_back(600.0 * std::exp(-0.5 * std::pow((t - 480) / 256.0, 2)));
        }
        for (int t = 0; t < kDeflationSamples; ++t) {
            double v = 20.0 * pressure[t];
            for (std::size_t k = 0; k < beats.size(); ++k)
                v += amplitudes[k] * std::exp(-0.5 * std::pow((t - beats[k]) / 2.0, 2));
            wave.push_back(static_cast<short>(std::lround(v)));
        }
    }
    // The stored pressure byte at sample t (mmHg above the base).
    int Byte(int t) const { return static_cast<int>(std::lround(pressure[t])) - kPressureBase; }
    // The oscillometric points: the largest oscillation, and on each side of it the first beat
    // whose oscillation is below the given share of it (systolic on the earlier, higher side).
    int Largest() const
    {
        return static_cast<int>(std::max_element(amplitudes.begin(), amplitudes.end()) - amplitudes.begin());
    }
    int FirstBelow(double share, int step) const
    {
        const int m = Largest();
        for (int k = m + step; k >= 0 && k < static_cast<int>(beats.size()); k += step)
            if (amplitudes[k] < share * amplitudes[m])
                return k;
        return -1;
    }
    std::vector<double> pressure;
    std::vector<int> beats;
    std::vector<double> amplitudes;
    std::vector<short> wave;
};

// The data file block of one reading: the wave ended by its marker (0xFF00, the wave starts
// high), then the pressure bytes ended by 0.
std::string Block(const std::vector<short>& wave, const std::vector<int>& bytes)
{
    std::string b(3072, '\0');
    for (std::size_t i = 0; i < wave.size() && i < 1023; ++i) {
        b[2 * i] = static_cast<char>(wave[i] & 0xFF);
        b[2 * i + 1] = static_cast<char>((wave[i] >> 8) & 0xFF);
    }
    const std::size_t end = std::min<std::size_t>(wave.size(), 1023);
    b[2 * end] = '\x00';
    b[2 * end + 1] = '\xFF';
    for (std::size_t i = 0; i < bytes.size() && i < 1024; ++i)
        b[2048 + i] = static_cast<char>(bytes[i]);
    return b;
}

// A reading that must come back unchanged, at its index in the data file.
struct FailureCase {
    const char* what;
    int index;
    SAbpBpInfo reading;
};

class AbpRecompute : public AbpCase {
protected:
    // Writes the deflation as the blocks of `count` readings, the pressure list of block k cut
    // after cut[k] bytes when given.
    void WriteDeflation(int count, const std::vector<int>& cut = {})
    {
        std::string file;
        for (int k = 0; k < count; ++k) {
            std::vector<int> bytes;
            const int n = k < static_cast<int>(cut.size()) ? cut[k] : kDeflationSamples;
            for (int t = 0; t < n; ++t)
                bytes.push_back(d.Byte(t));
            file += Block(d.wave, bytes);
        }
        WriteBytes(dataPath, file);
    }
    SAbpBpInfo DeflationReading(int status = 0) const
    {
        SAbpBpInfo r = Reading(1, 0, 133, 77, 99, 60, status);
        r.pressureBase = kPressureBase;
        r.mapIndex = 470;  // the recorder's mark near the largest oscillation
        r.sysIndex = 111;
        r.diaIndex = 777;
        return r;
    }
    // The pressure the manager should report at sample t.
    int PressureAt(int t) const { return d.Byte(t) + kPressureBase; }

    Deflation d;
};

TEST_F(AbpRecompute, AllReadingsFindTheOscillometricPoints)
{
    // One beat's pressure drop: 140 mmHg over 959 samples, 32 samples a beat.
    const double beatDrop = 140.0 * kBeatSamples / (kDeflationSamples - 1);
    WriteDeflation(3);
    SAbpBpInfo failed = DeflationReading(3);  // a failed measurement is not recomputed
    UseReadings({DeflationReading(0), failed, DeflationReading(16)});
    EXPECT_EQ(Mgr().AbpOscilloItemsBp(), 0);

    const int m = d.Largest();
    const int s = d.FirstBelow(0.45, -1);  // the settings' shares: SysRatio 45, DiaRatio 68
    const int g = d.FirstBelow(0.68, +1);
    ASSERT_GE(s, 0);
    ASSERT_GE(g, 0);
    const std::vector<SAbpBpInfo> r = Mgr().GetAbpBpInfo();
    for (int i : {0, 2}) {
        EXPECT_NEAR(r[i].map, d.pressure[d.beats[m]], beatDrop) << i;
        EXPECT_NEAR(r[i].sys, d.pressure[d.beats[s]], beatDrop) << i;
        EXPECT_NEAR(r[i].dia, d.pressure[d.beats[g]], beatDrop) << i;
        EXPECT_EQ(r[i].map, PressureAt(r[i].mapIndex));
        EXPECT_EQ(r[i].sys, PressureAt(r[i].sysIndex));
        EXPECT_EQ(r[i].dia, PressureAt(r[i].diaIndex));
        EXPECT_EQ(r[i].pulsePressure, r[i].sys - r[i].dia);
        EXPECT_LT(r[i].sysIndex, r[i].mapIndex) << "the systolic point comes first in the wave";
        EXPECT_LT(r[i].mapIndex, r[i].diaIndex);
    }
    EXPECT_EQ(std::memcmp(&r[1], &failed, sizeof failed), 0);
    std::printf("deflation: MAP %d at %d (beat %d, %.1f), SYS %d at %d (%.1f), DIA %d at %d (%.1f)\n", r[0].map,
                r[0].mapIndex, d.beats[m], d.pressure[d.beats[m]], r[0].sys, r[0].sysIndex, d.pressure[d.beats[s]],
                r[0].dia, r[0].diaIndex, d.pressure[d.beats[g]]);
}

TEST_F(AbpRecompute, FailuresLeaveTheReadingUnchanged)
{
    // Reading 0 has its pressure list cut before the mean point; reading 1 has no block at all.
    WriteDeflation(1, {300});
    SAbpBpInfo zeroRate = DeflationReading();
    zeroRate.heartRate = 0;
    SAbpBpInfo farMark = DeflationReading();
    farMark.mapIndex = 2000;
    const FailureCase cases[] = {
        {"position beyond the pressure list", 0, DeflationReading()},
        {"no wave in the data file", 1, DeflationReading()},
        {"heart rate 0", 0, zeroRate},
        {"mark outside the wave", 0, farMark},
    };
    for (const FailureCase& c : cases) {
        std::vector<SAbpBpInfo> readings{c.reading, c.reading};
        UseReadings(readings);
        EXPECT_EQ(Mgr().AbpOscilloItemBp(readings, c.index, 45, 68), 1) << c.what;
        EXPECT_EQ(std::memcmp(&readings[c.index], &c.reading, sizeof c.reading), 0) << c.what;
    }
    std::vector<SAbpBpInfo> readings{DeflationReading(), DeflationReading(16)};
    UseReadings(readings);
    EXPECT_EQ(Mgr().AbpOscilloItemsBp(), 2) << "both readings fail";
}

TEST_F(AbpRecompute, SystolicSearchWithoutAnswerTakesTheFirstSample)
{
    // A share of 0 finds no beat on the systolic side: the search answers the wave's end, which
    // is stored as the last position of the reversed wave, sample 0 in file order.
    WriteDeflation(1);
    std::vector<SAbpBpInfo> readings{DeflationReading()};
    UseReadings(readings);
    ASSERT_EQ(Mgr().AbpOscilloItemBp(readings, 0, 0, 68), 0);
    EXPECT_EQ(readings[0].sysIndex, 0);
    EXPECT_EQ(readings[0].sys, 180);
}

TEST_F(AbpRecompute, SharesFromHandSetMarks)
{
    WriteDeflation(1);
    const int m = d.Largest();
    const int s = d.FirstBelow(0.45, -1);
    const int g = d.FirstBelow(0.68, +1);
    SAbpBpInfo r = DeflationReading();
    r.mapIndex = static_cast<int16_t>(d.beats[m] + 5);  // within half a beat of each peak
    r.sysIndex = static_cast<int16_t>(d.beats[s] - 7);
    r.diaIndex = static_cast<int16_t>(d.beats[g] + 3);
    std::vector<SAbpBpInfo> readings{r};
    UseReadings(readings);
    int sysRatio = -1, diaRatio = -1;
    ASSERT_EQ(Mgr().AbpOscilloItemRatio(readings, 0, sysRatio, diaRatio), 0);
    EXPECT_EQ(readings[0].mapIndex, d.beats[m]);
    EXPECT_EQ(readings[0].sysIndex, d.beats[s]);
    EXPECT_EQ(readings[0].diaIndex, d.beats[g]);
    EXPECT_EQ(readings[0].map, PressureAt(d.beats[m]));
    EXPECT_EQ(readings[0].sys, PressureAt(d.beats[s]));
    EXPECT_EQ(readings[0].dia, PressureAt(d.beats[g]));
    EXPECT_EQ(readings[0].pulsePressure, readings[0].sys - readings[0].dia);
    // Heights above the lowest sample of the half-beat window around the mark as set, which is
    // the window's last sample (down the cuff slope): the oscillation plus that stretch of slope.
    const double perSample = 20.0 * 140.0 / (kDeflationSamples - 1);
    const auto height = [&](int beat, int offset) { return d.amplitudes[beat] + perSample * (offset + 15); };
    EXPECT_NEAR(sysRatio, 100 * height(s, -7) / height(m, 5), 1.5);
    EXPECT_NEAR(diaRatio, 100 * height(g, 3) / height(m, 5), 1.5);
}

TEST_F(AbpRecompute, SharesRefusedWithoutAnswer)
{
    // A heart rate of 0, a flat wave and a mark beyond the pressures give no shares: the reading
    // and the shares stay as they were.
    const std::vector<short> flat(kDeflationSamples, 3000);
    std::vector<int> bytes(kDeflationSamples, 100);
    std::string file = Block(d.wave, bytes) + Block(flat, bytes);
    std::vector<int> shortBytes(200, 100);
    file += Block(d.wave, shortBytes);
    WriteBytes(dataPath, file);
    SAbpBpInfo zeroRate = DeflationReading();
    zeroRate.heartRate = 0;
    const FailureCase cases[] = {{"heart rate 0", 0, zeroRate}, {"flat wave", 1, DeflationReading()},
                 {"mark beyond the pressures", 2, DeflationReading()}, {"no such block", 3, DeflationReading()}};
    for (const FailureCase& c : cases) {
        std::vector<SAbpBpInfo> readings(4, c.reading);
        UseReadings(readings);
        int sysRatio = 45, diaRatio = 68;
        EXPECT_EQ(Mgr().AbpOscilloItemRatio(readings, c.index, sysRatio, diaRatio), 1) << c.what;
        EXPECT_EQ(std::memcmp(&readings[c.index], &c.reading, sizeof c.reading), 0) << c.what;
        EXPECT_EQ(sysRatio, 45) << c.what;
        EXPECT_EQ(diaRatio, 68) << c.what;
    }
}

}  // namespace
}  // namespace abptest
