// The frequency-domain cardiogram of one window.
#include <HolterEngine/FcgWindow.h>

#include "RecordingFrames.h"

#include <algorithm>
#include <vector>

namespace {

// How many values an output array must hold: the functions write a whole spectrum (at most 1023
// bins) or a whole lag axis (2L + 1 lags with L below twice the rate) whatever the input length,
// so the arrays are sized for the larger of that and the window.
size_t FcgOutputCapacity(int count, int rate)
{
    // The three candidates are the window itself, a spectrum and a lag axis. A 250 Hz rate gives 4
    // * 250 + 1 = 1001 lags, so a short window gets 1024 slots; at 500 Hz the 2001 lags decide.
    const int64_t lags = 4 * static_cast<int64_t>(std::max(rate, 0)) + 1;
    return static_cast<size_t>(std::max<int64_t>({count, 1024, lags}));
}

// Copies the first n values of two outputs into a part of the record; n is held to the arrays.
template <typename First>
void FcgKeep(SFCGPart& part, const First* first, const float* second, int32_t n, size_t capacity, float scale)
{
    // A negative n becomes 0 and one beyond the capacity is cut, so the pointer sums below stay
    // inside both arrays.
    const size_t kept = static_cast<size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(capacity)));
    part.First.assign(first, first + kept);
    part.Second.assign(second, second + kept);
    part.Count = static_cast<int32_t>(kept);
    // The scale applies to First only; Second keeps the values the entry wrote.
    if (scale != 1.0f)
        for (float& value : part.First)
            value *= scale;
}

void FcgEmpty(SFCGPart& part)
{
    part.First.clear();
    part.Second.clear();
    part.Count = 0;
}

}  // namespace

namespace holter_engine {

FcgWindowRead CalcFCG(const std::string& path, int channels, int64_t first, int rate, int adGain,
                      const FcgEntries& entries, const FcgScales& scales, SFCG& out)
{
    FcgWindowRead window;
    // Each early return hands back the default window and leaves `out` as the caller passed it, so
    // `window.frames` has to be looked at before `out`.
    if (first < 0 || rate <= 0)
        return window;
    const int width = std::max(channels, 1);
    RecordingFrames file(path, width);
    if (!file.IsOpen())
        return window;
    std::vector<int16_t> frames;
    // The read may give fewer frames than asked for, so everything below works with the count it
    // returned.
    const int64_t got = file.Read(first, static_cast<int64_t>(kFcgWindowSeconds) * rate, frames);
    if (got <= 0)
        return window;
    const int count = static_cast<int>(got);
    window.frames = count;
    // Both leads are held to the last one the recording has; with a single channel x and y are the
    // same lead.
    window.firstLead = std::min(kFcgFirstLead, width - 1);
    window.secondLead = std::min(kFcgSecondLead, width - 1);
    std::vector<int16_t> x(static_cast<size_t>(count));
    std::vector<int16_t> y(static_cast<size_t>(count));
    for (size_t i = 0; i < x.size(); ++i) {
        // Frames are interleaved: with 12 channels, sample 2 of lead 1 stands at 2 * 12 + 1 = 25.
        x[i] = frames[i * static_cast<size_t>(width) + static_cast<size_t>(window.firstLead)];
        y[i] = frames[i * static_cast<size_t>(width) + static_cast<size_t>(window.secondLead)];
    }

    const size_t capacity = FcgOutputCapacity(count, rate);
    // The calls below share these two buffers, so each result must be copied out by FcgKeep before
    // the next entry runs.
    std::vector<float> out1(capacity);
    std::vector<float> out2(capacity);
    int32_t n = 0;

    std::fill(std::begin(out.PIH.Findings), std::end(out.PIH.Findings), 0);
    if (entries.pih != nullptr) {
        n = 0;
        entries.pih(x.data(), y.data(), count, rate, out1.data(), out2.data(), &n, out.PIH.Findings);
        FcgKeep(out.PIH, out1.data(), out2.data(), n, capacity, scales.pih);
    } else {
        FcgEmpty(out.PIH);
    }
    out.PIH.Text.clear();

    // The count is reset before each call, so an entry that does not set it yields an empty part
    // instead of the previous count.
    const auto pair = [&](auto fn, SFCGFindingPart& part) {
        part.Finding = 0;
        if (fn == nullptr) {
            FcgEmpty(part);
            return;
        }
        n = 0;
        fn(x.data(), y.data(), count, rate, out1.data(), out2.data(), &n, &part.Finding);
        FcgKeep(part, out1.data(), out2.data(), n, capacity, 1.0f);
    };
    pair(entries.phaseFrequency, out.PhaseFrequency);

    const auto spectrum = [&](const std::vector<int16_t>& s, int mode, float scale, SFCGSpectrumPart& part) {
        std::fill(std::begin(part.Findings), std::end(part.Findings), 0);
        if (entries.autoPowerSpectrum == nullptr) {
            FcgEmpty(part);
            return;
        }
        n = 0;
        entries.autoPowerSpectrum(s.data(), count, rate, adGain, mode, out1.data(), out2.data(), &n, part.Findings);
        FcgKeep(part, out1.data(), out2.data(), n, capacity, scale);
    };
    // The first spectrum part comes from the second lead, the second from the first; mode and
    // scale go with the part.
    spectrum(y, 2, scales.spectrum1, out.Spectrum1);
    spectrum(x, 1, scales.spectrum2, out.Spectrum2);

    pair(entries.rf, out.RF);

    if (entries.xcorr != nullptr) {
        // This entry writes 32-bit integers and needs its own buffer; FcgKeep turns them into
        // floats.
        std::vector<int32_t> correlation(capacity);
        n = 0;
        entries.xcorr(x.data(), y.data(), count, rate, correlation.data(), out2.data(), &n);
        FcgKeep(out.Xcorr, correlation.data(), out2.data(), n, capacity, 1.0f);
    } else {
        FcgEmpty(out.Xcorr);
    }
    return window;
}

}  // namespace holter_engine
