// Shared steps of the analysis front end and the stored-record analysis.
#include <AnalysisRun/AnalysisRun.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend {

namespace {
// Moves data between the stored wave settings and the two analyses. For the resting analysis,
// FillRestRecord packs settings and samples into a raw byte record, and CopyRestResults later
// takes medians, measurements and statements out of it. RunMonitor instead feeds a detector one
// sample at a time and hands the beat positions to RrStatistics. Record fields are written by byte
// copy, so the buffer needs no particular alignment.
template <typename T>
void Put(uint8_t* p, std::size_t offset, T value)
{
    std::memcpy(p + offset, &value, sizeof value);
}
}  // namespace

int LeadCountOfLeadSet(int leadSet) { return EcgLeadCountOfLeadSet(leadSet); }

int MonitorLeadMode(int leadSet)
{
    if (leadSet == 0) return 2;
    if (leadSet == 1) return 1;
    return 0;
}

int32_t FillRestRecord(uint8_t* r, std::size_t recordSize, const SEcgWaveSettings& wave, int leadCount,
                       int32_t start, int paceMode, const tagECGPatient* patient)
{
    const int32_t N = wave.SampleCount;
    if (wave.Samples == nullptr || N <= 0 || start < 0 || start >= N || leadCount <= 0) return 0;
    // The smallest of the three limits wins: 15 leads requested with lead set 0 still gives 12, so
    // the copy never reads leads the recording does not have.
    const int L = std::min({leadCount, kRestEcgMaxLeads, LeadCountOfLeadSet(wave.LeadSet)});
    // With N = 100000 and start = 30000, 70000 samples remain and 60000 are taken.
    const int32_t n = std::min<int32_t>(N - start, 60000);
    // Checked before the first write, so a refused record is left untouched. Twelve leads of 10000
    // samples need 240000 bytes after the sample offset.
    if (recordSize < kRestEcgSampleOffset + 2 * static_cast<std::size_t>(L) * n) return 0;

    if (patient != nullptr) {
        r[offsetof(RESTECG_RECORD, Sex)] = patient->Sex;
        Put<uint16_t>(r, offsetof(RESTECG_RECORD, AgeDays),
                      static_cast<uint16_t>(std::min<uint32_t>(patient->Age, 0xFFFF)));
    }
    // From here on the offsets are literal positions in the analysis record. Unlike the offsetof
    // uses above, they do not follow a change of the structure and have to be adapted by hand.
    Put<uint32_t>(r, 1736, wave.Resolution);
    Put<int16_t>(r, 1740, wave.DeviceWord);
    Put<uint16_t>(r, 1742, wave.SampleRate);
    Put<uint16_t>(r, 1744, wave.Notch);
    Put<uint16_t>(r, 1746, wave.LowPass);
    Put<uint16_t>(r, 1748, wave.HighPass);
    Put<uint16_t>(r, 1750, wave.FilterCode4);
    Put<uint16_t>(r, 1752, static_cast<uint16_t>(paceMode));
    Put<int32_t>(r, 1756, n);
    Put<uint16_t>(r, 1760, static_cast<uint16_t>(wave.TemplateCount));
    r[1766] = static_cast<uint8_t>(wave.LeadSet);
    std::memcpy(r + 1767, wave.ExtraLeads, 6);
    std::memcpy(r + 1776, wave.LeadBytes, 18);
    Put<uint16_t>(r, 1794, 0);
    // The source advances by N samples per lead, the target by n, so the target has no gaps. With
    // N = 100000, start = 30000 and n = 60000, lead 1 is read from sample 130000 and written at
    // sample 60000.
    for (int i = 0; i < L; ++i)
        std::memcpy(r + kRestEcgSampleOffset + 2 * static_cast<std::size_t>(i) * n,
                    wave.Samples + static_cast<std::size_t>(i) * N + start, 2 * static_cast<std::size_t>(n));
    return n;
}

void CopyRestResults(const uint8_t* r, SEcgWaveSettings& wave, int leadCount, tagECGResult& results)
{
    const int L = std::min({leadCount, kRestEcgMaxLeads, LeadCountOfLeadSet(wave.LeadSet)});
    const uint32_t M = wave.TemplateCount;
    if (wave.Templates != nullptr && M > 0) {
        // The record holds its medians 3000 bytes apart, while the target rows are M samples
        // apart. With M = 2000, 1500 samples are copied per lead and the last 500 of each row keep
        // their old content.
        const uint32_t copy = std::min<uint32_t>(M, kRestEcgMedianSamples);
        for (int i = 0; i < L; ++i)
            std::memcpy(wave.Templates + static_cast<std::size_t>(i) * M,
                        r + offsetof(RESTECG_RECORD, MedianBeats) + 3000 * static_cast<std::size_t>(i), 2 * copy);
    }
    std::memcpy(&results.Measurements, r + offsetof(RESTECG_RECORD, Global), sizeof(GLOBALPAR));
    // The analysis gives the P duration as a 32-bit value at the end of its table and leaves the
    // short field the result record names PDuration empty; the page, the print and the exports
    // read that field, so it carries the analysis's value (9999 when no P wave was measured).
    tagECGMeasurements& m = results.Measurements;
    // Has to follow the block copy above, which overwrites this field. A duration of 110 stays
    // 110; 0, a negative value or 9999 becomes 9999.
    m.PDuration = m.PWaveDuration > 0 && m.PWaveDuration < kNotMeasured ? static_cast<int16_t>(m.PWaveDuration)
                                                                        : static_cast<int16_t>(kNotMeasured);
    std::memcpy(results.Statements, r + offsetof(RESTECG_RECORD, Statements), 80);
}

