// Recomputation of readings from their cuff waves: the oscillometric position search that the
// long-term algorithm library VelmoraZip exports, and the shares derived from marks set by hand.
//
// The search takes the wave as GetWave returns it, last stored sample first, and looks for the
// systolic point on its higher-index side (the earlier, higher cuff pressures). The readings keep
// their marks in file order, as the recorder writes them and as the pressures lie, so positions
// are mirrored on the way in and out.
#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <VelmoraZip/AbpOscillo.h>
#include <HolterBase/EnvSingleton.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kAbpOscilloSamplesPerSecond = 32;

// A file-order position of a wave of length n as an index of the reversed wave, and back.
int32_t AbpOscilloMirror(int32_t position, int32_t n) { return n - 1 - position; }

}  // namespace

int CAbpDataMgr::AbpOscilloItemBp(std::vector<SAbpBpInfo>& readings, int index, int sysRatio, int diaRatio)
{
    if (index < 0 || static_cast<std::size_t>(index) >= readings.size())
        return 1;
    std::vector<short> wave;
    std::vector<unsigned char> pressure;
    if (GetWave(wave, index) != 0 || GetPressureData(pressure, index) != 0)
        return 1;
    SAbpBpInfo& r = readings[static_cast<std::size_t>(index)];
    const int32_t n = static_cast<int32_t>(wave.size());

    SAbpOscilloInput in;
    in.samples = wave.data();
    in.count = n;
    in.pulseRate = r.heartRate;
    in.peakIndex = AbpOscilloMirror(r.mapIndex, n);
    in.sampleRate = kAbpOscilloSamplesPerSecond;
    in.diaRatio = static_cast<float>(diaRatio) / 100.0f;
    in.sysRatio = static_cast<float>(sysRatio) / 100.0f;
    int32_t out[3] = {};
    if (wave.empty() || AbpOscillo(out, &in) != kAbpDone)
        return 1;

    // A position at or past the wave's end (the search's "none" on the systolic side) is the
    // wave's last sample.
    int32_t at[3];
    for (int k = 0; k < 3; ++k)
        at[k] = AbpOscilloMirror(std::clamp(out[k], 0, n - 1), n);
    for (const int32_t p : at)
        if (p >= static_cast<int32_t>(pressure.size()))
            return 1;  // the pressure list ends before the wave: no pressure to take

    r.sysIndex = static_cast<int16_t>(at[kAbpSystolic]);
    r.mapIndex = static_cast<int16_t>(at[kAbpMean]);
    r.diaIndex = static_cast<int16_t>(at[kAbpDiastolic]);
    r.sys = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.sysIndex)] + r.pressureBase);
    r.map = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.mapIndex)] + r.pressureBase);
    r.dia = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.diaIndex)] + r.pressureBase);
    r.pulsePressure = static_cast<int16_t>(r.sys - r.dia);
    return 0;
}

int CAbpDataMgr::AbpOscilloItemsBp()
{
    SAbpAnalysisArgu a;
    CEnvSingleton::Instance()->GetCfgABPAna(a);
    int failed = 0;
    for (std::size_t i = 0; i < m_readings.size(); ++i)
        if (AbpReadingSuccessful(m_readings[i]) &&
            AbpOscilloItemBp(m_readings, static_cast<int>(i), a.SysRatio, a.DiaRatio) != 0)
            ++failed;
    return failed;
}

int CAbpDataMgr::AbpOscilloItemRatio(std::vector<SAbpBpInfo>& readings, int index, int& sysRatio, int& diaRatio)
{
    if (index < 0 || static_cast<std::size_t>(index) >= readings.size())
        return 1;
    SAbpBpInfo r = readings[static_cast<std::size_t>(index)];
    if (r.heartRate <= 0)
        return 1;
    std::vector<short> wave;
    std::vector<unsigned char> pressure;
    if (GetWave(wave, index) != 0 || GetPressureData(pressure, index) != 0)
        return 1;
    std::reverse(wave.begin(), wave.end());  // back into file order, like the marks and pressures
    const int n = static_cast<int>(wave.size());
    const int half = static_cast<int>(60.0 / r.heartRate * kAbpOscilloSamplesPerSecond) / 2;

    // Each mark moves to the first highest sample within half a beat; the first lowest sample
    // there is the foot its height is measured from.
    int16_t* marks[3] = {&r.mapIndex, &r.sysIndex, &r.diaIndex};
    int lows[3] = {};
    for (int k = 0; k < 3; ++k) {
        const int p = *marks[k];
        if (p < 0 || p >= n || p >= static_cast<int>(pressure.size()))
            return 1;
        int mark = p;
        int low = p;
        for (int i = std::max(p - half, 1); i < std::min(p + half, n - 1); ++i) {
            if (wave[static_cast<std::size_t>(i)] > wave[static_cast<std::size_t>(mark)])
                mark = i;
            if (wave[static_cast<std::size_t>(i)] < wave[static_cast<std::size_t>(low)])
                low = i;
        }
        if (mark >= static_cast<int>(pressure.size()))
            return 1;
        *marks[k] = static_cast<int16_t>(mark);
        lows[k] = low;
    }
    const auto height = [&](int k) {
        return static_cast<double>(wave[static_cast<std::size_t>(*marks[k])]) -
               wave[static_cast<std::size_t>(lows[k])];
    };
    const double meanHeight = height(0);
    if (meanHeight == 0.0)
        return 1;  // a flat wave at the mean mark gives no share

    r.map = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.mapIndex)] + r.pressureBase);
    r.sys = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.sysIndex)] + r.pressureBase);
    r.dia = static_cast<int16_t>(pressure[static_cast<std::size_t>(r.diaIndex)] + r.pressureBase);
    r.pulsePressure = static_cast<int16_t>(r.sys - r.dia);
    readings[static_cast<std::size_t>(index)] = r;
    sysRatio = static_cast<int>(height(1) / meanHeight * 100);
    diaRatio = static_cast<int>(height(2) / meanHeight * 100);
    return 0;
}
