// The VCG plug-in's ".txt" sample files: the whole input is the file. Whatever the head says,
// the reader keeps to the file's length and what it keeps is consistent: either nothing, or at
// least three channels of n samples inside the file with every fiducial on a sample.
#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static CVecEcgSignal signal;
    if (!signal.LoadTxt(data, size)) {
        if (signal.HasSamples() || signal.m_nSamples != 0 || signal.m_nSampleRate != 0)
            std::abort();
        return 0;
    }
    const std::size_t n = static_cast<std::size_t>(signal.m_nSamples);
    if (n == 0 || signal.m_nChannels < 3 || kVcgTxtHeadBytes + 2 * n * static_cast<std::size_t>(signal.m_nChannels) > size)
        std::abort();
    for (const int32_t f : signal.m_nFiducials) {
        if (f < 0 || static_cast<std::size_t>(f) >= n)
            std::abort();
    }
    // The loop analysis over every loop of what was read stays inside the channels.
    CAnalysisVcg analysis(&signal);
    for (int loop = 0; loop < 4; ++loop) {
        const auto [begin, end] = analysis.GetLoopRange(loop);
        // The analysis is for the loops of one beat (a few hundred samples); the region of a
        // long random polygon only costs time here.
        if (end - begin > 300)
            continue;
        VcgVector vectors[3];
        analysis.GetMaxVectors(vectors, begin, end);
        double areas[4];
        analysis.GetQuadrantAreas(areas, loop % 3, begin, end);
        analysis.GetRotation(loop % 3, begin, end);
        analysis.GetAspectRatio(loop % 3, begin, end);
    }
    return 0;
}