void RrStatistics(const std::vector<int32_t>& beats, SArrhythmiaSummary& s)
{
    const int64_t K = static_cast<int64_t>(beats.size());
    s.BeatCount = static_cast<int32_t>(K);
    s.MeanRr = s.LongestRr = s.ShortestRr = 0;
    s.RrSd = 0.0;
    // One beat has no interval; the zeros set above are then the result.
    if (K < 2) return;
    // The intervals add up to last minus first, so no loop is needed. Beats at 0, 800, 1610 and
    // 2400 give 2400 / 3 = 800; the intervals 800, 810 and 790 then give a squared sum of 200 and
    // a deviation of sqrt(200 / 3), about 8.16 samples.
    const int64_t mean = (static_cast<int64_t>(beats.back()) - beats.front()) / (K - 1);
    int64_t longest = 0, shortest = INT64_MAX;
    int64_t sum = 0;  // whole numbers after each addition
    for (int64_t k = 1; k < K; ++k) {
        const int64_t rr = static_cast<int64_t>(beats[k]) - beats[k - 1];
        longest = std::max(longest, rr);
        shortest = std::min(shortest, rr);
        sum += (rr - mean) * (rr - mean);
    }
    s.MeanRr = static_cast<int32_t>(mean);
    s.LongestRr = static_cast<int32_t>(longest);
    s.ShortestRr = static_cast<int32_t>(shortest);
    s.RrSd = std::sqrt(static_cast<double>(sum) / static_cast<double>(K - 1));
}

void RunMonitor(ArrhymiaDetectFn detect, const SEcgWaveSettings& wave, int leadCount, SArrhythmiaSummary& s)
{
    // The bit fields are only ORed into below, so they have to start at zero.
    std::memset(&s, 0, sizeof s);
    const int32_t N = wave.SampleCount;
    const int L = std::min(leadCount, LeadCountOfLeadSet(wave.LeadSet));
    std::vector<int32_t> beats;
    SArrhythmiaConfig config;
    SArrhythmiaThresholds thresholds;
    static constexpr int32_t kChannels[2] = {1, 2};
    int32_t values[12] = {};
    SArrhythmiaSample sample{};
    sample.FullScale = 0x00FFFFFF;
    sample.One = 1;
    sample.LeadSet = MonitorLeadMode(wave.LeadSet);
    sample.Passed = wave.Notch;
    sample.LeadCount = 2;
    sample.Channels = kChannels;
    // Points at the local array, so refilling `values` in the loop is enough to pass new samples.
    // Entries from the fourth on stay 0.
    sample.Values = values;
    SArrhythmiaResult result{};
    int32_t lastRate = 0;
    if (detect != nullptr && wave.Samples != nullptr && N > 0) {
        for (int32_t i = 0; i < N; ++i) {
            for (int lead = 0; lead < 3; ++lead)
                values[lead] = lead < L ? wave.Samples[static_cast<std::size_t>(lead) * N + i] : 0;
            // The monitor shifts the gain word down: every call gets the recording's own.
            sample.SampleRate = wave.SampleRate;
            sample.Gain = static_cast<int32_t>(wave.Resolution);
            sample.EventMark = 0;
            sample.LeadOffMask = 0;
            config.FirstSample = i == 0 ? 1 : 0;
            // Cleared for each sample so that a beat or bit from the previous call cannot be
            // counted again.
            result = SArrhythmiaResult{};
            detect(&result, &config, &sample, &thresholds);
            // Positions are added in rising order, as RrStatistics requires.
            if (result.BeatFound != 0) beats.push_back(i);
            // Rhythm bits count only for samples with the alarm flag set; event bits are collected
            // from every sample.
            if (result.AlarmFlag != 0) s.RhythmBits |= result.RhythmBits;
            s.EventBits |= result.EventBits;
            lastRate = result.HeartRate;
        }
    }
    // Writes only the beat count and RR fields, so the bits gathered above remain.
    RrStatistics(beats, s);
    s.HeartRate = lastRate;
}

}  // namespace frontend
