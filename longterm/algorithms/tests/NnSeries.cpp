// Test support: NN intervals from WFDB reference annotations.
#include "NnSeries.h"

#include <Wfdb.h>

#include <cmath>
#include <filesystem>

namespace hrvtest {

bool ReadNnSeries(const std::string& name, NnSeries* out, std::string* error)
{
    const std::filesystem::path base = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb";
    wfdb::Header header;
    std::vector<wfdb::Annotation> annotations;
    // Both files must be readable; on failure the function returns before *out is touched.
    if (!wfdb::ReadHeader(base / (name + ".hea"), &header, error) ||
        !wfdb::ReadAnnotations(base / (name + ".atr"), &annotations, error))
        return false;
    *out = NnSeries{};
    out->rate = header.frequency;
    out->seconds = static_cast<double>(header.sampleCount) / header.frequency;
    const wfdb::Annotation* previous = nullptr;
    for (const auto& a : annotations) {
        if (!wfdb::IsBeatCode(a.code))
            continue;
        // previous is the last beat of whatever type, so an ectopic beat breaks the chain: N V N
        // yields no interval. Annotations that are not beats were skipped above and do not
        // separate two normal beats.
        if (previous != nullptr && previous->code == wfdb::kNormal && a.code == wfdb::kNormal) {
            // At 360 Hz, 285 samples are 791.67 ms and are stored as 792. nn and endSample grow
            // together, so one index serves both.
            out->nn.push_back(static_cast<int>(std::lround((a.sample - previous->sample) * 1000.0 / out->rate)));
            out->endSample.push_back(a.sample);
        }
        previous = &a;
    }
    return true;
}

bool ReadDaySeries(NnSeries* out, std::string* error)
{
    NnSeries records[2];
    if (!ReadNnSeries("100", &records[0], error) || !ReadNnSeries("208", &records[1], error))
        return false;
    *out = NnSeries{};
    out->rate = records[0].rate;
    int64_t offset = 0;
    for (int r = 0; r < 48; ++r) {
        // Even rounds take record 100 and odd rounds 208. Their intervals were built separately,
        // so none spans a junction.
        const NnSeries& rec = records[r % 2];
        out->nn.insert(out->nn.end(), rec.nn.begin(), rec.nn.end());
        for (int64_t s : rec.endSample)
            out->endSample.push_back(offset + s);
        // The offset advances by the full record length, not to the last beat, which keeps sample
        // positions in step with the summed seconds.
        offset += static_cast<int64_t>(rec.seconds * rec.rate);
        out->seconds += rec.seconds;
    }
    return true;
}

std::vector<std::vector<int>> SplitByTime(const NnSeries& series, double seconds)
{
    // The cast drops the remainder: 1805 s in pieces of 300 s gives 6 pieces, and an interval
    // ending at 1803 s gets k = 6 and is left out. seconds must be above zero.
    const auto pieces = static_cast<std::size_t>(series.seconds / seconds);
    std::vector<std::vector<int>> out(pieces);
    for (std::size_t i = 0; i < series.nn.size(); ++i) {
        const auto k = static_cast<std::size_t>(series.endSample[i] / series.rate / seconds);
        if (k < pieces)
            out[k].push_back(series.nn[i]);
    }
    return out;
}

}  // namespace hrvtest
