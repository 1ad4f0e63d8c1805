// The recording reader on real recordings with the real algorithm library (program folder):
// MIT-BIH 100 as a three-channel recording with its reference beats in the beat container, read
// as 10-second display windows; PTB s0010_re as a twelve-channel recording, whose SAECG leads
// are compared with the recorded Frank leads and averaged by SAECG_Detect.
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <HolterRecording/ReaderMath.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterResults.h>
#include <VelmoraZip/Saecg.h>

#include "LongTermRecording.h"
#include "Wfdb.h"
#include "XyzBeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// XDG_DATA_HOME must be set in the test environment, because a path cannot be built from a null
// pointer.
fs::path Home() { return fs::path(std::getenv("XDG_DATA_HOME")); }

// Fills the process-wide patient, filter and screen singletons. It has to run before BindReader,
// which takes its wave description from the patient set here.
void OpenCase(int channels, int rate, int adGain, const fs::path& data)
{
    SRecordInfo record;
    record.LeadType = static_cast<int16_t>(channels);
    record.SampleRate = rate;
    record.ADGain = adGain;
    record.DataFilePath = data.string();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(record);
    SFilterCfg filter;
    filter.LowPassFilter = 1;
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    // 96 dpi is 96 / 25.4, about 3.78 pixels per mm.
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
}

// The R position doubles as the container key. The template type keeps its default, and the SAECG
// test relies on that when it expects a normal flag of 1 for each beat.
void AddNormalBeat(CHolterMapData<tagDecResult>& beats, int32_t r)
{
    tagDecResult beat;
    beat.R = r;
    beats.AddKey(r, beat);
}

// The reader bound to the file, the beats and the open case's wave description.
CHolterEcgRecordReader& BindReader(CHolterRecordingBase& file, CHolterMapData<tagDecResult>& beats)
{
    // The reader is the shared instance, so each test binds file, wave description and beats anew
    // before it reads. File and beats are locals of the test and must live until its last read.
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    reader.SetFileInterface(&file);
    reader.SetWaveInfo(wave);
    reader.SetQRSResultPtr(&beats);
    return reader;
}

// Every 10-second window of 1000 points flags each reference beat up to its last closed boundary
// exactly once, with the beat's R position, and no frame that holds no beat.
TEST(RecordReaderRealData, WindowsOfMitBih100FlagTheReferenceBeats)
{
    fs::create_directories(Home());
    holtertest::LongTermRecording rec;
    ASSERT_TRUE(holtertest::MakeLongTermRecording("100", Home() / "100.dat", &rec));
    ASSERT_EQ(rec.rate, 360);
    OpenCase(3, rec.rate, rec.adGain, rec.path);
    CHolterMapData<tagDecResult> beats;
    for (int64_t r : rec.referenceBeats)
        AddNormalBeat(beats, static_cast<int32_t>(r));
    CHolterRecordingBase file(rec.path.string(), true);
    CHolterEcgRecordReader& reader = BindReader(file, beats);

    // At 360 Hz a window is 3600 frames, so a point covers 3.6 frames and its boundaries fall
    // unevenly: 3, 8, 11, 15.
    const int window = 10 * rec.rate, points = 1000;
    const double length = static_cast<double>(file.GetLength());
    size_t flaggedTotal = 0, windows = 0;
    for (int64_t first = 0; first < rec.frames; first += window, ++windows) {
        SCOPED_TRACE(testing::Message() << "window at frame " << first);
        int start = -1;
        std::vector<SWaveData> out(3);
        // Half a frame past the window's first byte, so that the truncated position lands on it.
        reader.ReadMultiWaveData(start, out, {WAVE_I, WAVE_II}, (static_cast<double>(first) * 6 + 3) / length, window,
                                 points);
        ASSERT_EQ(start, first);
        // The last window may reach past the recording, and then only the remaining frames can
        // carry beats.
        const int64_t read = std::min<int64_t>(window, rec.frames - first);
        // The last boundary that a frame read reaches.
        int64_t closed = -1;
        // Boundary number `points` equals the window length, which no frame index reaches, so the
        // loop stops one short. In a full window the last closed boundary is ceil(999 * 3.6) =
        // 3597, and beats on frames 3598 and 3599 stay unflagged.
        for (int k = 1; k < points; ++k) {
            const int64_t b = holter_reader::DecimationBoundary(k, window, points);
            if (b < read)
                closed = b;
        }
        // Counts the flagged points per beat position, so that a beat flagged twice shows up as 2
        // and not merely as present.
        std::map<int, int> flagged;
        for (const tagWaveData& p : out[0])
            if (p.BeatFlag != 0)
                ++flagged[p.BeatPos];
        ASSERT_EQ(out[0].size(), out[1].size());
        for (size_t i = 0; i < out[0].size(); ++i)
            ASSERT_EQ(out[0][i].BeatPos, out[1][i].BeatPos) << "both leads carry the same beats";
        for (int64_t r : rec.referenceBeats) {
            if (r < first || r >= first + read)
                continue;
            const int times = flagged.count(static_cast<int>(r)) ? flagged[static_cast<int>(r)] : 0;
            EXPECT_EQ(times, r <= first + closed ? 1 : 0) << "beat at " << r;
            // Matched beats are taken out, so whatever is left after the loop was flagged without
            // a reference beat in this window.
            flagged.erase(static_cast<int>(r));
        }
        EXPECT_TRUE(flagged.empty()) << "a point flags a frame without a beat";
        for (const tagWaveData& p : out[0])
            flaggedTotal += p.BeatFlag;
    }
    std::printf("MIT-BIH 100: %zu windows of 10 s, %zu of %zu reference beats flagged\n", windows, flaggedTotal,
                rec.referenceBeats.size());
    // A full window can lose only beats on its last two frames, hence a bound of 99 percent
    // instead of equality.
    EXPECT_GT(flaggedTotal, rec.referenceBeats.size() * 99 / 100);
}

// Samples of a signal minus its centred one-second moving mean.
std::vector<double> WithoutBaseline(const std::vector<double>& v, int rate)
{
    // prefix[i] is the sum of the first i samples, so the sum over a..b-1 is prefix[b] -
    // prefix[a], and each mean costs two lookups whatever the rate.
    std::vector<double> prefix(v.size() + 1, 0.0);
    for (size_t i = 0; i < v.size(); ++i)
        prefix[i + 1] = prefix[i] + v[i];
    std::vector<double> out(v.size());
    const int64_t half = rate / 2, n = static_cast<int64_t>(v.size());
    for (int64_t i = 0; i < n; ++i) {
        // The span is clipped at both ends and the divisor b - a shrinks with it. At 1000 Hz an
        // inner sample averages 1001 values, the very first only 501.
        const int64_t a = std::max<int64_t>(i - half, 0), b = std::min<int64_t>(i + half + 1, n);
        out[static_cast<size_t>(i)] = v[static_cast<size_t>(i)] - (prefix[static_cast<size_t>(b)] - prefix[static_cast<size_t>(a)]) / static_cast<double>(b - a);
    }
    return out;
}

// Pearson correlation over the half-open range from..to. The range must not be empty and both
// signals must vary in it, or the quotient divides by zero.
double Correlation(const std::vector<double>& a, const std::vector<double>& b, size_t from, size_t to)
{
    double ma = 0, mb = 0;
    for (size_t i = from; i < to; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(to - from);
    mb /= static_cast<double>(to - from);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = from; i < to; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// The twelve standard leads of PTB s0010_re as a twelve-channel recording: the derived X and Y
// follow the recorded Frank leads, and the signal-averaged ECG runs on the derived leads.
TEST(RecordReaderRealData, SaecgLeadsOfPtbFollowTheFrankLeads)
{
    fs::create_directories(Home());
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error))
        << error;
    // Signals 0 to 11 become the recording's channels; 12 to 14 are the recorded X, Y and Z that
    // the derived leads are compared with.
    ASSERT_EQ(signals.size(), 15u);
    const int rate = static_cast<int>(header.frequency), gain = static_cast<int>(header.signals[0].gain);
    const size_t frames = signals[0].size();
    std::vector<int16_t> interleaved(frames * 12);
    // The recording stores all channels of one frame next to each other, so channel c of frame f
    // goes to f * 12 + c. Clamping first keeps the narrowing to 16 bits from wrapping.
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < 12; ++c)
            interleaved[f * 12 + c] = static_cast<int16_t>(std::clamp(signals[c][f], -32768, 32767));
    const fs::path path = Home() / "s0010_re.dat";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader's file object opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(interleaved.data()), static_cast<std::streamsize>(interleaved.size() * 2));

    saecgtest::XyzRecording frank;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", 1, &frank, &error)) << error;
    CHolterMapData<tagDecResult> beats;
    for (int32_t r : frank.r)
        AddNormalBeat(beats, r);
    OpenCase(12, rate, gain, path);
    CHolterRecordingBase file(path.string(), true);
    CHolterEcgRecordReader& reader = BindReader(file, beats);

    // Integer division drops a last partial second, so the lengths expected below are whole
    // multiples of the rate.
    const int seconds = static_cast<int>(frames) / rate;
    std::vector<int> x, y, z, index, normal;
    reader.GetSAECGXYZLeadData(x, y, z, index, normal, 0, seconds);
    ASSERT_EQ(x.size(), static_cast<size_t>(seconds) * rate);
    // Only beats inside the whole seconds read can have an index; one in the dropped remainder is
    // not counted.
    ASSERT_EQ(index.size(), static_cast<size_t>(std::count_if(frank.r.begin(), frank.r.end(),
                                                               [&](int32_t r) { return r < seconds * rate; })));
    EXPECT_TRUE(std::all_of(normal.begin(), normal.end(), [](int n) { return n == 1; }));

    const size_t n = x.size();
    const std::vector<int>* derived[3] = {&x, &y, &z};
    double r[3];
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<double> a(derived[axis]->begin(), derived[axis]->end());
        std::vector<double> b(signals[12 + static_cast<size_t>(axis)].begin(),
                              signals[12 + static_cast<size_t>(axis)].begin() + static_cast<std::ptrdiff_t>(n));
        // The first and last second are left out, because near the ends the moving mean is
        // one-sided and would distort the comparison.
        r[axis] = Correlation(WithoutBaseline(a, rate), WithoutBaseline(b, rate), static_cast<size_t>(rate),
                              n - static_cast<size_t>(rate));
    }
    std::printf("PTB s0010_re: derived against recorded Frank leads, r(X) = %.3f, r(Y) = %.3f, r(Z) = %.3f\n", r[0],
                r[1], r[2]);
    // X and Y have to pass a bound; r(Z) is only printed.
    EXPECT_GT(r[0], 0.9);
    EXPECT_GT(r[1], 0.9);

    // The detector gets the leads one after another, not interleaved: X at 0, Y at n, Z at 2n,
    // with n as the stride.
    std::vector<int32_t> leads(3 * n);
    for (size_t i = 0; i < n; ++i) {
        leads[i] = x[i];
        leads[n + i] = y[i];
        leads[2 * n + i] = z[i];
    }
    // The input structure holds bare pointers into these vectors and into leads, so all three must
    // stay alive and unresized until SAECG_Detect returns.
    std::vector<int32_t> positions(index.begin(), index.end()), flags(normal.begin(), normal.end());
    SAECG_IN in;
    in.samples = leads.data();
    in.stride = static_cast<int32_t>(n);
    in.sampleRate = rate;
    in.gain = gain;
    in.beatCount = static_cast<int32_t>(positions.size());
    in.rPositions = positions.data();
    in.acceptFlags = flags.data();
    auto out = std::make_unique<SAECG_OUT>();
    ASSERT_EQ(SAECG_Detect(out.get(), &in), 0);
    // ms turns a length in samples into milliseconds, uv an amplitude in AD units into microvolts.
    const double ms = 1000.0 / rate, uv = 1000.0 / gain;
    std::printf("PTB s0010_re, derived X, Y, Z: %d of %zu beats averaged; QRSd %.0f ms, fQRSd %.0f ms, LAS40 %d ms, "
                "RMS40 %.1f uV, noise %.2f uV, verdict %d\n",
                out->acceptedBeats, positions.size(), out->qrsDuration * ms, out->fqrsDuration * ms, out->las40,
                out->rms40 * uv, out->noise, out->lateVerdict);
    // More than half of the beats must enter the average, and the QRS duration must lie between 80
    // and 200 ms, a range wide enough not to depend on exact detector output.
    EXPECT_GT(out->acceptedBeats, static_cast<int>(positions.size()) / 2);
    EXPECT_GE(out->qrsDuration * ms, 80);
    EXPECT_LE(out->qrsDuration * ms, 200);
}

}  // namespace
